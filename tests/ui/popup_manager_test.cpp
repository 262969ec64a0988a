#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/game/highlight_letter_popup.h"
#include "src/game/level_completed_popup.h"
#include "src/ui/popup_manager.h"

namespace lg {
namespace {

// A popup's values go in and come out only as the structs it declares: anything else does not compile.
template <class P, class In>
concept CanShowWith = requires(PopupManager& m, In in) { m.Show<P>(std::move(in)); };
template <class P, class Callback>
concept CanShowReportingTo = requires(PopupManager& m, typename P::In in, Callback c) { m.Show<P>(std::move(in), c); };
template <class P, class Out>
concept CanCloseWith = requires(PopupManager& m, Out out) { m.Close<P>(false, std::move(out)); };
using LevelCallback = void (*)(bool, const LevelCompletedPopupData::Out*);
using LetterCallback = void (*)(bool, const HighlightLetterPopupData::Out*);

static_assert(CanShowWith<LevelCompletedPopupData, LevelCompletedPopupData::In>);
static_assert(!CanShowWith<LevelCompletedPopupData, HighlightLetterPopupData::In>);
static_assert(!CanShowWith<HighlightLetterPopupData, LevelCompletedPopupData::In>);
static_assert(CanShowReportingTo<HighlightLetterPopupData, LetterCallback>);
static_assert(!CanShowReportingTo<HighlightLetterPopupData, LevelCallback>);
static_assert(CanCloseWith<HighlightLetterPopupData, HighlightLetterPopupData::Out>);
static_assert(!CanCloseWith<HighlightLetterPopupData, PopupAction>);
static_assert(!PopupPayload<int>);

// A popup of the test's own with a value in each direction.
struct QuizPopupData {
    static constexpr const char* kId = "quiz";
    struct In {
        int question = 0;
    };
    struct Out {
        std::string answer;
    };
};

class PopupManagerCloseTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    PopupManager* popups = &engine.CreateObject("popup_manager").AddComponent<PopupManager>();
    struct Call {
        std::string who;
        bool cancelled;
        bool hadOutput;
        std::string answer;
    };
    std::vector<Call> calls;

    PopupClosedOf<QuizPopupData> Recorder(std::string who) {
        return [this, who](bool cancelled, const QuizPopupData::Out* outData) {
            calls.push_back({who, cancelled, outData != nullptr, outData ? outData->answer : std::string()});
        };
    }
};

TEST_F(PopupManagerCloseTest, CloseCallsTheCallbackOnceWithWhatItWasGiven) {
    for (bool cancelled : {false, true}) {
        calls.clear();
        popups->Show<QuizPopupData>({25}, Recorder("first"));
        const PopupManager::ShowRequest* open = popups->OpenRequest("quiz");
        ASSERT_NE(open, nullptr);
        ASSERT_NE(open->InputOf<QuizPopupData>(), nullptr);
        EXPECT_EQ(open->InputOf<QuizPopupData>()->question, 25);
        EXPECT_TRUE(popups->Close<QuizPopupData>(cancelled, {"next"}));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].cancelled, cancelled);
        EXPECT_TRUE(calls[0].hadOutput);
        EXPECT_EQ(calls[0].answer, "next");
        // A second close finds nothing open and calls nobody.
        EXPECT_FALSE(popups->Close("quiz", cancelled));
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(popups->OpenRequest("quiz"), nullptr);
        EXPECT_TRUE(popups->showRequests().back().isClosed);
    }
    EXPECT_TRUE(log.Has(LogLevel::Info, "[PopupController] Close quiz"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "[PopupController] Close quiz (cancelled)"));
}

TEST_F(PopupManagerCloseTest, AClosingWithoutOutputHandsTheCallbackNone) {
    popups->Show<QuizPopupData>({1}, Recorder("quiz"));
    EXPECT_TRUE(popups->Close("quiz", true));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].cancelled);
    EXPECT_FALSE(calls[0].hadOutput);
}

TEST_F(PopupManagerCloseTest, InputIsReadOnlyAsThePopupThatWasShown) {
    popups->Show<QuizPopupData>({7});
    popups->Show("level_completed");
    const PopupManager::ShowRequest* quiz = popups->OpenRequest("quiz");
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->InputOf<LevelCompletedPopupData>(), nullptr);
    // Shown by id alone, a popup has no input to read.
    const PopupManager::ShowRequest* level = popups->OpenRequest("level_completed");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->inData.empty());
    EXPECT_EQ(level->InputOf<LevelCompletedPopupData>(), nullptr);
}

TEST_F(PopupManagerCloseTest, CloseEndsTheNewestOpenRequestOfThatIdOnly) {
    popups->Show<QuizPopupData>({}, Recorder("old"));
    popups->Show<HighlightLetterPopupData>({});
    popups->Show<QuizPopupData>({}, Recorder("new"));
    EXPECT_FALSE(popups->Close("unlock_category", true));
    EXPECT_TRUE(popups->Close("quiz", false));
    EXPECT_TRUE(popups->Close("quiz", true));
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
    PopupClosedOf<LevelCompletedPopupData> again = [&](bool, const LevelCompletedPopupData::Out*) {
        if (++shown < 20) popups->Show<LevelCompletedPopupData>({}, again);
    };
    popups->Show<LevelCompletedPopupData>({}, again);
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
