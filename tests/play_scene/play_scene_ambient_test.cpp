// The living backgrounds of the game scene: which decoration each category's screens show (read
// from game.json, bad names reported), and that a decoration drifting over the play field or a
// button never takes the press meant for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ambient_setup.h"
#include "engine/core/json.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/button.h"
#include "play_scene/play_scene_fixture.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/character_grid_item.h"
#include "src/support/object_pool.h"
#include "src/support/pool_object.h"
#include "src/theme/object_spawner.h"
#include "src/theme/theme_manager.h"
#include "src/screens/level_list_screen.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

// Bad JSON fails the test and yields an empty node, so the caller never dereferences a failed
// result.
JsonNode Parse(const std::string& text) {
    Result<JsonNode> json = JsonNode::Parse(text);
    EXPECT_TRUE(json.ok()) << text;
    return json.ok() ? *json : JsonNode();
}

// A fragment without outer braces, to be spliced in after an opening "{". It makes "winter" and
// "fish" the only categories that a decoration table in these tests can name without an error.
const char* kTwoCategories = R"("game_manager": {"categoryInfos": [{"saveId": "winter"}, {"saveId": "fish"}]})";

struct ChoiceCase {
    const char* name;
    const char* ambient;  // the "ambient" section
    // Compared as a whole map, so an entry that should have been dropped fails the case just as a
    // missing one does.
    std::map<std::string, std::string> expected;
    const char* error;  // the start of the one error logged, or ""
};

class AmbientChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AmbientChoiceTest, ReadsTheTableAndNamesWhatIsWrong) {
    const ChoiceCase& c = GetParam();
    LogCapture log;
    // The pieces join into one document, {"game_manager": {...}, "ambient": {...}}, because the
    // table's names are checked against the categories in the same file.
    const ambient_setup::AmbientChoice choice =
        ambient_setup::ReadChoice(Parse(std::string("{") + kTwoCategories + ", \"ambient\": " + c.ambient + "}"));
    EXPECT_EQ(choice.categoryKinds, c.expected);
    // The count is checked next to the text, so a second error about the same mistake would fail
    // the case.
    if (*c.error) {
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.error)) << (log.Lines().empty() ? "" : log.Lines()[0].message);
    } else {
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// A wrong entry costs only itself: with "fish" set to "glitter", "winter" still gets its snow.
// Settings for an unknown kind are an error but leave the table whole, and a null section gives an
// empty table without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmbientChoiceTest,
    ::testing::Values(
        ChoiceCase{"KnownKinds", R"({"categories": {"winter": "snow", "fish": "stars"}})",
                   {{"winter", "snow"}, {"fish", "stars"}}, ""},
        ChoiceCase{"UnknownKind", R"({"categories": {"winter": "snow", "fish": "glitter"}})", {{"winter", "snow"}},
                   "[AmbientSetup] Category \"fish\" names the decoration kind \"glitter\", which does not exist "
                   "(known kinds: "},
        ChoiceCase{"NotACategory", R"({"categories": {"winter": "snow", "wintr": "snow"}})", {{"winter", "snow"}},
                   "[AmbientSetup] The decoration table names \"wintr\", which is not a category"},
        ChoiceCase{"SettingsOfAnUnknownKind", R"({"kinds": {"sparkles": {}}, "categories": {"fish": "stars"}})",
                   {{"fish", "stars"}}, "[AmbientSetup] Settings for the decoration kind \"sparkles\", which does not exist"},
        ChoiceCase{"NoSection", "null", {}, ""}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The table test above matches only the start of a message; here both messages are spelled out to
// their end. The list of kinds is taken from KnownKindNames, so adding a kind does not break the
// text.
TEST(AmbientChoiceMessagesTest, AnUnknownKindNamesTheKindsThatExist) {
    LogCapture log;
    ambient_setup::ReadChoice(Parse(std::string("{") + kTwoCategories +
                                    R"(, "ambient": {"kinds": {"sparkles": {}}, "categories": {"fish": "glitter"}}})"));
    const std::string known = ambient_setup::KnownKindNames();
    EXPECT_NE(known.find("snow"), std::string::npos);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[AmbientSetup] Category \"fish\" names the decoration kind \"glitter\", which "
                                         "does not exist (known kinds: " + known + "); it shows none"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[AmbientSetup] Settings for the decoration kind \"sparkles\", which does not "
                                         "exist (known kinds: " + known + ")"));
}

// The kinds object is placed in a section that always gives "winter" its snow, so a case can show
// that a bad setting leaves the choice standing.
struct KindSettingsCase {
    const char* name;
    const char* kinds;    // the "kinds" object of the "ambient" section
    const char* warning;  // the one warning logged, or "" for none
};

