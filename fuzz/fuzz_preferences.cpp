// The preference store reader: the file in the data folder read as the game reads it at start-up,
// then its entries read by key; the store's own writing of what it read parses back the same.
#include <cstddef>
#include <cstdint>

#include "engine/core/json.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    const std::string& dir = fuzz::ScratchFolder();
    Application::SetPersistentDataPath(dir);
    fuzz::ClearScratch();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::WritePlain(dir + "/preferences.json", text);
    fuzz::InputClock clock;
    Preferences::Reload();
    for (const char* key : {"USER_NAME_KEY", "DEVICE_UUID", "LEVEL_MY", "SOUND", "MUSIC", "THEME", "CREDITS"}) {
        Preferences::HasKey(key);
        Preferences::GetString(key, "");
        Preferences::GetInt(key, 0);
    }
    auto parsed = JsonNode::Parse(text, 1u << 16);
    if (parsed.ok() && parsed->IsObject()) {
        const std::string written = parsed->Dump();
        auto again = JsonNode::Parse(written);
        if (!again.ok() || again->Dump() != written) fuzz::Fail("the store's text does not round-trip");
    }
    return 0;
}
