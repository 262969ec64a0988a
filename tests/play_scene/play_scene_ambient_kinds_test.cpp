// Each decoration kind of game.json in the game scene: it runs behind the level list of a category
// that names it, with the content's settings, never takes the pointer, logs nothing, and follows a
// theme change with the colours game.json gives the new theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ambient_setup.h"
#include "engine/core/json.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/ui/graphic.h"
#include "play_scene/play_scene_fixture.h"
#include "src/support/object_pool.h"
#include "src/support/pool_object.h"
#include "src/theme/circle_image.h"
#include "src/theme/object_spawner.h"
#include "src/theme/phase_circle_image.h"
#include "src/theme/phase_image.h"
#include "src/theme/rain_drop_slow.h"
#include "src/theme/theme_manager.h"
#include "src/ui/screen_manager.h"
#include "case_names.h"

namespace lg {
namespace {

// A string that does not parse fails the running test but does not stop it, so the comparisons
// after it still run and report too.
Color ColorOf(const JsonNode& node) {
    Color c;
    EXPECT_TRUE(Color::Parse(node.AsString(), &c)) << node.AsString();
    return c;
}

// Keeps the order of the JSON list, so comparing a component's colours with the result checks
// their order as well as their values.
std::vector<Color> PaletteOf(const JsonNode& node) {
    std::vector<Color> out;
    for (int i = 0; i < node.Count(); ++i) out.push_back(ColorOf(node[i]));
    return out;
}

// Each case gets its own scene and one kind name as its parameter. The expected colours come from
// the game's content and not from literals, so recolouring a kind in game.json needs no change
// here.
class PlaySceneAmbientKindsTest : public test::PlaySceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_ambient_kinds_");
        auto http = std::make_unique<HeadlessHttp>();
        http->hold = true;  // a server that has not answered yet
        // The backend and the address are set before the scene starts, so a request made during
        // start-up already meets the server that holds its answer.
        Http::SetBackend(std::move(http));
        Http::SetBaseUrl("http://127.0.0.1:9");
        StartScene(false, true);
        // The panel is switched off by hand, which saves stepping through the start-up wait.
        gm->m_LoadingPanel->SetActive(false);
        Result<JsonNode> json = json_fields::ReadGameJson(test::kPlayContent);
        ASSERT_TRUE(json.ok()) << json.error();
        gameJson = *json;
    }
    void TearDown() override {
        // The scene quits while the held backend is still in place; only then are the global HTTP
        // settings put back for the next test.
        Quit();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }
    /// The first category of the content that shows the kind.
    const CategoryInfo* CategoryShowing(const std::string& kind) {
        // ReadChoice maps a category's saveId to its kind, so the search goes from category to
        // kind in the game's own order. Null means that no category names the kind, and the test
        // asserts on that before using the result.
        const ambient_setup::AmbientChoice choice = ambient_setup::ReadChoice(gameJson);
        for (const CategoryInfo& c : gm->CategoryInfos()) {
            auto it = choice.categoryKinds.find(c.saveId);
            if (it != choice.categoryKinds.end() && it->second == kind) return &c;
        }
        return nullptr;
    }
    // Looks on the level list only: "rain" is found at levels/ambient/ambient_rain.
    static GameObject* SpawnerObject(const std::string& kind) {
        return GameObject::Find("Canvas")->FindChild("levels/ambient/ambient_" + kind);
    }
    static std::vector<GameObject*> Live(GameObject& spawnerObject) {
        std::vector<GameObject*> out;
        // One object may carry several spawners, so the pools of all of them are read. A pool's
        // list also holds the copies waiting inside it, which isInPool filters out, and a spawner
        // without a pool is passed over.
        for (ObjectSpawner* s : spawnerObject.GetComponents<ObjectSpawner>())
            if (s->spawnObjectPool())
                for (const Ref<PoolObject>& p : s->spawnObjectPool()->poolObjects())
                    if (p && !p->isInPool) out.push_back(&p->gameObject());
        return out;
    }
    // SetActiveTheme takes an index, so the name is looked up first. An unknown name leaves the
    // theme as it was and fails the assertion, which ends this helper but not the test that called
    // it.
    void SwitchTheme(const std::string& name) {
        ThemeManager* themes = ThemeManager::Instance();
        for (std::size_t i = 0; i < themes->Themes().size(); ++i)
            if (themes->Themes()[i].name == name) themes->SetActiveTheme(static_cast<int>(i));
        ASSERT_EQ(themes->ActiveTheme().name, name);
    }

    /// Warnings and errors of what draws and runs the decorations (the rest of the game, waiting
    /// for a server that never answers, has its own to say).
    std::vector<std::string> Complaints() const {
        static const char* const kTags[] = {"[ObjectPool]", "[UIAnimation]", "[AmbientSetup]", "[ThemeBehaviour]",
                                            "[GameScreenSettings]", "[SingletonComponent]"};
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of the message, so a tag quoted further
        // along in a line does not count.
        for (const LogLine& l : log->Lines())
            for (const char* tag : kTags)
                if (l.level != LogLevel::Info && l.message.rfind(tag, 0) == 0) out.push_back(l.message);
        return out;
    }

    JsonNode gameJson;
};