class AmbientKindSettingsTest : public ::testing::TestWithParam<KindSettingsCase> {};

TEST_P(AmbientKindSettingsTest, TellsWhatAKindCannotTakeWithItsKeyPath) {
    const KindSettingsCase& c = GetParam();
    LogCapture log;
    // The second argument is the file name that the warnings put before the key path, as in
    // "content/game.json: ambient.kinds.snow.spawnRte".
    const ambient_setup::AmbientChoice choice = ambient_setup::ReadChoice(
        Parse(std::string("{") + kTwoCategories + R"(, "ambient": {"categories": {"winter": "snow"}, "kinds": )" + c.kinds +
              "}}"),
        "content/game.json");
    // A value the kind cannot take is told, not a reason to drop the decoration.
    EXPECT_EQ(choice.categoryKinds.count("winter"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Bad settings are warnings, unlike unknown kinds and categories, which are errors. Exactly
    // one is expected for each faulty case, so a bad value must not be reported twice.
    if (*c.warning) {
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.warning)) << (log.Lines().empty() ? "" : log.Lines()[0].message);
    } else {
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines()[0].message);
    }
}

// The first case gathers the accepted forms: a colour plain or by theme, a curve key as an array
// or an object, a pair, a list. The others break one value each. Which keys are valid depends on
// the kind: "picture" suits circles, while clouds take "pictures", so the last case warns.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmbientKindSettingsTest,
    ::testing::Values(
        KindSettingsCase{"EveryFormAKindTakes",
                         R"({"snow": {"spawnRate": 0.3, "maxSize": 30, "colors": {"light": "#FFFFFF80"},
                                      "swayAnimCurve": [[0, 0, 0, 0], {"time": 1, "value": 1}]},
                             "circles": {"picture": "circle", "color1": "#FF000080", "sizeRange": [60, 200]},
                             "phase": {"lineColors": ["#F2A65A99"], "panelColors": {"dark": ["#FFC98A40"]}},
                             "bubbles": {"minBubbleGroupSize": 2}, "clouds": {"pictures": ["cloud"]}})",
                         ""},
        KindSettingsCase{"TypoedKey", R"({"snow": {"spawnRte": 0.3}})",
                         "[AmbientSetup] content/game.json: ambient.kinds.snow.spawnRte: "},
        KindSettingsCase{"WrongKind", R"({"stars": {"maxSize": "big"}})",
                         "[AmbientSetup] content/game.json: ambient.kinds.stars.maxSize: should be a number, not \"big\""},
        KindSettingsCase{"OutOfRange", R"({"rain": {"maxDuration": -1}})",
                         "[AmbientSetup] content/game.json: ambient.kinds.rain.maxDuration: -1 is outside "},
        KindSettingsCase{"NotAColour", R"({"leaves": {"colors": {"dark": "green-ish"}}})",
                         "[AmbientSetup] content/game.json: ambient.kinds.leaves.colors: should be a colour or an "
                         "object of colours by theme"},
        KindSettingsCase{"NotAPair", R"({"circles": {"speedRange": [40]}})",
                         "[AmbientSetup] content/game.json: ambient.kinds.circles.speedRange: should be a pair of numbers"},
        KindSettingsCase{"AKeyOfAnotherKind", R"({"clouds": {"picture": "cloud"}})",
                         "[AmbientSetup] content/game.json: ambient.kinds.clouds.picture: "}),
    [](const ::testing::TestParamInfo<KindSettingsCase>& info) { return std::string(info.param.name); });

// The misspelt key sits directly under "ambient", so the path in the warning has no "kinds" part.
TEST(AmbientChoiceMessagesTest, ATypoInTheSectionItselfIsTold) {
    LogCapture log;
    ambient_setup::ReadChoice(Parse(std::string("{") + kTwoCategories + R"(, "ambient": {"categorys": {}}})"),
                              "content/game.json");
    EXPECT_TRUE(log.Contains("[AmbientSetup] content/game.json: ambient.categorys: "))
        << (log.Lines().empty() ? "" : log.Lines()[0].message);
}

