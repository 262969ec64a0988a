/*
 * Builds the game screen inside an engine that each test steps by hand, then checks what stands on
 * the canvas, on the board and in the log. The fixture's Open registers and loads the scene for
 * one level file and looks up the grid, the word list and the preview, so it has to come before
 * any use of those pointers. Run then advances simulated time, which lets the layout settle or
 * autoplay finish a level. The tests without the fixture call the settings reader, the title
 * function and the board parser directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/autoplay/auto_player.h"
#include "app/game_scene.h"
#include "app/game_screen_settings.h"
#include "app/json_fields.h"
#include "app/level_preview.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/character_grid_item.h"
#include "src/playfield/selected_word.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "case_names.h"

namespace lg {
namespace {

const std::string kContent = LUMIGRID_CONTENT_DIR;
const std::string kSamples = kContent + "/levels/samples";

/// Lower-left and upper-right corners of an element in canvas units.
Rect CanvasRect(const RectTransform& r) {
    // Index 0 serves as the minimum and index 2 as the opposite corner, so the rectangle is right
    // only for elements that are not rotated.
    Vec2 c[4];
    r.GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

// Half a canvas unit of overshoot is allowed on each side, so rounding in the layout does not fail
// a test: with an outer edge at 540, an inner edge at 540.4 passes and one at 541 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    const float e = 0.5f;
    return inner.xMin() >= outer.xMin() - e && inner.xMax() <= outer.xMax() + e && inner.yMin() >= outer.yMin() - e &&
           inner.yMax() <= outer.yMax() + e;
}

class GameScreenTest : public ::testing::Test {
protected:
    // The screen size and the stderr switch are static and outlive the fixture. Restoring them
    // here also works after a failed ASSERT, which only returns from the test body.
    ~GameScreenTest() override {
        Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution);
        Log::SetStderrEnabled(true);
    }
    // The window size is set before the scene is loaded, so the canvas is built for it. The
    // lookups come last, after one step, when the objects of the scene exist.
    void Open(const std::string& level, bool autoplay, Vec2 window = {540, 960}) {
        Log::SetStderrEnabled(false);
        Canvas::SetScreenSize(window);
        // The builder captures by value, so it holds its own copy of level and autoplay and does
        // not depend on the arguments of this call.
        engine.scenes().Register(GameScene::kName,
                                 [=](Scene& s) { GameScene::Build(s, kContent, level, autoplay); });
        engine.scenes().LoadScene(GameScene::kName);
        engine.Step(1.0f / 60);
        grid = engine.FindObjectOfType<CharacterGrid>();
        list = engine.FindObjectOfType<WordList>();
        preview = engine.FindObjectOfType<LevelPreview>();
    }
    // Time is simulated in whole frames of 1/60 s and a remainder is dropped: 0.1 s gives 6 steps.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Step(1.0f / 60);
    }
    // The path is relative to the object named Canvas. Inactive children must be found too,
    // because tests ask for the banner while it is hidden.
    GameObject& Named(const char* path) const {
        GameObject* g = GameObject::Find("Canvas")->FindChild(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }

    Engine engine;
    // These three are borrowed from the loaded scene and stay null until Open has run.
    CharacterGrid* grid = nullptr;
    WordList* list = nullptr;
    LevelPreview* preview = nullptr;
};

class GameScreenLayoutTest : public GameScreenTest, public ::testing::WithParamInterface<Vec2> {};

TEST_P(GameScreenLayoutTest, PartsStayOnScreenAndApart) {
    Open(kSamples + "/ocean_12x12.json", false, GetParam());
    Run(0.1f);
    const Rect screen = CanvasRect(GameObject::Find("Canvas")->rect());
    const Rect header = CanvasRect(Named("game_screen/header").rect());
    const Rect panel = CanvasRect(Named("game_screen/play_area/grid_panel").rect());
    const Rect words = CanvasRect(Named("game_screen/play_area/word_list_panel").rect());
    EXPECT_TRUE(Inside(header, screen));
    EXPECT_TRUE(Inside(panel, screen));
    EXPECT_TRUE(Inside(words, screen));
    // Canvas y grows upwards, so the header's lower edge is its yMin and the panel's upper edge is
    // its yMax.
    EXPECT_LE(panel.yMax(), header.yMin() + 0.5f) << "the grid stays below the header";
    EXPECT_GE(panel.yMin(), words.yMax() - 0.5f) << "the word list stays below the grid";
    // Every cell and every word label lies inside its panel.
    ASSERT_EQ(grid->characterItems().size(), 12u);
    for (const auto& row : grid->characterItems())
        for (const auto& cell : row) EXPECT_TRUE(Inside(CanvasRect(cell->rectTransform()), panel));
    ASSERT_EQ(list->wordListItems().size(), 12u);
    for (const auto& [word, item] : list->wordListItems())
        EXPECT_TRUE(Inside(CanvasRect(item->rectTransform()), words)) << word;
    EXPECT_FALSE(Named("game_screen/selected_word/selected_word_container").activeSelf());
    EXPECT_FALSE(Named("game_screen/complete_banner").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScreenLayoutTest,
                         ::testing::Values(Vec2{540, 960}, Vec2{1080, 2340}, Vec2{480, 800}),
                         [](const auto& info) {
                             // Gives names such as 1080x2340. The casts matter: to_string of a
                             // float writes a decimal point, which a gtest name must not contain.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" + std::to_string(static_cast<int>(info.param.y));
                         });

// The expected values are read from the same game.json that the screen loads, so changing a
// setting there does not break the test.
TEST_F(GameScreenTest, SettingsComeFromGameJson) {
    auto text = ReadTextFile(kContent + "/game.json");
    ASSERT_TRUE(text.ok());
    auto json = JsonNode::Parse(*text);
    ASSERT_TRUE(json.ok());
    const JsonNode section = (*json)["game_screen"];
    ASSERT_TRUE(section.IsObject());
    Open(kSamples + "/pets_5x5.json", false);
    EXPECT_FLOAT_EQ(grid->maxCellSize, section["grid"]["maxCellSize"].AsFloat());
    EXPECT_EQ(grid->letterFontSize, section["grid"]["letterFontSize"].AsInt());
    EXPECT_EQ(static_cast<int>(grid->highlightColors.size()), section["grid"]["highlightColors"].Count());
    Color first;
    ASSERT_TRUE(Color::Parse(section["grid"]["highlightColors"][0].AsString(), &first));
    EXPECT_EQ(grid->highlightColors.front(), first);
    // Two conditions are compared rather than two values, so the test holds whichever position the
    // file names.
    EXPECT_EQ(grid->highlightPosition == CharacterGrid::HighlighPosition::BelowLetters,
              section["grid"]["highlightPosition"].AsString() == "BelowLetters");
    ASSERT_NE(grid->highlightImage, nullptr);
    EXPECT_EQ(grid->highlightImage->name(), section["grid"]["highlightImage"].AsString());
}

TEST(GameScreenSettingsTest, MissingSectionKeepsTheDefaultsAndSaysSo) {
    LogCapture log;
    const GameScreenSettings s = GameScreenSettings::FromJson(*JsonNode::Parse("{\"fonts\": {}}"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "[GameScreenSettings] game.json has no \"game_screen\" section; using the defaults"));
    EXPECT_FALSE(s.highlightColors.empty());
    // A bad value costs only its own key: letterColor falls back to the default while maxCellSize
    // beside it is still read as 90.
    const GameScreenSettings bad = GameScreenSettings::FromJson(
        *JsonNode::Parse(R"({"game_screen": {"grid": {"letterColor": "green", "maxCellSize": 90}}})"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "[GameScreenSettings] game.json: game_screen.grid.letterColor: should be a colour, not \"green\""));
    EXPECT_EQ(bad.letterColor, GameScreenSettings().letterColor);
    EXPECT_FLOAT_EQ(bad.maxCellSize, 90);
    EXPECT_EQ(GameScreenSettings::ResolveSprite("none"), nullptr);
    EXPECT_EQ(GameScreenSettings::ResolveSprite("pill"), GameScreenSettings::ResolveSprite("pill"));
}

// Every key of the shipped section is one the screen reads, of its kind and in its range.
TEST(GameScreenSettingsTest, TheShippedSectionReadsWithoutAWord) {
    Result<JsonNode> root = json_fields::ReadGameJson(LUMIGRID_CONTENT_DIR);
    ASSERT_TRUE(root.ok()) << root.error();
    SettingsReport report("game.json");
    CheckSettings((*root)["game_screen"], "game_screen", GameScreenSettings::Table(), report);
    // Comparing with an empty list, instead of asking whether the list is empty, makes gtest print
    // the problems found.
    EXPECT_EQ(report.problems(), std::vector<std::string>{});
}

TEST_F(GameScreenTest, AutoplayFindsEveryWordAndTheBoardShowsComplete) {
    Open(kSamples + "/compass_9x9.json", true);
    ASSERT_NE(preview->board(), nullptr);
    // The count is taken from the loaded board, so the expectations below follow the level file.
    const int words = static_cast<int>(preview->board()->words.size());
    EXPECT_EQ(Named("game_screen/header/counter").GetComponent<Text>()->text(),
              "0 of " + std::to_string(words) + " words found");
    EXPECT_EQ(Named("game_screen/header/title").GetComponent<Text>()->text(), "Compass 9x9");
    // The time allowed grows with the level: 10 words get 2 + 12 = 14 s, or 840 steps.
    Run(2.0f + words * 1.2f);
    EXPECT_EQ(static_cast<int>(preview->board()->foundWords.size()), words);
    EXPECT_EQ(engine.FindObjectOfType<AutoPlayer>()->wordsDragged(), words);
    EXPECT_EQ(grid->highlights().size(), static_cast<std::size_t>(words));
    for (const auto& [word, item] : list->wordListItems()) EXPECT_TRUE(item->IsFound()) << word;
    EXPECT_TRUE(preview->complete());
    EXPECT_TRUE(Named("game_screen/complete_banner").activeSelf());
    EXPECT_EQ(Named("game_screen/header/counter").GetComponent<Text>()->text(),
              std::to_string(words) + " of " + std::to_string(words) + " words found");
    // The cover under the word list has faded in with a colour of its table.
    EXPECT_NEAR(Named("game_screen/play_area/word_list_panel/word_bottom_cover").GetComponent<Image>()->color().a,
                169.0f / 255.0f, 1e-5);
}

TEST_F(GameScreenTest, BrokenLevelFileIsReportedOnScreen) {
    // Named after the process: another run of the suite on this machine removes its own copy.
    const std::string path =
        std::filesystem::temp_directory_path() / ("lumigrid_broken_level_" + std::to_string(::getpid()) + ".json");
    // This parses as JSON but promises 2 by 2 letters and holds one, so it is the board check that
    // has to refuse it.
    ASSERT_TRUE(WriteFileAtomic(path, "{\"rows\": 2, \"cols\": 2, \"boardCharacters\": [[\"A\"]]}").ok());
    LogCapture log;
    Open(path, false);
    EXPECT_EQ(preview->board(), nullptr);
    EXPECT_EQ(Named("game_screen/header/title").GetComponent<Text>()->text(), "Not a valid board");
    EXPECT_TRUE(log.Contains("[LevelPreview] " + path + " is not a valid board: "));
    std::filesystem::remove(path);
}

struct TitleCase {
    const char* file;
    const char* title;
};

class LevelTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(LevelTitleTest, EachWordOfTheFileNameStartsWithACapital) {
    EXPECT_EQ(GameScene::TitleOf(GetParam().file), GetParam().title);
}

// The file names are mostly not ASCII, which a case name cannot hold.
std::string LevelTitleCaseName(const ::testing::TestParamInfo<TitleCase>& info) {
    // Picked by position, so this list must keep the order and the length of the Values list
    // below.
    const char* const names[] = {"Ascii", "AccentsAndADash", "GreekAndAnUnderscore", "NotUtf8"};
    return names[info.index];
}

// Folder and extension go, dashes and underscores become spaces, and accented Latin and Greek
// letters are capitalised too. A name that is not valid UTF-8 keeps its underscore and its small
// first letter. The literals are split after \xb1 because the following "a" would otherwise be
// read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Names, LevelTitleTest,
                         ::testing::Values(TitleCase{"levels/compass_9x9.json", "Compass 9x9"},
                                           TitleCase{"\xc3\xa9t\xc3\xa9-\xc3\xb1" "and\xc3\xba.json", "\xc3\x89t\xc3\xa9 \xc3\x91" "and\xc3\xba"},
                                           TitleCase{"\xcf\x89\xce\xb1_\xc3\xb8y.json", "\xce\xa9\xce\xb1 \xc3\x98y"},
                                           TitleCase{"bad_\xff.json", "bad_\xff"}),
                         LevelTitleCaseName);

TEST(SampleLevelsTest, EverySampleIsAValidBoardWithItsWordsOnTheGrid) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
        ++files;
        auto text = ReadTextFile(entry.path().string());
        ASSERT_TRUE(text.ok()) << entry.path();
        auto board = Board::FromText(*text);
        ASSERT_TRUE(board.ok()) << entry.path() << ": " << board.error();
        EXPECT_FALSE(board->words.empty()) << entry.path();
        EXPECT_EQ(board->words.size(), board->wordPlacements.size()) << entry.path();
        // A sample must be a fresh level, with no word found and no hint spent.
        EXPECT_TRUE(board->foundWords.empty() && board->letterHintsUsed.empty()) << entry.path();
    }
    // Without a minimum, an empty folder would pass, as the loop would have nothing to check.
    EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace lg
