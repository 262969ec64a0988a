/*
 * Checks how BoardCreator carries a request from CreateBoard to its callback. A worker builds the
 * board, and a later engine frame hands it over through a game object called
 * board_creator_behaviour. The tests first wait for the worker and then step the engine by hand,
 * which separates "finished" from "delivered". The request is held in static state shared by the
 * tests, so the fixture stops it after each one.
 */
#include "src/board/board_creator.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/board/board.h"
#include "src/board/board_creator_behaviour.h"
#include "board/board_fixture.h"

namespace lg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

BoardCreator::BoardConfig Easy(std::vector<std::string> words) {
    BoardCreator::BoardConfig c;
    c.rows = c.cols = 8;
    c.words = std::move(words);
    return c;
}

using testing_board::WaitUntilFinished;

class BoardCreatorTest : public ::testing::Test {
protected:
    // Runs before engine_ is destroyed, so a request left over from a failed assertion does not
    // reach the next test.
    void TearDown() override { BoardCreator::Stop(); }
    Engine engine_;
};

TEST_F(BoardCreatorTest, NothingRunsBeforeARequestAndStopChangesNothing) {
    EXPECT_FALSE(BoardCreator::IsRunning());
    EXPECT_FALSE(BoardCreator::IsFinished());
    // Stop must accept having nothing to stop, because TearDown also calls it after requests that
    // have already ended.
    BoardCreator::Stop();
    EXPECT_FALSE(BoardCreator::IsRunning());
    EXPECT_EQ(GameObject::Find("board_creator_behaviour"), nullptr);
}

TEST_F(BoardCreatorTest, DeliversTheBoardOnTheMainThreadInALaterFrame) {
    int calls = 0;
    bool insideCreate = false;
    std::thread::id callbackThread;
    std::shared_ptr<Board> delivered;
    insideCreate = true;
    // The callback writes to locals by reference, which holds because it runs inside Step and no
    // frame follows the test body.
    BoardCreator::CreateBoard(Easy({"CAT", "DOG", "OWL"}), [&](std::shared_ptr<Board> board) {
        ++calls;
        EXPECT_FALSE(insideCreate);
        callbackThread = std::this_thread::get_id();
        delivered = std::move(board);
    });
    insideCreate = false;
    EXPECT_TRUE(BoardCreator::IsRunning());
    ASSERT_NE(GameObject::Find("board_creator_behaviour"), nullptr);
    ASSERT_NE(GameObject::Find("board_creator_behaviour")->GetComponent<BoardCreatorBehaviour>(), nullptr);

    ASSERT_TRUE(WaitUntilFinished());
    EXPECT_EQ(calls, 0) << "only a frame delivers";
    // A finished worker still counts as a running request until its board has been delivered.
    EXPECT_TRUE(BoardCreator::IsRunning());
    engine_.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->words.size(), 3u);
    EXPECT_EQ(delivered->rows, 8);
    EXPECT_FALSE(BoardCreator::IsRunning());
    EXPECT_FALSE(BoardCreator::IsFinished());
    EXPECT_EQ(GameObject::Find("board_creator_behaviour"), nullptr) << "destroyed at the end of that frame";
    engine_.Step(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(BoardCreatorTest, ANewRequestAbandonsTheOneInProgress) {
    int firstCalls = 0, secondCalls = 0;
    std::shared_ptr<Board> second;
    BoardCreator::CreateBoard(Easy({"FIRST"}), [&](std::shared_ptr<Board>) { ++firstCalls; });
    // No frame passes between the two requests, so the first worker may be busy or already done.
    // Its result must be dropped in both cases.
    BoardCreator::CreateBoard(Easy({"SECOND", "ONE"}), [&](std::shared_ptr<Board> board) {
        ++secondCalls;
        second = std::move(board);
    });
    ASSERT_TRUE(WaitUntilFinished());
    // Several frames give a stale callback the chance to show itself.
    for (int i = 0; i < 5; ++i) engine_.Step(kFrame);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->words, (std::vector<std::string>{"SECOND", "ONE"}));
    // The abandoned request's poller went with it: only one was ever left.
    EXPECT_EQ(GameObject::Find("board_creator_behaviour"), nullptr);
}

