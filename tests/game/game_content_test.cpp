/*
 * Checks how game.json and the word, level and blocklist files it names are read into a
 * GameManager. The fixture tests write a small content tree into a temporary folder, load it into
 * a manager on an inactive object, then compare the manager's fields and the captured log. Between
 * them they pin down the loader's contract: an unreadable file or a missing section fails the
 * load, while a bad entry is logged and the rest is still read. The last two tests run on the
 * shipped content instead, checking it against the category table and for keys the game does not
 * read.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/game_content.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/files.h"
#include "src/game/game_manager.h"
#include "src/game/game_settings_table.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("lumigrid_game_content_" + std::to_string(::getpid()) + "_" + info->name());
        // A run that was cut short may have left a folder of the same name, and its stray files
        // would be loaded as content.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The path is relative to the test's folder, and missing parent folders are made on the way.
    // Writing the same path again replaces the text, which lets one test load several versions of
    // game.json.
    void Write(const std::string& relative, const std::string& text) {
        fs::path p = dir / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a loader can open the file.
        std::ofstream(p) << text;
    }

    // Each call adds a new object with its own manager to the shared engine, so a test can load
    // twice without the first result showing through in the second.
    GameManager& Manager() {
        // Asleep: the loader fills a manager before it wakes, as the scene builder does.
        GameObject& holder = engine.CreateObject("holder");
        // Has to come before AddComponent: on an active object the manager could wake while its
        // fields are still empty.
        holder.SetActive(false);
        return holder.AddComponent<GameManager>();
    }

    Engine engine;
    // Collects messages over the whole test, so an error count covers every load made so far and
    // not just the latest.
    LogCapture log;
    fs::path dir;
};

// The seven numeric settings ahead of the lists all differ, so a value read into the wrong field
// shows up. Art leaves out its icon and icon colour on purpose, to cover optional keys.
constexpr const char* kGameJson = R"({
  "fonts": {},
  "game_manager": {
    "characters": "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "startingCoins": 300, "startingKeys": 1, "numLevelsToAwardCoins": 3, "coinsToAward": 25,
    "coinCostWordHint": 50, "coinCostLetterHint": 75, "numLevelsBetweenAds": 4,
    "disableLevelLocking": true, "awardKeyEveryLevel": false, "awardCoinsEveryLevel": true,
    "categoryInfos": [
      { "displayName": "Animals", "saveId": "animals", "icon": "icons/animals.png",
        "categoryColor": "#FF000080", "categoryIconColor": "#00FF00FF",
        "wordFile": "words/animals.txt", "levelFiles": "levels/animals",
        "lockType": "None", "unlockAmount": 0 },
      { "displayName": "Art", "saveId": "art", "categoryColor": "#0000FFFF",
        "wordFile": "words/art.txt", "levelFiles": "levels/art", "lockType": "Keys", "unlockAmount": 3 }
    ],
    "difficultyInfos": [
      { "name": "Easy", "boardRowSize": 6, "boardColumnSize": 5, "maxWords": 4, "maxWordLength": 6 },
      { "name": "Hard", "boardRowSize": 10, "boardColumnSize": 9, "maxWords": 12, "maxWordLength": 9 }
    ]
  }
})";

TEST_F(GameContentTest, FillsTheConfiguredFields) {
    Write("game.json", kGameJson);
    Write("words/animals.txt", "CAT\nDOG\n");
    Write("words/art.txt", "INK\n");
    // Level 2 is written before level 1, so the order checked below cannot come from the order of
    // creation. The zero-padded names sort alike as text and as numbers: 001, 002, 010.
    Write("levels/animals/level_002.json", "{\"n\": 2}");
    Write("levels/animals/level_001.json", "{\"n\": 1}");
    Write("levels/animals/level_010.json", "{\"n\": 10}");
    // Sits among the levels without being one: the count of 3 below holds only if the loader
    // passes it over.
    Write("levels/animals/notes.txt", "not a level");
    Write("levels/art/a.json", "{\"n\": 0}");

    GameManager& gm = Manager();
    ASSERT_TRUE(GameContent::LoadGameManager(dir.string(), gm));
    EXPECT_EQ(gm.characters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(gm.startingCoins, 300);
    EXPECT_EQ(gm.startingKeys, 1);
    EXPECT_EQ(gm.numLevelsToAwardCoins, 3);
    EXPECT_EQ(gm.coinsToAward, 25);
    EXPECT_EQ(gm.CoinCostWordHint(), 50);
    EXPECT_EQ(gm.CoinCostLetterHint(), 75);
    EXPECT_EQ(gm.numLevelsBetweenAds, 4);
    EXPECT_TRUE(gm.disableLevelLocking);
    EXPECT_FALSE(gm.awardKeyEveryLevel);
    EXPECT_TRUE(gm.awardCoinsEveryLevel);

    ASSERT_EQ(gm.categoryInfos.size(), 2u);
    const CategoryInfo& animals = gm.categoryInfos[0];
    EXPECT_EQ(animals.displayName, "Animals");
    EXPECT_EQ(animals.saveId, "animals");
    EXPECT_EQ(animals.icon, "icons/animals.png");
    // The colour text is red, green, blue, alpha, two hex digits each: in #FF000080 the last pair,
    // 80, is an alpha of 128.
    EXPECT_EQ(animals.categoryColor, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(animals.categoryIconColor, Color::FromBytes(0, 255, 0, 255));
    ASSERT_TRUE(animals.wordFile);
    EXPECT_EQ(animals.wordFile->text(), "CAT\nDOG\n");
    // An assertion that stops the test, because the lines below index the list.
    ASSERT_EQ(animals.levelFiles.size(), 3u);
    EXPECT_EQ(animals.levelFiles[0]->text(), "{\"n\": 1}");
    EXPECT_EQ(animals.levelFiles[1]->text(), "{\"n\": 2}");
    EXPECT_EQ(animals.levelFiles[2]->text(), "{\"n\": 10}");
    EXPECT_EQ(animals.lockType, CategoryInfo::LockType::None);

    const CategoryInfo& art = gm.categoryInfos[1];
    EXPECT_EQ(art.lockType, CategoryInfo::LockType::Keys);
    EXPECT_EQ(art.unlockAmount, 3);
    EXPECT_EQ(art.levelFiles.size(), 1u);
    EXPECT_EQ(gm.LoadWords(art, 5), (std::vector<std::string>{"INK"}));

    ASSERT_EQ(gm.difficultyInfos.size(), 2u);
    EXPECT_EQ(gm.difficultyInfos[1].name, "Hard");
    EXPECT_EQ(gm.difficultyInfos[1].boardRowSize, 10);
    EXPECT_EQ(gm.difficultyInfos[1].boardColumnSize, 9);
    EXPECT_EQ(gm.difficultyInfos[1].maxWords, 12);
    EXPECT_EQ(gm.difficultyInfos[1].maxWordLength, 9);
    // Complete content must load without a single error, so neither the keys Art leaves out nor
    // the \"fonts\" section beside game_manager may be reported.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameContentTest, AMissingOrBadFileOrSectionIsLoggedAndKeepsTheDefaults) {
    GameManager& gm = Manager();
    // A marker value: if it is still 7 at the end, none of the three failed loads wrote to the
    // manager or reset it.
    gm.startingCoins = 7;

    EXPECT_FALSE(GameContent::LoadGameManager(dir.string(), gm));
    EXPECT_TRUE(log.Contains("[GameContent] Could not read " + (dir / "game.json").string()));

    // The object breaks off after its key, so the file can be read but not parsed, a different
    // failure from the missing file above.
    Write("game.json", "{ \"game_manager\": ");
    EXPECT_FALSE(GameContent::LoadGameManager(dir.string(), gm));
    EXPECT_TRUE(log.Contains("[GameContent] " + (dir / "game.json").string() + " is not valid JSON"));

    // Valid JSON this time, so only the absent section can make the load fail.
    Write("game.json", "{ \"fonts\": {} }");
    EXPECT_FALSE(GameContent::LoadGameManager(dir.string(), gm));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameContent] game.json has no \"game_manager\" section"));
    EXPECT_EQ(gm.startingCoins, 7);
    EXPECT_TRUE(gm.categoryInfos.empty());
}

TEST_F(GameContentTest, BadEntriesAreLoggedAndTheRestIsRead) {
    // Bad entries sit next to a good one: startingCoins must arrive although the colour, the lock
    // type, the level folder, the second category and the difficulty list are all unusable.
    Write("game.json", R"({"game_manager": {
        "startingCoins": 5,
        "categoryInfos": [
          {"saveId": "animals", "categoryColor": "red", "lockType": "Gems", "levelFiles": "levels/none"},
          3
        ],
        "difficultyInfos": {"name": "Easy"}
    }})");
    GameManager& gm = Manager();
    // Set beforehand to show that a value of the wrong kind leaves the existing list alone instead
    // of emptying it.
    gm.difficultyInfos = {DifficultyInfo{"Kept", 1, 1, 1, 1}};
    ASSERT_TRUE(GameContent::LoadGameManager(dir.string(), gm));
    EXPECT_EQ(gm.startingCoins, 5);
    // The bare 3 is dropped, while the category with the bad fields stays, with white and None in
    // place of the values that could not be read.
    ASSERT_EQ(gm.categoryInfos.size(), 1u);
    EXPECT_EQ(gm.categoryInfos[0].categoryColor, Color::White());
    EXPECT_EQ(gm.categoryInfos[0].lockType, CategoryInfo::LockType::None);
    const std::string file = (dir / "game.json").string();
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameContent] " + file +
                                             ": game_manager.categoryInfos[0].categoryColor: should be a colour, not \"red\""));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameContent] " + file +
                                             ": game_manager.categoryInfos[0].lockType: should be None, Coins or Keys, not \"Gems\""));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "[GameContent] category 0 (animals) has no level files in " + (dir / "levels/none").string()));
    // The number in the message is the position in the JSON list, so an author can find the entry
    // even though the manager ends up with only one category.
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameContent] category 1 is not an object"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameContent] \"difficultyInfos\" is not a list"));
    ASSERT_EQ(gm.difficultyInfos.size(), 1u);
    EXPECT_EQ(gm.difficultyInfos[0].name, "Kept");
}

// A content author's slip is told with the file and the key path, and the field keeps its value
// (the default, or what an earlier setting gave it) instead of reading as something else.
TEST_F(GameContentTest, ATypoAWrongKindAndANumberOutOfRangeAreToldAndLeaveTheirFields) {
    // Mixes misspelt keys, values of the wrong kind, numbers out of range and a fraction where a
    // whole number is needed, at the top level and inside both lists, so the key paths in the
    // messages are tested too.
    Write("game.json", R"({"game_manager": {
        "awardCoinsEvryLevel": true, "coinsToAward": "lots", "startingKeys": -3, "startingCoins": "40",
        "disableLevelLocking": "yes",
        "categoryInfos": [{"saveId": "animals", "unlockAmount": 2.5, "colour": "#FFFFFFFF"}],
        "difficultyInfos": [{"name": "Easy", "boardRowSize": 0, "boardColumnSize": 8, "maxWord": 6}]
    }})");
    GameManager& gm = Manager();
    // These two values differ from anything in the JSON, so finding them again after the load
    // proves that the bad settings did not overwrite them.
    gm.coinsToAward = 25;
    gm.startingKeys = 1;
    // Slips in single settings do not fail the load; they are only reported.
    ASSERT_TRUE(GameContent::LoadGameManager(dir.string(), gm));
    const std::string at = "[GameContent] " + (dir / "game.json").string() + ": game_manager.";
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        at + "awardCoinsEvryLevel: is not a setting this game reads (did you mean \"awardCoinsEveryLevel\"?)"));
    // The misspelt key says true, so false here shows that the suggestion is only printed and
    // never applied.
    EXPECT_FALSE(gm.awardCoinsEveryLevel);
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "coinsToAward: should be a whole number, not \"lots\""));
    EXPECT_EQ(gm.coinsToAward, 25);
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "startingKeys: -3 is outside the range from 0"));
    EXPECT_EQ(gm.startingKeys, 1);
    EXPECT_EQ(gm.startingCoins, 40);  // number text is a number, as everywhere in the game's JSON
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "disableLevelLocking: should be true or false, not \"yes\""));
    // 2.5 is refused outright and not rounded to 2 or 3.
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "categoryInfos[0].unlockAmount: should be a whole number, not 2.5"));
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "categoryInfos[0].colour: is not a setting this game reads"));
    // The lower limit depends on the setting: zero keys are allowed at the start, but a board
    // needs at least one row.
    EXPECT_TRUE(log.Has(LogLevel::Error, at + "difficultyInfos[0].boardRowSize: 0 is outside the range from 1"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        at + "difficultyInfos[0].maxWord: is not a setting this game reads (did you mean \"maxWords\"?)"));
}

// Casual boards are checked against the blocklist the game.json names; without it they still
// read every word once, and the rest of the content stands.
TEST_F(GameContentTest, ReadsTheBlocklistAndKeepsGoingWithoutIt) {
    Write("game.json", R"({"game_manager": {"blocklist": "lists/blocked.txt", "startingCoins": 5}})");
    // Four lines yield two words: the comment line and the blank line give nothing, and DAB loses
    // both its surrounding blanks and the comment after it.
    Write("lists/blocked.txt", "# notes\nBAD\n\n  DAB  # backwards\n");
    GameManager& gm = Manager();
    ASSERT_TRUE(GameContent::LoadGameManager(dir.string(), gm));
    EXPECT_EQ(gm.blocklist, (std::vector<std::string>{"BAD", "DAB"}));

    Write("game.json", R"({"game_manager": {"blocklist": "lists/missing.txt", "startingCoins": 6}})");
    // A second manager, because the first already holds BAD and DAB and could not show that a
    // missing file leaves the list empty.
    GameManager& other = Manager();
    ASSERT_TRUE(GameContent::LoadGameManager(dir.string(), other));
    EXPECT_TRUE(other.blocklist.empty());
    EXPECT_EQ(other.startingCoins, 6);
    EXPECT_TRUE(log.Contains("[GameContent] Could not read the blocklist " + (dir / "lists/missing.txt").string()));
    // The one error is the missing blocklist. The log spans both loads, so this also shows that
    // the first one reported nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

TEST(ShippedGameContentTest, TheCategoriesFollowTheServerTableAndHaveWords) {
    Engine engine;
    LogCapture log;
    GameObject& holder = engine.CreateObject("holder");
    // Inactive before the component is added, for the same reason as in the fixture's Manager.
    holder.SetActive(false);
    GameManager& gm = holder.AddComponent<GameManager>();
    ASSERT_TRUE(GameContent::LoadGameManager(LUMIGRID_CONTENT_DIR, gm));
    // Stops the test on a wrong count, since the loop below indexes the list up to the table's
    // size.
    ASSERT_EQ(gm.categoryInfos.size(), static_cast<std::size_t>(CategoryTable::kCount));
    for (int i = 0; i < CategoryTable::kCount; ++i) {
        const CategoryInfo& c = gm.categoryInfos[static_cast<std::size_t>(i)];
        // Adds the category's id to any failure in this round, which would otherwise not say which
        // category it was.
        SCOPED_TRACE(c.saveId);
        // Compares position by position, so swapping two categories in game.json fails even when
        // both ids exist in the table.
        EXPECT_EQ(c.saveId, CategoryTable::SaveId(i));
        EXPECT_FALSE(c.displayName.empty());
        ASSERT_TRUE(c.wordFile);
        EXPECT_TRUE(c.wordFile->ok());
        EXPECT_FALSE(gm.LoadWords(c, 100).empty());
    }
    EXPECT_FALSE(gm.difficultyInfos.empty());
    EXPECT_FALSE(gm.characters.empty());
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// What an author would be told of the shipped game.json: nothing.
TEST(ShippedGameContentTest, EveryKeyOfTheGameManagerSectionIsOneTheGameReads) {
    const std::string path = std::string(LUMIGRID_CONTENT_DIR) + "/game.json";
    Result<std::string> text = ReadTextFile(path);
    ASSERT_TRUE(text.ok()) << text.error();
    Result<JsonNode> root = JsonNode::Parse(*text);
    // Parsing is checked on its own, so a syntax error is shown with the parser's message and not
    // as a list of settings problems.
    ASSERT_TRUE(root.ok()) << root.error();
    SettingsReport report(path);
    CheckGameManagerSection(*root, report);
    // Compared with an empty list, not just tested for emptiness, so a failure prints the problems
    // themselves.
    EXPECT_EQ(report.problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lg
