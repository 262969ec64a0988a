/*
 * Tests how a manager registers, shows, stacks and closes popups. The fixture loads a scene with
 * two plain popups and one with typed input and output, and the tests drive them through the
 * manager and step the engine in fixed frames. State changes and close callbacks happen inside the
 * Show or Hide call, while fades and zooms need frames to advance. Callbacks made by Recorder land
 * in one shared list, so a test can check who was told, in what order and whether the close
 * counted as cancelled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/popup.h"
#include "src/ui/popup_manager.h"
#include "src/ui/ui_animation.h"

namespace lg {
namespace {

// Three of these frames, 0.3 seconds, are enough for a plain popup's default fade in or out, which
// is why many tests step by 3.
constexpr float kFrame = 0.1f;

/// A popup with a payload: it takes a number and gives back its double.
struct DoublerPopupData {
    // The typed Show finds its popup by this id, so it must match the id registered in SetUp.
    static constexpr const char* kId = "doubler";
    struct In {
        int value = 0;
    };
    struct Out {
        int doubled = 0;
    };
};

class DoublerPopup : public PopupOf<DoublerPopupData> {
public:
    // Stays -1 until the popup is shown with an input, so a missing OnShowingIn call is visible.
    int shownWith = -1;
    // Closes as not cancelled and computes the output from the stored input: shown with 21, it
    // hands back 42.
    void Answer() { HideWith(false, Out{shownWith * 2}); }

protected:
    void OnShowingIn(const In& in) override { shownWith = in.value; }
};

/// The plain popup "first" read through a payload: its buttons give their action name.
struct FirstData {
    static constexpr const char* kId = "first";
    struct In {};
    using Out = PopupAction;
};

class PopupManagerTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    PopupManager* popups = nullptr;
    Popup* first = nullptr;
    Popup* second = nullptr;
    DoublerPopup* doubler = nullptr;
    struct Call {
        std::string who;
        bool cancelled;
        std::string action;
    };
    std::vector<Call> calls;

    void SetUp() override {
        // The lambda runs when the scene loads, so the popup pointers are null until LoadScene
        // below.
        engine.scenes().Register("s", [this](Scene& scene) {
            GameObject& canvas = scene.CreateRoot("Canvas");
            canvas.AddComponent<Canvas>();
            // The manager has to exist before the first Make, which writes into its popupInfos.
            popups = &scene.CreateRoot("popup_manager").AddComponent<PopupManager>();
            first = &Make(canvas, "first");
            second = &Make(canvas, "second");
            GameObject& d = canvas.CreateChild("doubler");
            doubler = &d.AddComponent<DoublerPopup>();
            popups->popupInfos.push_back({"doubler", Ref<Popup>(doubler)});
        });
        engine.scenes().LoadScene("s");
        engine.Step(kFrame);
    }
    Popup& Make(GameObject& canvas, const char* id) {
        GameObject& g = canvas.CreateChild(id);
        GameObject& panel = g.CreateChild("panel");
        Popup& p = g.AddComponent<Popup>();
        // The zoom scales this child panel, not the popup's own object, so the tests read the
        // scale from the panel.
        p.animContainer = &panel.rect();
        popups->popupInfos.push_back({id, Ref<Popup>(&p)});
        return p;
    }
    PopupClosed Recorder(std::string who) {
        // The name is captured by value because the callback runs long after Recorder has
        // returned.
        return [this, who](bool cancelled, const PopupData& out) {
            // A plain popup's output is its action name; read through its payload.
            (void)out;
            calls.push_back({who, cancelled, ""});
        };
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

TEST_F(PopupManagerTest, EveryRegisteredPopupStartsHidden) {
    // The cast gives the list one element type; without it the braces would mix Popup* and
    // DoublerPopup*.
    for (Popup* p : {first, second, static_cast<Popup*>(doubler)}) {
        EXPECT_EQ(p->state(), Popup::State::Hidden);
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(p->CG().alpha(), 0.0f);
    }
    EXPECT_EQ(popups->GetPopupById("second"), second);
    // Ids are case sensitive, and a miss gives null.
    EXPECT_EQ(popups->GetPopupById("Second"), nullptr);
}

TEST_F(PopupManagerTest, AFadeInEndsShownAndTheCallbackRunsOnceBeforeTheFadeOut) {
    popups->Show("first", Recorder("first"));
    EXPECT_EQ(first->state(), Popup::State::Showing);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->CG().alpha(), 0.0f);
    Step(3);
    EXPECT_EQ(first->state(), Popup::State::Shown);
    EXPECT_EQ(first->CG().alpha(), 1.0f);

    first->Hide(true);
    // No frame has run since Hide, so the callback came from inside that call, and the popup has
    // already left the active list although it is still fading.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].cancelled);
    EXPECT_EQ(first->state(), Popup::State::Hidding);
    EXPECT_TRUE(popups->activePopups().empty());
    first->Hide(false);  // already hiding: ignored, nobody called again
    EXPECT_EQ(calls.size(), 1u);
    Step(3);
    EXPECT_EQ(first->state(), Popup::State::Hidden);
    EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(PopupManagerTest, ShowingAnOpenPopupAgainIsIgnoredAndItsCallbackNeverRuns) {
    popups->Show("first", Recorder("one"));
    popups->Show("first", Recorder("two"));
    EXPECT_EQ(popups->activePopups().size(), 1u);
    first->Hide(false);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].who, "one");
    // While it fades out it cannot be shown either.
    popups->Show("first", Recorder("three"));
    // Hide took the popup off the active list, and the refused Show must not put it back.
    EXPECT_TRUE(popups->activePopups().empty());
    Step(3);
    popups->Show("first", Recorder("four"));
    EXPECT_EQ(popups->activePopups().size(), 1u);
}

TEST_F(PopupManagerTest, TheBackKeyClosesTheTopPopupThenTheOneBelow) {
    popups->Show("first", Recorder("first"));
    popups->Show("second", Recorder("second"));
    EXPECT_TRUE(popups->CloseActivePopup());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].who, "second");
    EXPECT_TRUE(calls[0].cancelled);
    EXPECT_TRUE(popups->CloseActivePopup());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].who, "first");
    // With no popup open the result is false, which tells the caller that the key was not taken.
    EXPECT_FALSE(popups->CloseActivePopup());
}

TEST_F(PopupManagerTest, APopupThatRefusesTheBackKeyStaysButStillTakesTheKey) {
    first->canAndroidBackClosePopup = false;
    popups->Show("first", Recorder("first"));
    // True means that the key was used up, not that something closed.
    EXPECT_TRUE(popups->CloseActivePopup());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(popups->TopPopup(), first);
}

TEST_F(PopupManagerTest, HidingDuringAZoomStopsTheScaleWhereItIsAndFadesFromOne) {
    second->animType = Popup::AnimType::Zoom;
    second->animDuration = 1.0f;
    second->animCurve = AnimationCurve::Linear(0, 0, 1, 1);
    popups->Show("second");
    RectTransform& panel = *second->animContainer;
    EXPECT_EQ(panel.localScale().x, 0.0f);
    Step(3);
    const float scale = panel.localScale().x;
    // A linear curve over 1 second puts the scale near 0.3 after three frames of 0.1; the bounds
    // leave some room on both sides.
    EXPECT_GT(scale, 0.2f);
    EXPECT_LT(scale, 0.5f);
    second->Hide(true);
    EXPECT_EQ(second->CG().alpha(), 1.0f);  // the fade out starts from 1
    Step(3);
    // Had the zoom kept running, the scale would be near 0.6 by now.
    EXPECT_FLOAT_EQ(panel.localScale().x, scale);
    EXPECT_FLOAT_EQ(panel.localScale().y, scale);
    EXPECT_LT(second->CG().alpha(), 1.0f);
    // Thirteen frames since Hide make 1.3 seconds, which is longer than the 1 second animDuration.
    Step(10);
    EXPECT_EQ(second->state(), Popup::State::Hidden);
}

TEST_F(PopupManagerTest, HideWithActionClosesNotCancelledWithTheActionName) {
    std::string action;
    // Starts as true so that the false expected below can only come from the callback.
    bool cancelled = true;
    popups->Show("first", [&](bool c, const PopupData&) { cancelled = c; });
    first->HideWithAction("next");
    EXPECT_FALSE(cancelled);

    // The fade out has to finish first, because a popup that is still hiding cannot be shown.
    Step(5);
    // The same popup is shown through FirstData, whose Out is PopupAction, so the callback
    // receives the action name as a typed pointer.
    popups->Show<FirstData>({}, [&](bool c, const PopupAction* out) {
        cancelled = c;
        action = out ? out->action : "none";
    });
    first->HideWithAction("home");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(action, "home");
}

TEST_F(PopupManagerTest, ATypedPopupReadsItsInputAndHandsBackItsOutput) {
    int got = 0;
    popups->Show<DoublerPopupData>({21}, [&](bool cancelled, const DoublerPopupData::Out* out) {
        EXPECT_FALSE(cancelled);
        got = out ? out->doubled : -1;
    });
    // The input arrives during Show, before a frame has run.
    EXPECT_EQ(doubler->shownWith, 21);
    ASSERT_NE(doubler->InputAs<DoublerPopupData>(), nullptr);
    doubler->Answer();
    EXPECT_EQ(got, 42);

    // Closed without output (the back key): the callback gets none.
    Step(5);
    popups->Show<DoublerPopupData>({1}, [&](bool cancelled, const DoublerPopupData::Out* out) {
        EXPECT_TRUE(cancelled);
        // A null output becomes -1. The variable still holds 42 from the first round, so -1 proves
        // that this callback ran.
        got = out ? out->doubled : -1;
    });
    popups->CloseActivePopup();
    EXPECT_EQ(got, -1);
}

TEST_F(PopupManagerTest, AnUnknownIdIsLoggedAndNobodyIsCalled) {
    popups->Show("nowhere", Recorder("x"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[PopupController] Popup with id nowhere does not exist"));
    EXPECT_TRUE(popups->activePopups().empty());
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace lg