TEST_F(BoardCreatorTest, StopAbandonsWithoutDelivering) {
    int calls = 0;
    BoardCreator::CreateBoard(Easy({"CAT"}), [&](std::shared_ptr<Board>) { ++calls; });
    BoardCreator::Stop();
    EXPECT_FALSE(BoardCreator::IsRunning());
    EXPECT_FALSE(BoardCreator::IsFinished());
    for (int i = 0; i < 5; ++i) engine_.Step(kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(GameObject::Find("board_creator_behaviour"), nullptr);
}

TEST_F(BoardCreatorTest, AFailedRequestLogsItsErrorAndDeliversNoBoard) {
    LogCapture log;
    // Twelve letters against lines of at most eight cells. The sample count stays at its default
    // of 0, which together with a zero timeout selects the full search.
    auto config = Easy({"ABCDEFGHIJKL"});
    config.algoTimeoutInMilliseconds = 0;  // the full search: a word longer than every line fails it
    int calls = 0;
    // Starts as true so that only a callback with a null board can turn it false.
    bool gotBoard = true;
    BoardCreator::CreateBoard(std::move(config), [&](std::shared_ptr<Board> board) {
        ++calls;
        gotBoard = board != nullptr;
    });
    ASSERT_TRUE(WaitUntilFinished());
    engine_.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotBoard);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Could not place all the words on the board"));
    EXPECT_FALSE(BoardCreator::IsRunning());
}

// A request made during a frame (a tap reaches the game from the input phase) whose worker is
// done before that frame's updates still arrives in the next frame, through the new poller only.
struct MidFrameCase {
    // Becomes part of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    bool earlierRequestRunning;
};

class BoardCreatorMidFrame : public BoardCreatorTest, public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(BoardCreatorMidFrame, ARequestMadeDuringAFrameArrivesInTheNextOne) {
    int oldCalls = 0, calls = 0;
    if (GetParam().earlierRequestRunning) {
        // Fifteen six-letter words never fit a 6x6 grid: the full search runs until abandoned.
        auto endless = Easy(std::vector<std::string>(15, "AAAAAA"));
        endless.rows = endless.cols = 6;
        endless.algoTimeoutInMilliseconds = 0;
        BoardCreator::CreateBoard(std::move(endless), [&](std::shared_ptr<Board>) { ++oldCalls; });
        engine_.Step(kFrame);  // its poller has started and polls every frame
        ASSERT_TRUE(BoardCreator::IsRunning());
    }
    bool finishedInFrame = false;
    const int hook = engine_.AddHook(FramePhase::Input, [&] {
        // With no words to place the job only fills cells, so the wait inside the hook is short.
        BoardCreator::CreateBoard(Easy({}), [&](std::shared_ptr<Board> board) {
            ++calls;
            EXPECT_TRUE(board);
        });
        // Waiting inside the input phase guarantees that the result is ready before the same
        // frame's updates run.
        finishedInFrame = WaitUntilFinished();
    });
    engine_.Step(kFrame);
    // Without this the next Step would make another request and replace the one under test.
    engine_.RemoveHook(hook);
    ASSERT_TRUE(finishedInFrame);
    EXPECT_EQ(calls, 0) << "delivered in the frame of the request";
    EXPECT_TRUE(BoardCreator::IsRunning());
    engine_.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_FALSE(BoardCreator::IsRunning());
    engine_.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameObject::Find("board_creator_behaviour"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Requests, BoardCreatorMidFrame,
                         ::testing::Values(MidFrameCase{"Idle", false}, MidFrameCase{"ReplacingARunningOne", true}),
                         [](const ::testing::TestParamInfo<MidFrameCase>& info) { return std::string(info.param.name); });

TEST_F(BoardCreatorTest, TheCallbackMayStartTheNextRequest) {
    int calls = 0;
    // The lambda refers to the variable that holds it, so that variable must outlive all three
    // rounds.
    std::function<void(std::shared_ptr<Board>)> again = [&](std::shared_ptr<Board> board) {
        ASSERT_TRUE(board);
        // Calls 1 and 2 start another request and call 3 does not, which gives three deliveries in
        // total.
        if (++calls < 3) BoardCreator::CreateBoard(Easy({"NEXT"}), again);
    };
    BoardCreator::CreateBoard(Easy({"FIRST"}), again);
    // From the second round on, the wait is for the request that the callback made during the
    // previous Step.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(WaitUntilFinished());
        engine_.Step(kFrame);
    }
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(BoardCreator::IsRunning());
}

}  // namespace
}  // namespace lg
