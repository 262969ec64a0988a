// Tab focus over the buttons, headless through the engine's input feed: Tab and Shift+Tab walk the
// home screen's and the top bar's buttons in reading order and round, Return presses the focused
// one, and an open popup keeps the focus among its own buttons.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/menu_popups.h"
#include "app/play_scene.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "src/game/game_manager.h"
#include "src/screens/category_list_item.h"
#include "src/ui/keyboard_focus.h"
#include "src/ui/popup.h"
#include "src/ui/popup_manager.h"
#include "src/screens/settings_popup.h"

namespace lg {
namespace {

// The tests run the real play scene without a window, send it one key per frame and compare what
// KeyboardFocus reports as focused with the buttons it lists as candidates. SetUp installs the
// headless HTTP backend and a local base URL before the scene starts, then runs 60 frames before
// it looks up the focus object. That pointer belongs to the scene, so it is good only until Quit.
// TearDown quits first, then puts back the HTTP settings, which are shared by the whole process,
// and removes the data folder last.
class KeyboardFocusTest : public test::PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_focus_");
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
        StartScene(false, false);
        Step(60);
        focus = engine->FindObjectOfType<KeyboardFocus>(true);
        ASSERT_NE(focus, nullptr);
    }
    void TearDown() override {
        Quit();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }
    // Runs one frame after the key goes in, so a check that follows sees the scene after that
    // frame.
    void Key(UIKey k) {
        EventSystem::Get().KeyDown(k);
        Step();
    }
    KeyboardFocus* focus = nullptr;
};

TEST_F(KeyboardFocusTest, TabWalksTheButtonsRoundAndReturnPressesTheFocusedOne) {
    const auto buttons = focus->Candidates();
    // With three buttons the first, the second and the last are all different, so a wrap to the
    // last cannot be mistaken for a plain step to the second.
    ASSERT_GE(buttons.size(), 3u);
    for (const Button* b : buttons) EXPECT_NE(b->gameObject().name(), "back_button") << "the top bar's back button is hidden at home";
    Key(UIKey::Tab);
    EXPECT_EQ(focus->Focused(), buttons[0]);
    ASSERT_NE(buttons[0]->gameObject().FindChild("keyboard_focus"), nullptr) << "the focus is drawn";
    Key(UIKey::Tab);
    EXPECT_EQ(focus->Focused(), buttons[1]);
    // From buttons[1] the first Shift+Tab returns to buttons[0] and the second passes the start
    // and lands on the last.
    Key(UIKey::BackTab);
    Key(UIKey::BackTab);
    EXPECT_EQ(focus->Focused(), buttons.back()) << "Shift+Tab goes round to the last";

    // Tab on to the settings button and press it.
    const Button* settingsButton = nullptr;
    for (const Button* b : buttons)
        if (b->gameObject().name() == "settings_button") settingsButton = b;
    ASSERT_NE(settingsButton, nullptr);
    // One full round is the limit: the focus stands on the last button, so the first Tab wraps to
    // buttons[0], and any button of the list is reached within buttons.size() presses.
    for (std::size_t i = 0; i < buttons.size() && focus->Focused() != settingsButton; ++i) Key(UIKey::Tab);
    ASSERT_EQ(focus->Focused(), settingsButton);
    Key(UIKey::Return);
    Step(30);
    Popup* top = PopupManager::Instance()->TopPopup();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->popupId, MenuPopups::kSettingsId);

    // In the popup only its own buttons take the focus.
    EXPECT_EQ(focus->Focused(), nullptr);
    // An empty candidate list would pass this loop unnoticed; the walk to the close button further
    // down shows that the popup does have a button to focus.
    for (const Button* b : focus->Candidates()) {
        bool inside = false;
        // The climb starts at the button itself and goes up to the root, so the popup counts at
        // any depth above it.
        for (const GameObject* g = &b->gameObject(); g; g = g->parent()) inside |= g == &top->gameObject();
        EXPECT_TRUE(inside) << b->gameObject().name();
    }
    const SettingsPopup* settings = engine->FindObjectOfType<SettingsPopup>(true);
    ASSERT_TRUE(settings && settings->closeButton);
    // The cap of 20 presses turns a close button that Tab cannot reach into a failed check instead
    // of an endless loop.
    for (int i = 0; i < 20 && focus->Focused() != settings->closeButton.get(); ++i) Key(UIKey::Tab);
    ASSERT_EQ(focus->Focused(), settings->closeButton.get());
    Key(UIKey::Return);
    Step(30);
    EXPECT_EQ(PopupManager::Instance()->TopPopup(), nullptr);
}