TEST(AmbientContentTest, EveryCategoryOfTheGameShowsAKindThatExists) {
    LogCapture log;
    // This reads the game's real content, so an edit to game.json alone can fail the test.
    Result<JsonNode> json = json_fields::ReadGameJson(test::kPlayContent);
    ASSERT_TRUE(json.ok()) << json.error();
    const ambient_setup::AmbientChoice choice = ambient_setup::ReadChoice(*json);
    // The shipped settings read with nothing to say.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].message;
    const JsonNode categories = (*json)["game_manager"]["categoryInfos"];
    // Without this, an empty category list would let the loop below pass with nothing checked.
    ASSERT_GT(categories.Count(), 0);
    for (int i = 0; i < categories.Count(); ++i) {
        const std::string saveId = categories[i]["saveId"].AsString();
        EXPECT_TRUE(choice.categoryKinds.count(saveId)) << saveId << " has no decoration";
    }
    // The other direction: each kind that the table names must also be found by FindKind.
    for (const auto& [saveId, kind] : choice.categoryKinds) EXPECT_TRUE(ambient_setup::FindKind(kind)) << kind;
}

// Unlike a scene with its loading panel switched off by hand, this one plays through the start-up
// wait, because the presses in these tests need the screens clear of both the panel and the notice
// that follows it.
class PlaySceneAmbientTest : public test::PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_ambient_");
        auto http = std::make_unique<HeadlessHttp>();
        http->hold = true;  // a server that has not answered yet
        Http::SetBackend(std::move(http));
        Http::SetBaseUrl("http://127.0.0.1:9");
        StartScene(false, false);
        // Past the start-up wait, the panel gives way to the not-answering notice, which would
        // cover the screens the presses aim at: it is read and closed.
        Step(static_cast<int>(gm->startupWaitSeconds * 60) + 10);
        ASSERT_FALSE(gm->m_LoadingPanel->activeSelf());
        GameObject* ok = GameObject::Find(VeskPopupMgr::kCenterOkName);
        ASSERT_TRUE(ok);
        // The notice is closed through its own button, as a player would do it, and two frames let
        // that take effect.
        ok->GetComponent<Button>()->Press();
        Step(2);
    }
    void TearDown() override {
        // The scene goes first, while the backend it was started with is still set.
        Quit();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }
    const CategoryInfo& Category(const std::string& saveId) {
        for (const CategoryInfo& c : gm->CategoryInfos())
            if (c.saveId == saveId) return c;
        // An unknown saveId fails the test but still returns a valid reference, the first
        // category, so the caller can run on. This relies on the game having at least one
        // category.
        ADD_FAILURE() << "no category " << saveId;
        return gm->CategoryInfos().front();
    }
    /// The spawner objects of one screen's layer that are running.
    static std::vector<std::string> Running(const char* screenPath) {
        std::vector<std::string> names;
        GameObject* layer = GameObject::Find("Canvas")->FindChild(std::string(screenPath) + "/ambient");
        // A missing layer returns a marker and not an empty list, since the tests take an empty
        // list to mean that nothing runs there.
        if (!layer) return {"<no layer>"};
        for (const auto& child : layer->children())
            if (child->activeSelf()) names.push_back(child->name());
        return names;
    }
    /// Every decoration of the running spawner on that screen that is out of its pool.
    static std::vector<GameObject*> LiveDecorations(const char* screenPath) {
        std::vector<GameObject*> out;
        GameObject* layer = GameObject::Find("Canvas")->FindChild(std::string(screenPath) + "/ambient");
        if (!layer) return out;
        // Passing false leaves out spawners on inactive objects, so a hidden screen contributes no
        // decorations.
        for (ObjectSpawner* s : layer->GetComponentsInChildren<ObjectSpawner>(false))
            if (s->spawnObjectPool())
                for (const Ref<PoolObject>& p : s->spawnObjectPool()->poolObjects())
                    if (p && !p->isInPool) out.push_back(&p->gameObject());
        return out;
    }
    /// Piles every live decoration of the screen, made big, onto the window point.
    static int CoverWithDecorations(const char* screenPath, Vec2 windowPoint) {
        // Returns how many decorations contain the point after the move, which lets a test prove
        // that its press really happens under one. Call it again after stepping, because running
        // decorations may have moved on.
        int covering = 0;
        for (GameObject* d : LiveDecorations(screenPath)) {
            RectTransform& parent = d->parent()->rect();
            Vec2 local;
            // The point goes from window to screen to the parent's own space, since the anchored
            // position is set within the parent. A decoration whose conversion fails is left where
            // it is and not counted.
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, EventSystem::WindowToScreen(windowPoint), &local))
                continue;
            // Centred on the point, upright and big, whatever shape the kind gave it.
            d->rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // With the pivot in the middle, no rotation and a scale of one, the 160-unit square
            // reaches 80 units to each side of its position.
            d->rect().SetPivot({0.5f, 0.5f});
            d->rect().SetLocalRotation(0);
            d->rect().SetAnchoredPosition(local);
            d->rect().SetSizeDelta({160, 160});
            d->rect().SetLocalScale(Vec3{1, 1, 1});
            // Measured again from the final rectangle, so a decoration that did not end up over
            // the point is not counted.
            if (RectTransformUtility::RectangleContainsScreenPoint(d->rect(), EventSystem::WindowToScreen(windowPoint))) ++covering;
        }
        return covering;
    }
    // Pointer events take window points while ScreenRect gives screen ones, so the centre is
    // converted back before it is used for a press.
    static Vec2 WindowCentre(const RectTransform& r) {
        return EventSystem::ScreenToWindow(RectTransformUtility::ScreenRect(r).center());
    }
};

