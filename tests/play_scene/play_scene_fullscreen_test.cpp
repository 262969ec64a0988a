// The settings popup's fullscreen button: there only where the platform can switch, its label
// saying what a tap does, and following a change the player made elsewhere (Escape in a browser).
#include <memory>

#include "play_scene_fixture.h"
#include "app/menu_popups.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/ui/popup_manager.h"
#include "src/screens/settings_popup.h"

namespace lg::test {
namespace {

// Runs one scenario twice, on a platform backend that allows fullscreen and on one that does not.
// SetUp installs the backend before it starts the scene, then opens the settings popup and gives
// it half a second of frames. The test presses the popup's button and compares the backend's
// fullscreen flag with the label after a frame. Test and popup meet in that backend, so setting
// its flag directly plays a switch made outside the game.
class PlaySceneFullscreenTest : public PlaySceneFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MakeDataFolder("lg_fullscreen_");
        auto backend = std::make_unique<HeadlessApplication>();
        backend->fullscreenAllowed = GetParam();
        // Taken before the move below, which hands the backend to Application; the pointer serves
        // until TearDown installs another backend.
        app = backend.get();
        Application::SetBackend(std::move(backend));
        StartScene();
        gm->m_LoadingPanel->SetActive(false);
        PopupManager::Instance()->Show(MenuPopups::kSettingsId);
        Step(30);
        settings = GameObject::Find(MenuPopups::kSettingsId)->GetComponent<SettingsPopup>();
    }
    void TearDown() override {
        Quit();
        // The backend outlives a scene, so a new one with default settings replaces it once Quit
        // has destroyed the objects that used this one.
        Application::SetBackend(std::make_unique<HeadlessApplication>());
        RemoveDataFolder();
    }
    // Gives an empty text when the popup has no label, so a comparison fails instead of crashing.
    std::string Label() const { return settings->fullscreenText ? settings->fullscreenText->text() : ""; }

    HeadlessApplication* app = nullptr;
    SettingsPopup* settings = nullptr;
};

TEST_P(PlaySceneFullscreenTest, TheButtonIsThereWhereThePlatformCanSwitchAndItsLabelFollowsTheState) {
    ASSERT_TRUE(settings);
    if (!GetParam()) {
        EXPECT_FALSE(settings->fullscreenButton) << "no button where fullscreen is not allowed";
        return;
    }
    ASSERT_TRUE(settings->fullscreenButton);
    EXPECT_TRUE(settings->fullscreenButton->gameObject().activeInHierarchy());
    EXPECT_EQ(Label(), SettingsPopup::kEnterFullscreenLabel);
    settings->fullscreenButton->Press();
    Step();
    EXPECT_TRUE(app->fullscreen);
    EXPECT_EQ(Label(), SettingsPopup::kLeaveFullscreenLabel);
    settings->fullscreenButton->Press();
    Step();
    EXPECT_FALSE(app->fullscreen);
    EXPECT_EQ(Label(), SettingsPopup::kEnterFullscreenLabel);
    // The browser switched by itself (the player pressed F11 or Escape): the label follows.
    app->fullscreen = true;
    Step();
    EXPECT_EQ(Label(), SettingsPopup::kLeaveFullscreenLabel);
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlaySceneFullscreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "FullscreenAllowed" : "NoFullscreen");
                         });

}  // namespace
}  // namespace lg::test
