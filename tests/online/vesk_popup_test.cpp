// The message popup: its own copy of the popup scene per message, the button its title picks, a
// close that removes only the pressed copy, and the loading mark's step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_settings.h"
#include "app/vesk_popup_scene.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/common/common_mgr.h"
#include "src/online/vesk_popup_mgr.h"
#include "case_names.h"

namespace lg::test {
namespace {

// Exists to run the popup routines. It sits in the base scene, so closing a popup does not take it
// away.
class PopupOwner : public Component {};

// Registers the popup scene beside a small base scene and loads only the base. Each message then
// adds a popup scene on top, and the tests find the copies through Popups and ManagerOf.
class VeskPopupTest : public ::testing::Test {
protected:
    VeskPopupTest() {
        VeskPopupScene::Register(engine.scenes(), MenuSettings{});
        engine.scenes().Register("base", [](Scene& s) { s.CreateRoot("base_object").AddComponent<PopupOwner>(); });
        engine.scenes().LoadScene("base");
        owner = GameObject::Find("base_object")->GetComponent<PopupOwner>();
        engine.Step(kDt);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // The copies come in the order of LoadedScenes, which the tests use as the order of the
    // messages. Fetch the list again after a step that may close a popup, since the pointers to
    // removed scenes are no longer valid.
    std::vector<Scene*> Popups() {
        std::vector<Scene*> out;
        for (Scene* s : engine.scenes().LoadedScenes())
            if (s->name() == VeskPopupMgr::kSceneName) out.push_back(s);
        return out;
    }
    // Null when the scene has no root of that name. The root is found even while inactive, which
    // matters because a popup showing a message has its manager object switched off.
    static VeskPopupMgr* ManagerOf(Scene* s) {
        GameObject* g = s->FindRoot(VeskPopupMgr::kManagerObjectName);
        return g ? g->GetComponent<VeskPopupMgr>() : nullptr;
    }
    // An empty reference counts as not shown, and so does a button that is active itself but sits
    // under a hidden parent.
    static bool Shown(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }

    static constexpr float kDt = 1.0f / 60.0f;
    Engine engine;
    PopupOwner* owner = nullptr;
};

struct TitleCase {
    const char* title;
    bool quits;
};

class VeskPopupTitleTest : public VeskPopupTest, public ::testing::WithParamInterface<TitleCase> {};

// The message and its text are the same in every case; only the centre button differs. With
// "ERROR" the press asks the engine to quit and the popup stays loaded, so one copy is left. With
// any other title here the press removes the copy and nothing quits.
TEST_P(VeskPopupTitleTest, TheTitleOnlyPicksTheButton) {
    owner->StartRoutine(CommonMgr::ShowVeskPopup("Some text", GetParam().title));
    EXPECT_TRUE(Popups().empty()) << "nothing shows while the scene loads";
    Steps(2);
    ASSERT_EQ(Popups().size(), 1u);
    VeskPopupMgr* popup = ManagerOf(Popups()[0]);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "a copy showing a message is taken";
    EXPECT_EQ(popup->m_ContentsText->text(), "Some text");
    EXPECT_TRUE(popup->m_ContentsText->gameObject().activeInHierarchy());
    EXPECT_EQ(Shown(popup->m_btnCenterError), GetParam().quits);
    EXPECT_EQ(Shown(popup->m_btnCenterOk), !GetParam().quits);
    EXPECT_FALSE(Shown(popup->m_btnOk));
    EXPECT_FALSE(Shown(popup->m_btnCancel));

    (GetParam().quits ? popup->m_btnCenterError : popup->m_btnCenterOk)->Press();
    Steps(1);
    EXPECT_EQ(engine.quitRequested(), GetParam().quits);
    EXPECT_EQ(Popups().size(), GetParam().quits ? 1u : 0u);
    EXPECT_TRUE(GameObject::Find("base_object")) << "the scene beneath stays as it was";
}

// The title is compared exactly: lower case or a trailing space is enough to get the ordinary OK
// button.
INSTANTIATE_TEST_SUITE_P(Titles, VeskPopupTitleTest,
                         ::testing::Values(TitleCase{"ERROR", true}, TitleCase{"error", false},
                                           TitleCase{"NOTICE", false}, TitleCase{"", false},
                                           TitleCase{"ERROR ", false}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                             // GoogleTest needs a unique, non-empty name for each case. The empty
                             // title is handled first because back() must not be called on an
                             // empty string.
                             const std::string title = info.param.title;
                             // "ERROR " is its own case: the trailing space is what the case is about.
                             return title.empty() ? std::string("Empty") : case_names::FromText(title) + (title.back() == ' ' ? "Space" : "");
                         });

// Both routines start before any step, so the second load is requested while the first is still
// pending. Neither text may end up in the other's copy.
TEST_F(VeskPopupTest, TwoMessagesInOneFrameLoadTwoCopiesEachWithItsOwnText) {
    owner->StartRoutine(CommonMgr::ShowVeskPopup("first", "NOTICE"));
    owner->StartRoutine(CommonMgr::ShowVeskPopup("second", "ERROR"));
    Steps(2);
    const std::vector<Scene*> popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    VeskPopupMgr* first = ManagerOf(popups[0]);
    VeskPopupMgr* second = ManagerOf(popups[1]);
    EXPECT_EQ(first->m_ContentsText->text(), "first");
    EXPECT_EQ(second->m_ContentsText->text(), "second");
    EXPECT_TRUE(Shown(first->m_btnCenterOk));
    EXPECT_TRUE(Shown(second->m_btnCenterError));

    // The close button removes the copy it belongs to, not the first of the name.
    Ref<VeskPopupMgr> firstRef(first);
    owner->StartRoutine(CommonMgr::ShowVeskPopup("third", "NOTICE"));
    Steps(2);
    ASSERT_EQ(Popups().size(), 3u);
    VeskPopupMgr* third = ManagerOf(Popups()[2]);
    EXPECT_EQ(third->m_ContentsText->text(), "third");
    // The newest of three copies is closed. The first and second must remain in their order, so
    // index 1 is still "second".
    third->m_btnCenterOk->Press();
    Steps(1);
    ASSERT_EQ(Popups().size(), 2u);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(ManagerOf(Popups()[1])->m_ContentsText->text(), "second");
}

// ClickButton acts on the object it is handed. An unrelated object and the OK button both leave
// the popup open here, and only then does Cancel close it.
TEST_F(VeskPopupTest, ButtonsOtherThanTheCentreOnesCloseOrDoNothingOffAndroid) {
    owner->StartRoutine(CommonMgr::ShowVeskPopup("text", "NOTICE"));
    Steps(2);
    VeskPopupMgr* popup = ManagerOf(Popups()[0]);
    GameObject& other = engine.CreateObject("Button Elsewhere");
    popup->ClickButton(other);
    popup->ClickButton(popup->m_btnOk->gameObject());
    Steps(1);
    EXPECT_EQ(Popups().size(), 1u) << "\"Button Ok\" only acts on Android";
    popup->ClickButton(popup->m_btnCancel->gameObject());
    Steps(1);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(VeskPopupTest, ASceneWithoutTheManagerObjectShowsNothing) {
    // Registering the name again replaces the fixture's popup scene with one that has no manager
    // object, so the load succeeds but there is nothing to hand the message to.
    engine.scenes().Register(VeskPopupMgr::kSceneName, [](Scene& s) { s.CreateRoot("something else"); });
    LogCapture log;
    owner->StartRoutine(CommonMgr::ShowVeskPopup("lost", "NOTICE"));
    Steps(3);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[CommonMgr] No message popup to show: lost"));
}

// Two calls turn the mark from rest to 20. Closing hides the panel without resetting the angle, so
// the mark would go on from there.
TEST_F(VeskPopupTest, ThePopupsOwnLoadingPanelStopsWhereItIs) {
    owner->StartRoutine(CommonMgr::ShowVeskPopup("text", "NOTICE"));
    Steps(2);
    VeskPopupMgr* popup = ManagerOf(Popups()[0]);
    // Switched on first, so that the check after closing shows a change and not just the starting
    // state.
    popup->m_LoadingPanel->SetActive(true);
    popup->RotateLoadingMark();
    popup->RotateLoadingMark();
    EXPECT_FLOAT_EQ(popup->m_ImageLoadingMark->gameObject().rect().localRotation(), 20.0f);
    popup->CloseLoadingPanel();
    EXPECT_FALSE(popup->m_LoadingPanel->activeSelf());
    EXPECT_FLOAT_EQ(popup->m_ImageLoadingMark->gameObject().rect().localRotation(), 20.0f);
}

}  // namespace
}  // namespace lg::test