// Winter and halloween show different kinds, so the second half also proves that the board follows
// the category of the level started and not the one chosen for the list before it.
TEST_F(PlaySceneAmbientTest, TheCategoryKindRunsBehindItsLevelListAndItsBoardOnly) {
    gm->SetActiveCategory(Category("winter"));
    ScreenManager::Instance()->Show("levels");
    Step(60);
    // Comparing the whole list proves that snow runs and that no other kind runs beside it.
    EXPECT_EQ(Running("levels"), std::vector<std::string>{"ambient_snow"});
    // Children are drawn in order, so the first one lies behind everything else on the screen.
    EXPECT_EQ(GameObject::Find("Canvas")->FindChild("levels")->children()[0]->name(), "ambient");
    EXPECT_FALSE(LiveDecorations("levels").empty());
    for (GameObject* d : LiveDecorations("levels"))
        for (Graphic* g : d->GetComponentsInChildren<Graphic>(true)) EXPECT_FALSE(g->raycastTarget());

    EXPECT_TRUE(Running("game/game_screen").empty()) << "the hidden game screen runs nothing";

    gm->StartLevel(Category("halloween"), 0);
    Step(60);
    EXPECT_EQ(Running("game/game_screen"), std::vector<std::string>{"ambient_stars"});
    EXPECT_TRUE(Running("levels").empty()) << "nor does the level list once it is hidden";
    // Right after the screen's own background, under the header, the grid and the buttons.
    EXPECT_EQ(GameObject::Find("Canvas")->FindChild("game/game_screen")->children()[1]->name(), "ambient");
}

// One category of each kind the game's content uses, read from its table.
std::vector<std::string> OneCategoryPerKind() {
    // Keeps the first category met for each kind: a table of a: snow, b: snow, c: stars gives a
    // and c. The press test then starts one scene per kind and not one per category.
    std::vector<std::string> categories, kinds;
    Result<JsonNode> json = json_fields::ReadGameJson(test::kPlayContent);
    // The list is built while the test cases are being set up, before a fixture exists, so a
    // failed read is handed back as an entry and not asserted on.
    if (!json.ok()) return {"<no game.json>"};
    const JsonNode table = (*json)["ambient"]["categories"];
    for (const std::string& saveId : table.Keys()) {
        const std::string kind = table[saveId].AsString();
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
        kinds.push_back(kind);
        categories.push_back(saveId);
    }
    return categories;
}

// Takes the whole scene set-up from the fixture above and adds a category's saveId as the
// parameter.
class PlaySceneAmbientPressTest : public PlaySceneAmbientTest, public ::testing::WithParamInterface<std::string> {};

// Plays a full drag from the first letter of a word to its last, with decorations piled on the
// pointer all the way. If one of them took the pointer, the word would not be found.
TEST_P(PlaySceneAmbientPressTest, APressOnALetterUnderBusyDecorationsStillSelectsTheWord) {
    gm->StartLevel(Category(GetParam()), 0);
    Step(300);  // five seconds of decorations
    const std::shared_ptr<Board> board = gm->ActiveBoard();
    ASSERT_TRUE(board);
    ASSERT_GE(LiveDecorations("game/game_screen").size(), 1u);
    const Board::WordPlacement& p = board->wordPlacements.front();
    // Counted with LettersOf and not as the length of the string, because the grid has one cell
    // for each letter.
    const int n = static_cast<int>(Board::LettersOf(p.word).size());
    auto* grid = engine->FindObjectOfType<CharacterGrid>(true);
    const auto& items = grid->characterItems();
    const Vec2 from = WindowCentre(items[p.startingPosition.row][p.startingPosition.col]->gameObject().rect());
    // The last letter lies n - 1 cells from the first along the word's direction: five letters
    // from row 2, column 6, going down and left (1, -1), end at row 6, column 2.
    const Vec2 to = WindowCentre(items[p.startingPosition.row + (n - 1) * p.verticalDirection]
                                      [p.startingPosition.col + (n - 1) * p.horizontalDirection]->gameObject().rect());
    // At least one decoration must lie over the first letter, or the press below would prove
    // nothing.
    EXPECT_GT(CoverWithDecorations("game/game_screen", from), 0);

    EventSystem& events = EventSystem::Get();
    events.PointerDown(1, from);
    // Eight moves of one eighth of the way each, with a frame between them; the last lands exactly
    // on the final letter.
    for (int i = 1; i <= 8; ++i) {
        events.PointerMove(1, Vec2::Lerp(from, to, static_cast<float>(i) / 8));
        // Piled up again at the new point before the frame runs, since the drag has left the old
        // pile behind.
        CoverWithDecorations("game/game_screen", Vec2::Lerp(from, to, static_cast<float>(i) / 8));
        Step();
    }
    // The last step may have moved the decorations, so the release gets its own cover and its own
    // check.
    EXPECT_GT(CoverWithDecorations("game/game_screen", to), 0);
    events.PointerUp(1, to);
    Step();
    EXPECT_TRUE(board->foundWords.count(p.word)) << p.word;
}

