// The game manager's content settings in content/game.json: the categories in server order with
// their files, colours and locks, the casual difficulties, the filler alphabet and the economy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "content/content_files.h"
#include "protocol/protocol.h"

namespace lg::content_test {
namespace {

// The file is parsed once, on the first call, and later calls share the same object. A missing or
// malformed file does not throw: with exceptions off the parser returns a discarded value, which
// is no object, so the result is a null JSON value, just as when the "game_manager" key is absent.
const nlohmann::json& GameManagerSettings() {
    static const nlohmann::json settings = [] {
        std::ifstream in(ContentPath("game.json"));
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        return doc.is_object() && doc.contains("game_manager") ? doc["game_manager"] : nlohmann::json();
    }();
    return settings;
}

TEST(GameSettingsTest, CategoriesFollowTheServerTableWithTheirWordFiles) {
    const auto& gm = GameManagerSettings();
    ASSERT_TRUE(gm.is_object()) << "content/game.json has no \"game_manager\" object";
    const auto& infos = gm["categoryInfos"];
    // The loop below indexes the JSON rows by position in Categories(), so the sizes must match
    // before it starts; a failed assertion ends the test here.
    ASSERT_EQ(infos.size(), Categories().size());
    // regex_match tests the whole string: "#FF8800CC" passes, while "#ff8800cc" (lower case) and
    // "#FF8800" (six digits) fail.
    const std::regex colour("#[0-9A-F]{8}");
    std::set<std::string> names;
    for (size_t i = 0; i < Categories().size(); ++i) {
        const auto& info = infos[i];
        const std::string id = Categories()[i].saveId;
        SCOPED_TRACE(id);
        EXPECT_EQ(info.value("saveId", ""), id);
        EXPECT_FALSE(info.value("displayName", "").empty());
        EXPECT_TRUE(names.insert(info.value("displayName", "")).second) << "two rows show the same name";
        EXPECT_TRUE(std::regex_match(info.value("categoryColor", ""), colour));
        EXPECT_TRUE(std::regex_match(info.value("categoryIconColor", ""), colour));
        EXPECT_EQ(info.value("wordFile", ""), "words/" + id + ".txt");
        EXPECT_EQ(info.value("levelFiles", ""), "levels/" + id);
        const std::string lock = info.value("lockType", "");
        EXPECT_TRUE(lock == "None" || lock == "Coins" || lock == "Keys") << lock;
        EXPECT_TRUE(info.contains("icon") && info["icon"].is_string());
        // The default of -1 makes a missing amount fail, while an explicit 0 is accepted for an
        // unlocked row.
        EXPECT_GE(info.value("unlockAmount", -1), 0);
        if (lock != "None") {
            EXPECT_GT(info.value("unlockAmount", 0), 0) << "a locked row shows its price";
        }
    }
}

// Every casual difficulty must be able to hold its words: a board line fits the longest one.
TEST(GameSettingsTest, DifficultiesGrowAndFitTheirWords) {
    const auto& diffs = GameManagerSettings()["difficultyInfos"];
    ASSERT_GE(diffs.size(), 4u);
    int previousCells = 0;
    for (const auto& d : diffs) {
        SCOPED_TRACE(d.value("name", "?"));
        const int rows = d.value("boardRowSize", 0), cols = d.value("boardColumnSize", 0);
        const int maxWords = d.value("maxWords", 0), maxLength = d.value("maxWordLength", 0);
        EXPECT_FALSE(d.value("name", "").empty());
        // Each board needs strictly more cells than the one before it, so the order of the rows
        // matters: 6x6 followed by 4x9 fails, as both have 36 cells.
        EXPECT_GT(rows * cols, previousCells);
        EXPECT_LE(maxLength, std::max(rows, cols));
        EXPECT_GE(maxLength, 3);
        EXPECT_GT(maxWords, 0);
        previousCells = rows * cols;
    }
}

TEST(GameSettingsTest, FillerLettersLookLikeBoardLetters) {
    EXPECT_EQ(GameManagerSettings().value("characters", ""), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// About one hint every two or three levels: coins earned per level against the hint prices.
TEST(GameSettingsTest, EconomyAffordsAHintEveryTwoOrThreeLevels) {
    const auto& gm = GameManagerSettings();
    const int period = gm.value("numLevelsToAwardCoins", 0);
    // An award on every level, or a period of zero or less, counts the full amount per level,
    // which also avoids dividing by zero. Otherwise the amount is spread over the period as a
    // double: 25 coins every 2 levels is 12.5, not 12.
    const double perLevel = gm.value("awardCoinsEveryLevel", false) || period <= 0
                                ? gm.value("coinsToAward", 0)
                                : double(gm.value("coinsToAward", 0)) / period;
    ASSERT_GT(perLevel, 0.0);
    for (const char* price : {"coinCostWordHint", "coinCostLetterHint"}) {
        // At 20 coins a level, a hint for 50 takes 2.5 levels and passes, while one for 80 takes 4
        // and fails. A missing price reads as 0 and fails the lower bound.
        const double levelsPerHint = gm.value(price, 0) / perLevel;
        EXPECT_GE(levelsPerHint, 1.5) << price;
        EXPECT_LE(levelsPerHint, 3.0) << price;
    }
    EXPECT_GE(gm.value("startingCoins", 0), gm.value("coinCostWordHint", 0)) << "a new player can try a hint";
    // Offline and on any server a new player starts with the same coins.
    EXPECT_EQ(gm.value("startingCoins", -1LL), protocol::kNewPlayerCoins);
    // The default is true so that leaving the key out fails too.
    EXPECT_FALSE(gm.value("disableLevelLocking", true));
}

}  // namespace
}  // namespace lg::content_test
