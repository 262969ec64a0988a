// The word file reader: what it keeps, written one entry a line, reads back as the same entries.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "src/game/word_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    fuzz::InputClock clock;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int maxLength : {12, 1000}) {
        auto entries = WordFile::Entries(text, maxLength);
        if (!entries.ok()) continue;
        std::string written;
        for (const auto& e : *entries) written += e + "\n";
        auto again = WordFile::Entries(written, maxLength);
        if (!again.ok() || *again != *entries) fuzz::Fail("a word file's entries do not round-trip");
    }
    return 0;
}