// The saveId becomes part of the test's name, and gtest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Kinds, PlaySceneAmbientPressTest, ::testing::ValuesIn(OneCategoryPerKind()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(PlaySceneAmbientTest, ThemeChangesRecolourTheDecorationsOnScreenAndThoseToCome) {
    Result<JsonNode> json = json_fields::ReadGameJson(test::kPlayContent);
    ASSERT_TRUE(json.ok());
    const JsonNode colors = (*json)["ambient"]["kinds"]["connections"]["colors"];
    Color light, dark;
    ASSERT_TRUE(Color::Parse(colors["light"].AsString(), &light));
    ASSERT_TRUE(Color::Parse(colors["dark"].AsString(), &dark));
    // Were the two colours equal, the checks after the switch would pass without any recolouring.
    ASSERT_NE(light, dark);
    gm->StartLevel(Category("math"), 0);
    Step(600);
    // Searches afresh on each call and includes inactive objects, so it sees copies waiting in the
    // pool and those made since the last call.
    auto colours = [] {
        std::vector<Color> out;
        GameObject* spawner = GameObject::Find("Canvas")->FindChild("game/game_screen/ambient/ambient_connections");
        for (Graphic* g : spawner->GetComponentsInChildren<Graphic>(true)) out.push_back(g->color());
        return out;
    };
    const std::size_t before = colours().size();
    // Guards the loops that follow, which would pass on an empty list.
    ASSERT_GT(before, 3u) << "dots and lines";
    for (Color c : colours()) EXPECT_EQ(c, light);
    // Index 1 has to be the dark theme in game.json, because the colours compared below are those
    // listed under "dark".
    ThemeManager::Instance()->SetActiveTheme(1);
    // No frame is stepped in between: the recolouring has to be finished when SetActiveTheme
    // returns.
    for (Color c : colours()) EXPECT_EQ(c, dark);
    Step(600);
    // The growth shows that copies were made after the switch, so the last loop also covers ones
    // that never had the light colour.
    EXPECT_GT(colours().size(), before) << "more copies made since";
    for (Color c : colours()) EXPECT_EQ(c, dark);
}

// The same question as for the letters, asked of a tap: the press and the release must both reach
// the tile under the pile.
TEST_F(PlaySceneAmbientTest, ALevelTileUnderBusyDecorationsStillStartsItsLevel) {
    gm->SetActiveCategory(Category("winter"));
    ScreenManager::Instance()->Show("levels");
    Step(240);
    auto* levels = engine->FindObjectOfType<LevelListScreen>(true);
    ASSERT_TRUE(levels->levelListHandler);
    // The list recycles its rows, so the tile is asked for by the row it is bound to; null would
    // mean that row 0 is not shown.
    ClickableListItem* first = levels->levelListHandler->BoundRow(0);
    ASSERT_TRUE(first);
    const Vec2 at = WindowCentre(first->gameObject().rect());
    EXPECT_GT(CoverWithDecorations("levels", at), 0);
    EventSystem& events = EventSystem::Get();
    events.PointerDown(1, at);
    Step(3);
    // Three frames have passed with the pointer down, so the pile is renewed for the release.
    CoverWithDecorations("levels", at);
    events.PointerUp(1, at);
    // One second for the tap to open the level before the current screen and the board are
    // checked.
    Step(60);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "game");
    ASSERT_TRUE(gm->ActiveBoard());
}

}  // namespace
}  // namespace lg
