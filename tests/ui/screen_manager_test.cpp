/*
 * Builds a scene with three screens, moves between them by calls and by the back key, and checks
 * the current id, back stack, events, positions and opacity. Time passes when a test steps the
 * engine, so a check right after a call sees a transition's first frame and one six steps later
 * its end. A back press is offered to registered handlers, then to an open popup, then to the back
 * stack, and at home it quits. The safe area tests turn display margins into canvas insets, by
 * plain arithmetic and on a fake phone that is rotated. Key state, backend and screen size are
 * static, so they are restored after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/popup.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen.h"
#include "src/ui/screen_back_button.h"
#include "src/ui/safe_area_adjuster.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

// A 0.5 s swipe lasts five of these frames. Tests step six, because 0.1 has no exact binary form
// and five of them could end a hair short.
constexpr float kFrame = 0.1f;

/// Three screens (main, levels, game) that swipe in and out over 0.5 s, a screen manager, and a
/// popup manager for the back key.
class ScreenManagerTest : public ::testing::Test {
protected:
    Engine engine;
    // Constructed with the fixture, before SetUp runs, so messages logged during start-up are
    // captured too.
    LogCapture log;
    ScreenManager* manager = nullptr;
    PopupManager* popups = nullptr;
    std::vector<Screen*> screens;
    std::vector<std::pair<std::string, std::string>> switches;
    std::vector<std::string> shows;
    // Sums the show events of all three screens, start-up included, so tests compare it with a
    // value saved beforehand.
    int showTransitions = 0;

    void SetUp() override {
        // The screen list and the listeners are filled in after the manager is added but still
        // inside the builder. The manager's start-up comes later, so it finds all three screens
        // and its first showing lands in shows.
        engine.scenes().Register("s", [this](Scene& scene) {
            GameObject& canvas = scene.CreateRoot("Canvas");
            canvas.AddComponent<Canvas>();
            for (const char* id : {"main", "levels", "game"}) {
                GameObject& g = canvas.CreateChild(id);
                // Stretching each screen over the canvas gives it a real width, which is the
                // distance a swipe travels.
                g.rect().SetAnchors({0, 0}, {1, 1});
                Screen& s = g.AddComponent<Screen>();
                s.id = id;
                for (TransitionInfo* t : {&s.showTransition, &s.hideTransition}) {
                    t->animate = true;
                    t->animationType = TransitionInfo::Type::Swipe;
                    t->animationDuration = 0.5f;
                }
                s.showTransition.onTransition.AddListener([this] { ++showTransitions; });
                screens.push_back(&s);
            }
            manager = &scene.CreateRoot("screen_manager").AddComponent<ScreenManager>();
            for (Screen* s : screens) manager->screens.push_back(Ref<Screen>(s));
            popups = &scene.CreateRoot("popup_manager").AddComponent<PopupManager>();
            manager->OnSwitchingScreens.AddListener(
                [this](const std::string& from, const std::string& to) { switches.emplace_back(from, to); });
            manager->OnShowingScreen.AddListener([this](const std::string& id) { shows.push_back(id); });
        });
        engine.scenes().LoadScene("s");
        engine.Step(kFrame);
    }
    // The key state belongs to Application and outlives this fixture's engine, so it is released
    // here for the next test.
    void TearDown() override { Application::SetBackKeyDown(false); }

    // The id must be one of the three registered screens, because the lookup result is
    // dereferenced unchecked.
    Screen& S(const char* id) { return *manager->GetScreenById(id); }
    float Alpha(const char* id) { return S(id).CG().alpha(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Holds the key down for exactly one frame. Two calls in a row leave no frame with the key up
    // between them, and each is still expected to count as its own press.
    void PressBack() {
        Application::SetBackKeyDown(true);
        engine.Step(kFrame);
        Application::SetBackKeyDown(false);
    }
    // Makes all the moves within one frame, then steps once past the length of a swipe. From main,
    // Walk({"levels", "game"}) ends at rest on game with main and levels on the stack.
    void Walk(std::initializer_list<const char*> ids) {
        for (const char* id : ids) manager->Show(id);
        Step(6);
    }
    std::vector<std::string> Stack() const { return manager->backStack(); }
};

TEST_F(ScreenManagerTest, StartUpHidesEveryScreenAndShowsHomeAtOnce) {
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_EQ(Alpha("main"), 1.0f);
    EXPECT_TRUE(S("main").gameObject().activeSelf());
    // One frame after loading, main already rests at 0 although its swipe is set to 0.5 s, so the
    // first showing skips the slide.
    EXPECT_EQ(S("main").rectTransform().anchoredPosition().x, 0.0f);
    for (const char* id : {"levels", "game"}) {
        EXPECT_EQ(Alpha(id), 0.0f) << id;
        EXPECT_FALSE(S(id).CG().interactable()) << id;
        EXPECT_FALSE(S(id).CG().blocksRaycasts()) << id;
    }
    EXPECT_EQ(shows, (std::vector<std::string>{"main"}));
    // The first showing has no screen to leave: it raises the showing event, but no switch, and
    // puts nothing on the stack.
    EXPECT_TRUE(switches.empty());
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(log.Has(LogLevel::Info, "[ScreenController] Showing screen main"));
}

TEST_F(ScreenManagerTest, ShowingTheCurrentScreenDoesNothing) {
    const int transitions = showTransitions;
    manager->Show("main");
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(shows.size(), 1u);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(showTransitions, transitions);
}

// Each forward move pushes the screen being left, so the current one is not pushed by its own
// arrival. Levels is stacked once and current again at the end, which shows that a revisit does
// not shorten the stack. Back pops game and does not push levels.
TEST_F(ScreenManagerTest, ForwardMovesStackEveryIdAndBackReturnsToTheLatest) {
    Walk({"levels", "game", "levels"});
    EXPECT_EQ(Stack(), (std::vector<std::string>{"main", "levels", "game"}));
    EXPECT_EQ(switches.back(), (std::pair<std::string, std::string>{"game", "levels"}));
    manager->Back();
    EXPECT_EQ(manager->CurrentScreenId(), "game");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"main", "levels"}));
}

TEST_F(ScreenManagerTest, ASwipeSlidesByTheScreensWidthAndAHiddenScreenTakesNoTouches) {
    const float w = S("levels").rectTransform().rect().width;
    // With a width of 0 the positions w, 0 and -w would be equal and the checks below would prove
    // nothing.
    ASSERT_GT(w, 0);
    manager->Show("levels");
    // The first frame is applied at once: the new screen starts a width to the right.
    EXPECT_FLOAT_EQ(S("levels").rectTransform().anchoredPosition().x, w);
    EXPECT_FLOAT_EQ(S("main").rectTransform().anchoredPosition().x, 0);
    EXPECT_TRUE(S("main").CG().interactable());  // interactive until its slide ends
    Step(6);
    EXPECT_FLOAT_EQ(S("levels").rectTransform().anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(S("main").rectTransform().anchoredPosition().x, -w);
    EXPECT_EQ(Alpha("main"), 0.0f);
    EXPECT_FALSE(S("main").CG().interactable());
    EXPECT_FALSE(S("main").CG().blocksRaycasts());

    manager->Back();  // a back move comes in from the left
    // Main still stands where its hide left it, so the return starts from -w without a jump.
    EXPECT_FLOAT_EQ(S("main").rectTransform().anchoredPosition().x, -w);
    Step();
    EXPECT_LT(S("levels").rectTransform().anchoredPosition().x, w);
    EXPECT_GT(S("levels").rectTransform().anchoredPosition().x, 0);
    Step(6);
    EXPECT_FLOAT_EQ(S("levels").rectTransform().anchoredPosition().x, w);
    EXPECT_FLOAT_EQ(S("main").rectTransform().anchoredPosition().x, 0);
}

TEST_F(ScreenManagerTest, HomeIsABackMoveThatEmptiesTheStack) {
    Walk({"levels", "game"});
    manager->Home();
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(Stack().empty());
    // Read before any step: the first frame of the slide has been applied, and a negative x means
    // the screen enters from the left.
    EXPECT_LT(S("main").rectTransform().anchoredPosition().x, 0);  // from the left
    const std::size_t count = switches.size();
    manager->Home();  // already home
    EXPECT_EQ(switches.size(), count);
}

// From game the stack is main, levels. Going back to main drops both entries. An id that is not on
// the stack ends in the same place, home with an empty stack, instead of leaving the player where
// they were.
TEST_F(ScreenManagerTest, BackToUnwindsToTheIdOrGoesHome) {
    Walk({"levels", "game"});
    manager->BackTo("main");
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(Stack().empty());

    Walk({"levels", "game"});
    manager->BackTo("rankscreen");
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(Stack().empty());
}

// A failed Show logs two errors, one from the transition controller and one from the screen
// controller, and raises no switch. Back on an empty stack is a milder case: a warning, with the
// screen kept.
TEST_F(ScreenManagerTest, AnUnknownIdChangesNothingAndAnEmptyStackOnlyWarns) {
    manager->Show("nowhere");
    EXPECT_TRUE(log.Has(LogLevel::Error, "[ScreenTransitionController] No Screen exists with the id nowhere"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[ScreenController] Could not find screen with the given screenId: nowhere"));
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(switches.empty());
    manager->Back();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[ScreenController] There is no screen on the back stack to go back to."));
    EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(ScreenManagerTest, AnImmediateHideOfAnAnimatedScreenIsDoneInTheSameFrame) {
    Walk({"levels"});
    // No step follows, so both halves must be complete when Show returns: levels is transparent
    // and lets touches through, and game stands at 0 instead of a width to the right.
    manager->Show("game", false, true);
    EXPECT_EQ(Alpha("levels"), 0.0f);
    EXPECT_FALSE(S("levels").CG().blocksRaycasts());
    EXPECT_FLOAT_EQ(S("game").rectTransform().anchoredPosition().x, 0);
}

TEST_F(ScreenManagerTest, AFadeRunsFromFixedValuesAndRaisesItsEventAtTheStart) {
    Screen& levels = S("levels");
    levels.showTransition.animationType = TransitionInfo::Type::Fade;
    // An opacity that is neither end of the fade. The 0 read right after Show proves that the fade
    // starts from its own fixed value and not from what the group held.
    levels.CG().SetAlpha(0.7f);
    const int before = showTransitions;
    manager->Show("levels");
    EXPECT_EQ(showTransitions, before + 1);
    EXPECT_EQ(Alpha("levels"), 0.0f);
    Step(2);
    EXPECT_GT(Alpha("levels"), 0.0f);
    EXPECT_LT(Alpha("levels"), 1.0f);
    Step(5);
    EXPECT_EQ(Alpha("levels"), 1.0f);
}

// The walk leaves main and levels under game, so two presses unwind the stack and the third finds
// main current with nothing to go back to.
TEST_F(ScreenManagerTest, TheBackKeyGoesBackAndQuitsOnlyAtHome) {
    Walk({"levels", "game"});
    PressBack();
    EXPECT_EQ(manager->CurrentScreenId(), "levels");
    EXPECT_FALSE(engine.quitRequested());
    PressBack();
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_FALSE(engine.quitRequested());
    PressBack();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ScreenManagerTest, TheBackKeyClosesAPopupFirstAndNeverNavigatesWhileOneIsOpen) {
    GameObject& g = GameObject::Find("Canvas")->CreateChild("popup");
    Popup& popup = g.AddComponent<Popup>();
    popups->Register("note", popup);
    Walk({"levels"});
    bool closedCancelled = false;
    popups->Show("note", [&](bool cancelled, const PopupData&) { closedCancelled = cancelled; });
    // The popup uses up this press and reports itself cancelled, so levels stays current.
    PressBack();
    EXPECT_TRUE(closedCancelled);
    EXPECT_EQ(manager->CurrentScreenId(), "levels");

    Step(5);
    // A popup that refuses the back key still swallows it: the press neither closes the popup nor
    // reaches the screens. Navigation resumes after the popup has been hidden by code.
    popup.canAndroidBackClosePopup = false;
    popups->Show("note");
    PressBack();
    EXPECT_EQ(popup.state(), Popup::State::Showing);
    EXPECT_EQ(manager->CurrentScreenId(), "levels");
    Step(5);
    popup.Hide(true);
    Step(5);
    PressBack();
    EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(ScreenManagerTest, APanelOverThePopupsTakesTheBackKeyFirstAndPassesItOnWhenItIsNotUp) {
    GameObject& g = GameObject::Find("Canvas")->CreateChild("popup");
    Popup& popup = g.AddComponent<Popup>();
    popups->Register("note", popup);
    bool panelUp = true;
    int taken = 0;
    // Handlers run before the popup manager gets the key. Returning true ends the press there, and
    // false passes it on. The lambda captures panelUp by reference, so changing the flag later
    // changes its answer without registering again.
    manager->backKeyHandlers.push_back(nullptr);  // an empty slot is skipped
    manager->backKeyHandlers.push_back([&] {
        if (!panelUp) return false;
        ++taken;
        return true;
    });
    popups->Show("note");
    PressBack();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(popups->IsOpen("note")) << "the popup under the panel keeps its showing";
    EXPECT_FALSE(engine.quitRequested());

    panelUp = false;
    PressBack();
    EXPECT_FALSE(popups->IsOpen("note"));
    Step(5);
    PressBack();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(engine.quitRequested()) << "with the panel down, back at home quits as ever";
}

TEST_F(ScreenManagerTest, TheBackButtonFadesInLeavingHomeAndOutReturning) {
    GameObject& g = GameObject::Find("Canvas")->CreateChild("back_button");
    ScreenBackButton& button = g.AddComponent<ScreenBackButton>();
    // Gives the new button a frame at home before the first switch, so the later fade has a
    // settled starting point of 0.
    Step();
    EXPECT_EQ(button.CG().alpha(), 0.0f);
    manager->Show("levels");
    EXPECT_EQ(button.CG().alpha(), 0.0f);  // first frame applied at once
    Step(6);
    EXPECT_EQ(button.CG().alpha(), 1.0f);
    manager->Show("game");  // neither end is home: no fade
    Step(6);
    EXPECT_EQ(button.CG().alpha(), 1.0f);
    manager->Home();
    Step(6);
    EXPECT_EQ(button.CG().alpha(), 0.0f);
}

// The bottom inset is y / scale and the top one is (1920 - y - height) / scale, neither below 0.
// For y 100 and height 1700 the margins are 100 and 120 pixels, which become 200 and 240 units at
// scale 0.5.
TEST(SafeAreaAdjusterTest, TheLowerMarginInsetsTheBottomAndTheUpperOneTheTop) {
    const struct {
        Rect safeArea;  // y from the display's bottom
        float scale;
        Vec2 insets;    // (bottom, top) in canvas units
    } cases[] = {
        {Rect(0, 0, 1080, 1920), 1, {0, 0}},           // no notch
        {Rect(0, 100, 1080, 1700), 1, {100, 120}},     // a home bar below, a notch above
        {Rect(0, 100, 1080, 1700), 0.5f, {200, 240}},  // a canvas drawn at half size
        {Rect(0, -5, 1080, 1930), 1, {0, 0}},          // a safe area past the display is no margin
    };
    for (const auto& c : cases) {
        const Vec2 got = SafeAreaAdjuster::Insets(c.safeArea, 1920, c.scale);
        EXPECT_FLOAT_EQ(got.x, c.insets.x) << c.safeArea.y << " " << c.scale;
        EXPECT_FLOAT_EQ(got.y, c.insets.y) << c.safeArea.y << " " << c.scale;
    }
}

// A phone turned on its side moves its notch from the top to a side: the screen follows the new
// safe area as soon as the window changes size, its sides inset by the larger side margin.
class TurningPhone : public HeadlessApplication {
public:
    // Returns whatever the test stored last, so assigning safe and size is enough to turn the
    // phone.
    Rect safeArea() const override { return safe; }
    Rect safe;
};

TEST(SafeAreaAdjusterTest, ATurnedPhoneMovesTheInsetsFromTopAndBottomToTheSides) {
    auto backend = std::make_unique<TurningPhone>();
    // Taken before ownership moves to Application, so the test can keep changing the phone. The
    // pointer must not be used once the backend is replaced at the end.
    TurningPhone* phone = backend.get();
    phone->size = {1170, 2532};
    phone->safe = Rect(0, 102, 1170, 2532 - 141 - 102);  // a notch of 141 px above, a home bar of 102 below
    Application::SetBackend(std::move(backend));
    Canvas::SetScreenSize(phone->size);
    {
        // The inner scope destroys the engine and its adjuster while the phone is still the
        // backend.
        Engine engine;
        GameObject& root = engine.CreateObject("canvas");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.SetLandscapeReferenceResolution({2100, 1080});
        GameObject& screen = root.CreateChild("screen");
        screen.rect().SetAnchors({0, 0}, {1, 1});
        SafeAreaAdjuster& adjuster = screen.AddComponent<SafeAreaAdjuster>();
        engine.Step(1.0f / 60);
        RectTransform& r = adjuster.RectT();
        float scale = canvas.scaleFactor();
        // An inset from the top is a negative offsetMax and one from the bottom a positive
        // offsetMin. Pixels are divided by the canvas scale to get canvas units.
        EXPECT_FLOAT_EQ(r.offsetMax().y, -141 / scale);
        EXPECT_FLOAT_EQ(r.offsetMin().y, 102 / scale);
        EXPECT_FLOAT_EQ(r.sizeDelta().x, 0);

        phone->size = {2532, 1170};
        // The safe area is 2250 wide, leaving 141 on each side, and reaches 63 + 1107 = 1170, the
        // full height, so the top inset must fall back to 0.
        phone->safe = Rect(141, 63, 2532 - 2 * 141, 1170 - 63);
        Canvas::SetScreenSize(phone->size);
        engine.Step(1.0f / 60);
        // Read again because the canvas scale can change with the new size.
        scale = canvas.scaleFactor();
        EXPECT_FLOAT_EQ(r.offsetMax().y, 0);
        EXPECT_FLOAT_EQ(r.offsetMin().y, 63 / scale);
        EXPECT_FLOAT_EQ(r.sizeDelta().x, -2 * 141 / scale);
        EXPECT_FLOAT_EQ(r.anchoredPosition().x, 0) << "equal sides: a swipe still comes to rest in the middle";
    }
    // Both settings are static and would leak into later tests. The checks above are all EXPECT,
    // which carries on after a failure; an ASSERT would return before this point.
    Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution);
    Application::SetBackend(std::make_unique<HeadlessApplication>());
}

// One inset serves both sides, the larger of x and 2532 - x - width, never below 0, divided by the
// scale. With x 0 and width 2391 the right margin is 141, or 282 at scale 0.5.
TEST(SafeAreaAdjusterTest, TheSideInsetIsTheLargerSideMargin) {
    const struct {
        Rect safeArea;
        float scale;
        float inset;
    } cases[] = {
        {Rect(0, 0, 2532, 1170), 1, 0},       // no notch
        {Rect(141, 0, 2250, 1170), 1, 141},   // a notch on each side
        {Rect(141, 0, 2391, 1170), 1, 141},   // only the left one reported
        {Rect(0, 0, 2391, 1170), 0.5f, 282},  // only the right one, at half size
        {Rect(-5, 0, 2600, 1170), 1, 0},      // a safe area past the display is no margin
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SafeAreaAdjuster::SideInset(c.safeArea, 2532, c.scale), c.inset) << c.safeArea.x;
}

}  // namespace
}  // namespace lg