TEST_F(KeyboardFocusTest, AnotherKeyDropsTheFocus) {
    // A focus has to exist first, or the null check after Down would prove nothing.
    Key(UIKey::Tab);
    ASSERT_NE(focus->Focused(), nullptr);
    Key(UIKey::Down);
    EXPECT_EQ(focus->Focused(), nullptr);
}

// The home screen's list makes rows only for what it shows: Tab reaches the rows below by
// scrolling each focused row wholly into view with a part of the next.
TEST_F(KeyboardFocusTest, TabWalksTheWholeListScrollingEachRowIntoView) {
    // Finds the nearest scroll list above a button, or null for a button that stands outside any
    // list.
    auto listOf = [](const Button& b) -> ScrollRect* {
        for (GameObject* up = b.gameObject().parent(); up; up = up->parent())
            if (ScrollRect* list = up->GetComponent<ScrollRect>()) return list;
        return nullptr;
    };
    // Gives an empty string for a button that is not a category row, which keeps such buttons out
    // of the set of seen names.
    auto nameOf = [](const Button& b) {
        const CategoryListItem* item = b.GetComponent<CategoryListItem>();
        return item && item->nameText ? item->nameText->text() : std::string();
    };
    const std::vector<CategoryInfo>& categories = GameManager::Instance()->categoryInfos;
    ASSERT_GT(categories.size(), 8u);
    const std::string first = categories.front().displayName, last = categories.back().displayName;
    std::set<std::string> seen;
    // Rows are told apart by name, not by pointer, because rows exist only for what the list
    // shows. A failed ASSERT in here leaves just this lambda, so the second walk still runs after
    // a failed first one.
    auto walk = [&](UIKey key, const std::string& until) {
        // The limit grows with the list and leaves room for buttons outside it: 10 categories
        // allow 4 * 10 + 40 = 80 presses.
        for (std::size_t i = 0; i < 4 * categories.size() + 40; ++i) {
            Key(key);
            const Button* b = focus->Focused();
            ASSERT_NE(b, nullptr);
            ScrollRect* list = listOf(*b);
            if (!list) continue;
            const Rect view = RectTransformUtility::ScreenRect(list->viewRect());
            const Rect row = RectTransformUtility::ScreenRect(b->gameObject().rect());
            // Both edges are compared in screen space, with 0.01 of slack for float rounding after
            // scrolling.
            ASSERT_GE(row.yMin(), view.yMin() - 0.01f) << b->gameObject().name() << " " << nameOf(*b);
            ASSERT_LE(row.yMax(), view.yMax() + 0.01f) << b->gameObject().name() << " " << nameOf(*b);
            if (!nameOf(*b).empty()) seen.insert(nameOf(*b));
            if (nameOf(*b) == until) return;
        }
        FAIL() << "Tab never reached " << until;
    };
    walk(UIKey::Tab, last);
    // The set counts a name once however often its row is focused, so the sizes match only if no
    // category was skipped and no two share a display name.
    EXPECT_EQ(seen.size(), categories.size()) << "every category on the way";
    // Starts from the last row, where the first walk ended, so the list has to scroll back up the
    // whole way.
    walk(UIKey::BackTab, first);
}

}  // namespace
}  // namespace lg
