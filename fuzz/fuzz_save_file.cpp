// The save file reader, as a launch reads it: the file in the data folder, the save manager
// handing each manager its record, and the saved boards opened as the game opens them. A save
// that reads writes back (save writer) to text that parses to the same document.
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/platform/application.h"
#include "fuzz/fuzz_support.h"
#include "src/board/board.h"
#include "src/persistence/save_manager.h"
#include "src/persistence/save_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    const std::string& dir = fuzz::ScratchFolder();
    Application::SetPersistentDataPath(dir);
    fuzz::ClearScratch();
    fuzz::WritePlain(dir + "/save.json", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::InputClock clock;
    Engine engine;
    SaveManager& saves = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
    for (const char* id : {"game_manager", "theme_manager", "sound_manager", "mobile_ads_manager"}) {
        std::optional<JsonNode> record = saves.LoadSave(id);
        if (!record || std::string_view(id) != "game_manager") continue;
        const JsonNode boards = (*record)["saved_boards"];
        for (int i = 0; i < boards.Count(); ++i) {
            auto board = Board::FromRecord(boards[i]["board"]);
            if (board.ok() && !Board::FromRecord(board->ToJson()).ok()) fuzz::Fail("a saved board does not read back");
        }
        (*record)["keys"].AsInt();
        (*record)["num_levels_till_ad"].AsInt();
    }
    if (const auto& loaded = saves.loadedSave()) {
        const std::string written = SaveWriter::Write(*loaded);
        auto again = JsonNode::Parse(written);
        if (!again.ok()) fuzz::Fail("a written save does not parse: " + again.error());
        if (SaveWriter::Write(*again) != written) fuzz::Fail("a written save does not round-trip");
    }
    engine.DestroyAll();
    return 0;
}
