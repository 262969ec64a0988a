// The theme switch of the settings popup: the whole scene changes at once, the choice is written
// to the save file and the next launch opens on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/menu_popups.h"
#include "engine/core/files.h"
#include "engine/platform/preferences.h"
#include "engine/ui/graphic.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/character_grid_item.h"
#include "src/theme/theme_manager.h"
#include "src/ui/popup_manager.h"
#include "src/screens/settings_popup.h"
#include "src/ui/toggle_slider.h"

namespace lg {
namespace {

// Runs the whole game scene, changes a setting in mid-play and checks what is then on screen:
// colours, sprite names and child objects. The theme is flipped through the settings switch in one
// test and straight through the theme manager in another, while the snow test uses the
// reduce-motion switch. A scene has to be started before the lookup helpers are called, because
// they dereference what they find. The data folder lasts for a whole test, so quitting and
// launching again within one test stands for the player's next launch.
const Color kLightBackground = Color::FromBytes(0xFF, 0xF4, 0xE6);
const Color kDarkBackground = Color::FromBytes(0x15, 0x17, 0x2A);
const Color kDarkLetter = Color::FromBytes(0xE6, 0xE8, 0xF7);

class PlaySceneThemeTest : public test::PlaySceneFixture {
protected:
    // The folder is made here and not in Launch, so a second launch in the same test finds the
    // save left by the first. The base URL points at the loopback address.
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_theme_");
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
    }
    // Quit comes first, so the scene ends while its HTTP backend and data folder are still in
    // place.
    void TearDown() override {
        Quit();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }
    // Goes on into the first level because FirstLetter needs a dealt board to read from.
    void Launch() {
        StartScene(false, false);
        gm->StartLevel(gm->CategoryInfos().front(), 0);
        Step(30);
        ASSERT_TRUE(gm->ActiveBoard());
    }
    // Looked up afresh on every call, so it stays right after Quit and Launch have replaced the
    // scene.
    Color Background() const { return GameObject::Find("Canvas")->FindChild("background")->GetComponent<Image>()->color(); }
    Color FirstLetter() const {
        auto* grid = engine->FindObjectOfType<CharacterGrid>(true);
        Color c = grid->characterItems()[0][0]->characterText->color();
        c.a = 1;  // the letters' wave may still be fading them in
        return c;
    }
    // The reference belongs to the running scene; after a relaunch the popup has to be fetched
    // again.
    SettingsPopup& OpenSettings() {
        PopupManager::Instance()->Show(MenuPopups::kSettingsId);
        Step(30);
        return *engine->FindObjectOfType<SettingsPopup>(true);
    }
};

TEST_F(PlaySceneThemeTest, TheDarkSwitchRecoloursAtOnceAndTheNextLaunchKeepsIt) {
    Launch();
    EXPECT_EQ(Background(), kLightBackground);
    SettingsPopup& settings = OpenSettings();
    ASSERT_TRUE(settings.darkThemeToggle);
    EXPECT_FALSE(settings.darkThemeToggle->IsOn());
    settings.darkThemeToggle->SetToggle(true, true);
    // No Step since the toggle: the new colours must be in place by the time SetToggle returns.
    EXPECT_EQ(Background(), kDarkBackground);
    EXPECT_EQ(FirstLetter(), kDarkLetter);
    // Read before Quit, so a save written only at shutdown would not pass.
    auto saved = ReadTextFile((dataDir / "save.json").string());
    ASSERT_TRUE(saved.ok());
    EXPECT_NE(saved->find(R"("active_theme_index":1)"), std::string::npos);
    Quit();

    Launch();
    EXPECT_EQ(ThemeManager::Instance()->ActiveThemeIndex(), 1);
    EXPECT_EQ(Background(), kDarkBackground);
    EXPECT_EQ(FirstLetter(), kDarkLetter);
    SettingsPopup& again = OpenSettings();
    EXPECT_TRUE(again.darkThemeToggle->IsOn());
    again.darkThemeToggle->SetToggle(false, true);
    EXPECT_EQ(Background(), kLightBackground);
    EXPECT_EQ(ThemeManager::Instance()->ActiveThemeIndex(), 0);
}

/// The copies of the backdrop template under a screen background that are not on their way out.
int SkiesUnder(const GameObject* background) {
    int n = 0;
    // Adds 1 for a live copy and 0 otherwise: a destroyed copy still listed beside its replacement
    // gives 0 + 1 = 1.
    for (const auto& child : background->children()) n += child->name() == "night_sky" && !child->IsDestroyed();
    return n;
}

// A missing object or Image and an Image with no sprite give different marker strings, so a failed
// comparison shows which it was.
std::string SpriteOf(const GameObject* g) {
    const Image* image = g ? g->GetComponent<Image>() : nullptr;
    return !image ? "<no image>" : image->sprite() ? image->sprite()->name() : "<plain>";
}

TEST_F(PlaySceneThemeTest, TheDarkThemeBringsItsBackdropPicturesAndTemplateAndTheLightOneTakesThemAway) {
    Launch();
    GameObject* canvas = GameObject::Find("Canvas");
    const GameObject* menus = canvas->FindChild("background");
    const GameObject* board = canvas->FindChild("game/game_screen/background");
    const GameObject* shadow = canvas->FindChild("game/game_screen/play_area/grid_panel_shadow");
    ASSERT_TRUE(menus && board && shadow);
    // The shadow keeps a sprite in both themes and only swaps it, whereas the backgrounds have
    // none in the light one.
    auto expectLight = [&](const char* when) {
        for (const GameObject* b : {menus, board}) {
            EXPECT_EQ(SpriteOf(b), "<plain>") << when;
            EXPECT_EQ(SkiesUnder(b), 0) << when;
        }
        EXPECT_EQ(SpriteOf(shadow), "shadow") << when;
    };
    auto expectDark = [&](const char* when) {
        for (const GameObject* b : {menus, board}) {
            EXPECT_EQ(SpriteOf(b), "shade") << when;
            EXPECT_EQ(SkiesUnder(b), 1) << when << ": one copy, the earlier one replaced";
        }
        EXPECT_EQ(SpriteOf(shadow), "shadow_deep") << when;
    };
    expectLight("at the start");
    ThemeManager* themes = ThemeManager::Instance();
    themes->SetActiveTheme(1);
    Step();
    expectDark("in the dark theme");
    themes->SetActiveTheme(1);  // told again: the copy is made afresh, never doubled
    Step();
    expectDark("told twice");
    themes->SetActiveTheme(0);
    Step();
    expectLight("back in the light theme");
}

TEST_F(PlaySceneThemeTest, SnowFallsBehindTheWinterBoardNeverTakesThePointerAndStopsWithReduceMotion) {
    StartScene(false, false);
    const CategoryInfo* winter = nullptr;
    for (const CategoryInfo& c : gm->CategoryInfos())
        if (c.saveId == "winter") winter = &c;
    ASSERT_TRUE(winter);
    gm->StartLevel(*winter, 0);
    Step(60);
    GameObject* snow = GameObject::Find("Canvas")->FindChild("game/game_screen/ambient/ambient_snow");
    ASSERT_TRUE(snow);
    EXPECT_TRUE(snow->activeSelf());
    EXPECT_FALSE(GameObject::Find("Canvas")->FindChild("game/game_screen/ambient/ambient_stars")->activeSelf());
    int flakes = 0;
    for (const auto& child : snow->children()) {
        ++flakes;
        // A flake that was a raycast target could catch the press meant for a letter.
        for (Graphic* g : child->GetComponentsInChildren<Graphic>(true)) EXPECT_FALSE(g->raycastTarget());
    }
    // Also keeps the loop above from passing on an empty container.
    EXPECT_GE(flakes, 2);

    SettingsPopup& settings = OpenSettings();
    ASSERT_TRUE(settings.reduceMotionToggle);
    settings.reduceMotionToggle->SetToggle(true, true);
    Step();
    EXPECT_FALSE(snow->activeSelf());
    EXPECT_EQ(Preferences::GetInt(SettingsPopup::kReduceMotionKey), 1);
    settings.reduceMotionToggle->SetToggle(false, true);
    Step();
    // The same object is active again, so the switch pauses the snow within the running level and
    // needs no restart.
    EXPECT_TRUE(snow->activeSelf());
}

}  // namespace
}  // namespace lg
