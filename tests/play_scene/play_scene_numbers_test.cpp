// Numbers at their limits in the save file, through every place that shows them: the top bar's
// coins and keys, the home screen's category progress. Each is checked where it is read, shown
// within its range, and written back within it (under UBSan in CI, nothing overflows on the way).
#include <gtest/gtest.h>

#include "play_scene/play_scene_fixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/screens/category_list_item.h"
#include "src/screens/main_screen.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/screens/top_bar.h"

namespace lg {
namespace {

using test::PlaySceneFixture;

// Writes a save file that holds one number at an extreme, starts the play scene on it, and checks
// the text shown, the log line about the clamping and the number written back. Each case makes one
// kind of number extreme while the others keep ordinary values, so a failure points at one kind.
// The writer, the running scene and the final reading share the fixture's data folder, so the save
// must be written before the scene starts and read again only after it has quit.
enum class Saved { Keys, Coins, CompletedIndex };

struct NumberCase {
    const char* name;
    Saved what;
    std::int64_t value;
    // A count, not the saved index: indices start at 0, so index -1 means 0 levels completed. All
    // of them is written as -1 because the number of levels is known only once the content is
    // loaded.
    std::int64_t shown;  // the number shown (for the index: levels completed, -1 for all of them)
};

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

class SavedNumbers : public PlaySceneFixture, public ::testing::WithParamInterface<NumberCase> {
protected:
    void SetUp() override { MakeDataFolder("lumigrid_numbers_"); }
    void TearDown() override {
        // Covers a test that an ASSERT ended early, with the scene still running on the folder
        // removed next.
        Quit();
        RemoveDataFolder();
    }
    void WriteSave(const NumberCase& c) {
        const std::string v = std::to_string(c.value);
        std::string record = R"({"saved_boards":[],"unlocked_categories":[],"num_levels_till_ad":3)";
        record += c.what == Saved::Keys ? R"(,"keys":)" + v : R"(,"keys":1)";
        record += c.what == Saved::Coins ? R"(,"coins":)" + v : R"(,"coins":10)";
        record += R"(,"last_completed_levels":[{"key":"animals","index":)" +
                  (c.what == Saved::CompletedIndex ? v : std::string("0")) + "}]";
        // The base follows the coins, so the difference between the two starts at 0 in every case,
        // even when both are far out of range.
        record += R"(,"unreported_progress":{"coins_base":)" + (c.what == Saved::Coins ? v : std::string("10")) + "}}";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the scene reads it.
        std::ofstream((dataDir / "save.json").string(), std::ios::binary) << R"({"game_manager":)" + record + "}";
    }
};

TEST_P(SavedNumbers, AreShownAndWrittenBackWithinTheirRange) {
    const NumberCase& c = GetParam();
    WriteSave(c);
    StartScene();
    Step(30);
    auto* topBar = engine->FindObjectOfType<TopBar>(true);
    auto* home = engine->FindObjectOfType<MainScreen>(true);
    ASSERT_TRUE(gm && topBar && home);
    const int levels = static_cast<int>(gm->CategoryInfos()[0].levelFiles.size());
    // The row checked below is the one bound at 0, so the category written into the save has to be
    // the first one.
    ASSERT_EQ(gm->CategoryInfos()[0].saveId, "animals");
    auto* row = dynamic_cast<CategoryListItem*>(home->categoryListHandler->BoundRow(0));
    ASSERT_NE(row, nullptr);
    switch (c.what) {
        case Saved::Keys: EXPECT_EQ(topBar->keyAmountText->text(), std::to_string(c.shown)); break;
        case Saved::Coins: EXPECT_EQ(topBar->coinAmountText->text(), std::to_string(c.shown)); break;
        case Saved::CompletedIndex: {
            // With 20 levels, CompletedInt32Max would expect "20 / 20" and CompletedInt32Min "0 /
            // 20".
            const std::int64_t done = c.shown < 0 ? levels : c.shown;
            EXPECT_EQ(row->levelProgressText->text(), std::to_string(done) + " / " + std::to_string(levels));
            break;
        }
    }
    // The message quotes the value as it stood in the file, not the clamped one, as in "saved keys
    // -1 is out of range".
    EXPECT_TRUE(log->Contains(std::string("[GameManager] ") +
                                                (c.what == Saved::Keys    ? "saved keys "
                                                 : c.what == Saved::Coins ? "saved coins "
                                                                          : "saved level of animals ") +
                                                std::to_string(c.value) + " is out of range"))
        << "the clamping is logged";
    Quit();

    auto text = ReadTextFile((dataDir / "save.json").string());
    ASSERT_TRUE(text.ok()) << text.error();
    auto save = JsonNode::Parse(*text);
    ASSERT_TRUE(save.ok());
    const JsonNode record = (*save)["game_manager"];
    EXPECT_GE(record["keys"].AsInt64(), 0);
    EXPECT_GE(record["coins"].AsInt64(), 0);
    EXPECT_LE(record["coins"].AsInt64(), kInt32Max);
    for (int i = 0; i < record["last_completed_levels"].Count(); ++i) {
        const JsonNode e = record["last_completed_levels"][i];
        if (e["key"].AsString() != "animals") continue;
        EXPECT_GE(e["index"].AsInt64(), -1);
        // The last level has the index levels - 1, so the count itself is already too high.
        EXPECT_LT(e["index"].AsInt64(), levels);
    }
}

// GoogleTest builds the test names from the name field, so these must be unique and hold no spaces
// or dashes.
INSTANTIATE_TEST_SUITE_P(
    Extremes, SavedNumbers,
    ::testing::Values(NumberCase{"KeysInt32Min", Saved::Keys, kInt32Min, 0},
                      NumberCase{"KeysNegative", Saved::Keys, -1, 0},
                      NumberCase{"KeysInt64Max", Saved::Keys, kInt64Max, kInt32Max},
                      NumberCase{"CoinsNegative", Saved::Coins, -999999999, 0},
                      NumberCase{"CoinsInt64Max", Saved::Coins, kInt64Max, kInt32Max},
                      NumberCase{"CompletedInt32Max", Saved::CompletedIndex, kInt32Max, -1},
                      NumberCase{"CompletedInt32Min", Saved::CompletedIndex, kInt32Min, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lg