TEST_P(PlaySceneAmbientKindsTest, RunsBehindItsCategoryAndTakesTheNewThemesColours) {
    const std::string kind = GetParam();
    const CategoryInfo* category = CategoryShowing(kind);
    ASSERT_TRUE(category) << "no category of the game shows " << kind;
    gm->SetActiveCategory(*category);
    ScreenManager::Instance()->Show("levels");
    // The steps are frames at 60 a second, enough for the spawner to have decorations out of its
    // pool.
    Step(600);  // ten seconds
    GameObject* spawnerObject = SpawnerObject(kind);
    ASSERT_TRUE(spawnerObject);
    EXPECT_TRUE(spawnerObject->activeInHierarchy());
    const std::vector<GameObject*> live = Live(*spawnerObject);
    EXPECT_FALSE(live.empty());
    // Passing true takes in inactive objects, so copies waiting in the pool are checked along with
    // those on screen.
    for (Graphic* g : spawnerObject->GetComponentsInChildren<Graphic>(true))
        EXPECT_FALSE(g->raycastTarget()) << g->gameObject().name();
    EXPECT_EQ(Complaints(), std::vector<std::string>{});

    SwitchTheme("dark");
    Step();
    const JsonNode settings = gameJson["ambient"]["kinds"][kind.c_str()];
    // Parsed before the branches, so a kind whose dark colour does not parse fails here, even
    // circles and phase, which are compared with their own settings below.
    const Color look = ColorOf(settings["colors"]["dark"]);
    if (kind == "circles") {
        for (CircleImage* c : spawnerObject->GetComponentsInChildren<CircleImage>(true)) {
            EXPECT_EQ(c->color1, ColorOf(settings["color1"]["dark"]));
            EXPECT_EQ(c->color2, ColorOf(settings["color2"]["dark"]));
        }
    } else if (kind == "phase") {
        const std::vector<Color> lines = PaletteOf(settings["lineColors"]["dark"]);
        for (PhaseCircleImage* c : spawnerObject->GetComponentsInChildren<PhaseCircleImage>(true)) {
            EXPECT_EQ(c->colors, lines);
            // A circle holding a lane may draw its line in any colour of the palette, so the check
            // is membership in the list and not equality with one entry.
            if (c->holdsLane()) {
                EXPECT_NE(std::find(lines.begin(), lines.end(), c->line_image->color()), lines.end());
            }
        }
        const std::vector<PhaseImage*> panels = spawnerObject->GetComponentsInChildren<PhaseImage>(true);
        EXPECT_FALSE(panels.empty());
        for (PhaseImage* p : panels) EXPECT_EQ(p->colors, PaletteOf(settings["panelColors"]["dark"]));
    } else {
        // One colour for every picture; the slow drops' trail drops start from it too.
        for (GameObject* d : Live(*spawnerObject))
            for (Graphic* g : d->GetComponentsInChildren<Graphic>(true)) EXPECT_EQ(g->color(), look) << d->name();
        if (auto* trail = spawnerObject->GetComponent<RainDropSlow::TrailPool>()) {
            EXPECT_EQ(trail->templateColor, look);
        }
    }
    // Five more seconds under the dark theme, so decorations that run after the switch must stay
    // quiet in the log too.
    Step(300);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// Each kind listed here has to be named by at least one category in game.json, or its case fails
// at the category lookup.
INSTANTIATE_TEST_SUITE_P(Kinds, PlaySceneAmbientKindsTest,
                         ::testing::Values("leaves", "rain", "raindrops", "clouds", "circles", "phase"),
                         case_names::ByPrintedValue());

TEST(AmbientThemedSettingsTest, AColourOrAListIsReadPlainOrByTheActiveTheme) {
    // No theme manager: only plain values count.
    const Result<JsonNode> s = JsonNode::Parse(
        R"({"plain": "#102030FF", "byTheme": {"dark": "#405060FF"}, "bad": "blue",
            "list": ["#112233FF", "nope", "#445566FF"], "lists": {"dark": ["#778899FF"]}})");
    ASSERT_TRUE(s.ok());
    // Magenta appears nowhere in the JSON above, so getting it back can only mean that the
    // fallback was used.
    const Color fallback(1, 0, 1, 1);
    EXPECT_EQ(ambient_setup::ThemedColor(*s, "plain", fallback), Color::FromBytes(0x10, 0x20, 0x30));
    EXPECT_EQ(ambient_setup::ThemedColor(*s, "byTheme", fallback), fallback);
    EXPECT_EQ(ambient_setup::ThemedColor(*s, "bad", fallback), fallback);
    EXPECT_EQ(ambient_setup::ThemedColor(*s, "missing", fallback), fallback);
    // The unreadable "nope" is dropped alone: three entries give two colours, still in order.
    EXPECT_EQ(ambient_setup::ThemedPalette(*s, "list"),
              (std::vector<Color>{Color::FromBytes(0x11, 0x22, 0x33), Color::FromBytes(0x44, 0x55, 0x66)}));
    // A list by theme has no active theme to choose with here, and a single string is not a list;
    // both give an empty palette.
    EXPECT_TRUE(ambient_setup::ThemedPalette(*s, "lists").empty());
    EXPECT_TRUE(ambient_setup::ThemedPalette(*s, "plain").empty());
}

}  // namespace
}  // namespace lg
