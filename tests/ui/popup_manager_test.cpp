#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/ui/popup_manager.h"

namespace lg {
namespace {

class PopupManagerCloseTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    PopupManager* popups = &engine.CreateObject("popup_manager").AddComponent<PopupManager>();
    struct Call {
        std::string who;
        bool cancelled;
        PopupData outData;
    };
    std::vector<Call> calls;

    PopupClosed Recorder(std::string who) {
        return [this, who](bool cancelled, const PopupData& outData) { calls.push_back({who, cancelled, outData}); };
    }
};

TEST_F(PopupManagerCloseTest, CloseCallsTheCallbackOnceWithWhatItWasGiven) {
    for (bool cancelled : {false, true}) {
        calls.clear();
        popups->Show("level_completed", {true, 25}, Recorder("first"));
        ASSERT_NE(popups->OpenRequest("level_completed"), nullptr);
        EXPECT_TRUE(popups->Close("level_completed", cancelled, {std::string("next")}));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].cancelled, cancelled);
        ASSERT_EQ(calls[0].outData.size(), 1u);
        EXPECT_EQ(std::any_cast<std::string>(calls[0].outData[0]), "next");
        // A second close finds nothing open and calls nobody.
        EXPECT_FALSE(popups->Close("level_completed", cancelled));
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(popups->OpenRequest("level_completed"), nullptr);
        EXPECT_TRUE(popups->showRequests().back().isClosed);
    }
    EXPECT_TRUE(log.Has(LogLevel::Info, "[PopupController] Close level_completed"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "[PopupController] Close level_completed (cancelled)"));
}

TEST_F(PopupManagerCloseTest, CloseEndsTheNewestOpenRequestOfThatIdOnly) {
    popups->Show("level_completed", {}, Recorder("old"));
    popups->Show("choose_highlight_letter", {}, Recorder("letters"));
    popups->Show("level_completed", {}, Recorder("new"));
    EXPECT_FALSE(popups->Close("unlock_category", true));
    EXPECT_TRUE(popups->Close("level_completed", false));
    EXPECT_TRUE(popups->Close("level_completed", true));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].who, "new");
    EXPECT_EQ(calls[1].who, "old");
    EXPECT_NE(popups->OpenRequest("choose_highlight_letter"), nullptr);
    // Show keeps recording every request as before.
    EXPECT_EQ(popups->showRequests().size(), 3u);
}

TEST_F(PopupManagerCloseTest, ACallbackThatShowsTheNextPopupIsSafe) {
    // Closing one level shows the next one's popup from inside the callback.
    int shown = 0;
    std::function<void(bool, const PopupData&)> again = [&](bool, const PopupData&) {
        if (++shown < 20) popups->Show("level_completed", {}, again);
    };
    popups->Show("level_completed", {}, again);
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(popups->Close("level_completed", false));
    EXPECT_EQ(shown, 19);
    EXPECT_NE(popups->OpenRequest("level_completed"), nullptr);
    EXPECT_TRUE(popups->Close("level_completed", false));
    EXPECT_EQ(popups->OpenRequest("level_completed"), nullptr);
}

TEST_F(PopupManagerCloseTest, ARequestWithoutCallbackStillCloses) {
    popups->Show("level_completed");
    EXPECT_TRUE(popups->Close("level_completed", true));
    EXPECT_EQ(popups->OpenRequest("level_completed"), nullptr);
}

}  // namespace
}  // namespace lg
