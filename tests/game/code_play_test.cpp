/*
 * Tests play from a shared board code, from the daily puzzle and from casual boards, along with
 * the best times and day streaks that completions leave behind. The world tests start play through
 * the game manager, whose board requests land in boardRequests; DeliverSearched answers the
 * latest, PlaySeconds moves the clock and FindAllWords completes the board. The order matters: a
 * newly entered code has no board to play until its request is answered, and the completion popup
 * has input to read only after the last word. The streak tests need no world and feed day numbers
 * straight into a PlayRecord.
 */
#include <memory>

#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "src/game/level_completed_popup.h"
#include "src/board/board_creator_worker.h"
#include "src/game/code_boards.h"
#include "src/game/play_record.h"

#include "game/game_world.h"

namespace lg::test {
namespace {

using GameMode = GameManager::GameMode;

class CodePlayTest : public GameWorld {
protected:
    // Difficulty stays fixed at 0, so tests vary only the seed and the category index, where 0 is
    // animals and 1 is art in the list Configure sets up.
    std::string CodeOf(int category, std::uint32_t seed) const {
        return CodeBoards::ForDifficulty(gm->Codes().CodeContentOf(), gm->categoryInfos[static_cast<std::size_t>(category)], 0,
                                         seed)
            .Encode();
    }
    /// Runs the latest request on a real worker and delivers its board, as the creator would.
    void DeliverSearched() {
        ASSERT_FALSE(boardRequests.empty());
        // The request leaves the list before its callback runs, so an empty boardRequests later in
        // a test means that no further search was asked for.
        auto [config, done] = std::move(boardRequests.back());
        boardRequests.pop_back();
        auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
        // Run is called on the test's own thread, so the board can be read on the next line
        // without waiting or polling.
        worker->Run();
        done(worker->CompletedBoard());
        engine.Step(1.0f / 60.0f);
    }
    void FindAllWords() {
        const auto board = gm->ActiveBoard();
        // The words are copied first because the last selection completes the board, and the loop
        // should not depend on a list that the game may touch meanwhile.
        for (const std::string& w : std::vector<std::string>(board->words)) gm->OnWordSelected(utf8::Encode(Board::LettersOf(w)));
    }
    void PlaySeconds(int seconds) {
        // Ten steps of 0.1 s make one second, so 12 seconds are 120 frames and timers advance as
        // they do in play, not in one jump.
        for (int i = 0; i < seconds * 10; ++i) engine.Step(0.1f);
    }
};

TEST_F(CodePlayTest, ACodesBoardIsTimedAndEarnsNothing) {
    const std::string code = CodeOf(0, 42);
    // The blanks and the newline stand for a sloppy paste: the code must still be accepted, and
    // ActiveBoardCode must later return it without them.
    ASSERT_TRUE(gm->Codes().PlayCode("  " + code + "\n"));
    ASSERT_EQ(boardRequests.size(), 1u);
    EXPECT_EQ(boardRequests[0].first.numSamplesToGenerate, CodeBoards::kAttempts) << "a fixed count, never a clock";
    // With no time limit, the result cannot depend on how fast the machine is, which the
    // comparison with a separately built board below relies on.
    EXPECT_EQ(boardRequests[0].first.algoTimeoutInMilliseconds, 0);
    DeliverSearched();
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Code);
    EXPECT_EQ(gm->Codes().ActiveBoardCode(), code);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    const auto expected = CodeBoards::Build(*BoardCode::Decode(code), gm->Codes().CodeContentOf());
    ASSERT_TRUE(expected);
    EXPECT_EQ(gm->ActiveBoard()->boardCharacters, expected->boardCharacters) << "the code's board, as every build makes it";

    PlaySeconds(12);
    EXPECT_EQ(gm->ElapsedSeconds(), 12);
    const auto levelsBefore = gm->LastCompletedLevels();
    FindAllWords();
    const auto* in = InputOf<LevelCompletedPopupData>();
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->codeBoard);
    EXPECT_EQ(in->seconds, 12);
    EXPECT_EQ(in->code, code);
    EXPECT_EQ(in->coinsAwarded, 0);
    // 100 coins and 2 keys are the starting amounts from Configure, so equality here means that
    // the completion paid out nothing.
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(gm->Keys(), 2);
    EXPECT_EQ(gm->LastCompletedLevels(), levelsBefore);
    EXPECT_EQ(gm->Record().BestSeconds("code_" + code), 12);
    PlaySeconds(3);
    EXPECT_EQ(gm->ElapsedSeconds(), 12) << "the clock stops with the last word";
}

TEST_F(CodePlayTest, ARefusedCodeSaysWhyAndLeavesTheGameAsItWas) {
    // A level is put in progress first, so that the checks at the end can tell an untouched game
    // from one that a refused code has switched.
    gm->StartLevel(animals(), 0);
    std::string damaged = CodeOf(0, 42);
    // Swaps the sixth character for A, or for B if it already was A, so the text is certain to
    // differ from the valid code in exactly one place.
    damaged[5] = damaged[5] == 'A' ? 'B' : 'A';
    for (const std::string& text : {std::string("hello world"), damaged, std::string()}) {
        const Status played = gm->Codes().PlayCode(text);
        ASSERT_FALSE(played) << text;
        EXPECT_FALSE(played.error().empty());
    }
    // Changing the decoded code and encoding it again gives a well-formed text, so the refusal
    // must come from the unknown category, and the message has to name it.
    BoardCode other = *BoardCode::Decode(CodeOf(0, 42));
    other.category = "dinosaurs";
    EXPECT_NE(gm->Codes().PlayCode(other.Encode()).error().find("dinosaurs"), std::string::npos);
    EXPECT_EQ(gm->ActiveGameMode(), GameMode::Progress);
    EXPECT_TRUE(boardRequests.empty());
}

TEST_F(CodePlayTest, AHalfPlayedCodeBoardIsPlayedOnWithItsTime) {
    const std::string code = CodeOf(1, 7);
    ASSERT_TRUE(gm->Codes().PlayCode(code));
    DeliverSearched();
    const auto board = gm->ActiveBoard();
    // Finding just one word leaves the board unfinished, which is the state that has to survive
    // the switch to a level and back.
    gm->OnWordSelected(utf8::Encode(Board::LettersOf(board->words[0])));
    PlaySeconds(5);
    gm->StartLevel(animals(), 0);
    ASSERT_TRUE(gm->Codes().PlayCode(code));
    EXPECT_TRUE(boardRequests.empty()) << "no new search";
    // Compares pointers: the very same board must come back, with its found word, not an equal one
    // built again.
    EXPECT_EQ(gm->ActiveBoard(), board);
    EXPECT_EQ(gm->ActiveBoard()->foundWords.size(), 1u);
    EXPECT_EQ(gm->ElapsedSeconds(), 5);
}

TEST_F(CodePlayTest, EveryCasualBoardCarriesItsCode) {
    gm->StartCasual(art(), 1);
    DeliverSearched();
    const auto code = BoardCode::Decode(gm->Codes().ActiveBoardCode());
    ASSERT_TRUE(code) << gm->Codes().ActiveBoardCode();
    EXPECT_EQ(code->kind, BoardCode::Kind::Difficulty);
    EXPECT_EQ(code->category, "art");
    EXPECT_EQ(code->difficulty, 1);
    // Builds from the decoded code alone, as a receiver would, so a code lacking something the
    // search used would show up as different letters.
    const auto rebuilt = CodeBoards::Build(*code, gm->Codes().CodeContentOf());
    ASSERT_TRUE(rebuilt) << rebuilt.error();
    EXPECT_EQ(rebuilt->boardCharacters, gm->ActiveBoard()->boardCharacters) << "the code gives a friend this board";
}

TEST_F(CodePlayTest, TheDailyPuzzleIsRecordedAndReported) {
    const std::int64_t noon = 1830297600 + 12 * 3600;  // 2028-01-01 12:00 UTC
    // The clock is pinned before PlayDaily, so the puzzle, the report and the record all belong to
    // one known day whenever the test runs.
    gm->Codes().SetClock([&] { return noon; });
    std::vector<std::tuple<std::int64_t, int, int>> reports;
    gm->Codes().onDailyCompleted = [&](std::int64_t day, int difficulty, int seconds) { reports.emplace_back(day, difficulty, seconds); };
    ASSERT_TRUE(gm->Codes().PlayDaily(1));
    EXPECT_TRUE(gm->Codes().PlayingDaily());
    DeliverSearched();
    EXPECT_EQ(gm->Codes().ActiveBoardCode(), gm->Codes().DailyCode(1));
    PlaySeconds(30);
    FindAllWords();
    const std::int64_t day = CivilDate{2028, 1, 1}.DaysSinceEpoch();
    // Midnight, 1830297600 s, divided by 86400 is day 21184, so the single expected report is
    // {21184, 1, 30}. Comparing the whole list also catches a second report.
    EXPECT_EQ(reports, (std::vector<std::tuple<std::int64_t, int, int>>{{day, 1, 30}}));
    EXPECT_TRUE(gm->Record().DailyDone(day, 1));
    EXPECT_EQ(gm->Record().Streak(day), 1);
    ASSERT_NE(InputOf<LevelCompletedPopupData>(), nullptr);
    EXPECT_TRUE(InputOf<LevelCompletedPopupData>()->daily);
}

TEST_F(CodePlayTest, ShareCopiesTheLinkOfTheCodeAndTheCategoryMenuSharesWhatItWouldPlay) {
    Http::SetBaseUrl("https://lumigrid.example:8443");
    const std::string code = CodeOf(0, 42);
    const std::string shown = LevelCompletedPopup::ShareCode(code);
    EXPECT_EQ(Application::ClipboardText(), "https://lumigrid.example:8443/#play=" + code);
    EXPECT_NE(shown.find(Application::ClipboardText()), std::string::npos) << shown;
    ASSERT_TRUE(BoardCode::FromInput(Application::ClipboardText())) << "the link plays as a code";

    // Nothing in progress: the category's next level.
    EXPECT_EQ(gm->Codes().ShareCodeOf(art()), CodeBoards::ForLevel(art(), 0).Encode());
    // A casual board in progress: that board.
    gm->StartCasual(art(), 0);
    DeliverSearched();
    EXPECT_EQ(gm->Codes().ShareCodeOf(art()), gm->Codes().ActiveBoardCode());
    // The base URL belongs to Http and not to this fixture, so it is put back for the tests that
    // follow in the same process.
    Http::SetBaseUrl("");
}

TEST_F(CodePlayTest, TheBestTimeOfALevelIsKeptAndShownOnTheNextCompletion) {
    struct Round {
        int seconds, best;
        bool newBest;
        const char* line;
    };
    // The same level is played three times: 40 s sets the first time, 25 s beats it, and 30 s
    // leaves 25 as the best.
    for (const Round& round : {Round{40, 40, false, "Time 0:40"}, Round{25, 25, true, "Time 0:25  \u00B7  new best!"},
                               Round{30, 25, false, "Time 0:30  \u00B7  best 0:25"}}) {
        const int seconds = round.seconds;
        gm->StartLevel(animals(), 0);
        PlaySeconds(seconds);
        FindAllWords();
        const auto* in = InputOf<LevelCompletedPopupData>();
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->seconds, seconds);
        EXPECT_EQ(in->bestSeconds, round.best);
        EXPECT_EQ(in->newBest, round.newBest) << "the first time is no record to beat";
        EXPECT_EQ(LevelCompletedPopup::TimeLine(*in), round.line);
        // The popup is closed before the next round, so the level starts again without the last
        // completion still open.
        ClosePopup<LevelCompletedPopupData>(true, PopupAction{LevelCompletedPopup::kCategoriesAction});
    }
    EXPECT_EQ(gm->Record().BestSeconds("level_animals_0"), 25);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct StreakCase {
    std::string name;
    std::vector<std::int64_t> doneDays;  // relative to today (0), completions in order
    int streak;
    std::string lastWeek;  // the calendar's last seven days: x done, . missed, T today, D today done
};

class DailyStreaks : public ::testing::TestWithParam<StreakCase> {};

TEST_P(DailyStreaks, CountDaysInARow) {
    // Any day number well above 40 would do, as the oldest case reaches back 40 days, to 19960.
    const std::int64_t today = 20000;
    PlayRecord record;
    for (std::int64_t d : GetParam().doneDays) record.RecordDaily(today + d, 0, 60);
    EXPECT_EQ(record.Streak(today), GetParam().streak);
    const auto calendar = record.Calendar(today);
    ASSERT_EQ(calendar.size(), static_cast<std::size_t>(PlayRecord::kCalendarDays));
    std::string week;
    // The calendar ends with today, so its last seven entries are days -6 to 0. An entry's numeric
    // value picks the letter: 0 is '.', 1 is 'x', 2 is 'T' and 3 is 'D'.
    for (std::size_t i = calendar.size() - 7; i < calendar.size(); ++i)
        week += ".xTD"[static_cast<int>(calendar[i])];
    EXPECT_EQ(week, GetParam().lastWeek);
    // Written and read back, the record tells the same.
    PlayRecord again;
    // Goes through text and not just the node tree, so the dump and the parser are part of the
    // round trip.
    again.FromJson(*JsonNode::Parse(record.ToJson().Dump()));
    EXPECT_EQ(again.Streak(today), GetParam().streak);
}

// A streak counts back from today, or from yesterday while today is still open. With days -4, -3,
// -1 and 0 done, the gap at -2 stops the count at 2. Days later than today, left by a clock set
// back, add nothing: -1, 0, 1 and 2 also give 2.
INSTANTIATE_TEST_SUITE_P(
    , DailyStreaks,
    ::testing::Values(StreakCase{"NeverPlayed", {}, 0, "......T"},
                      StreakCase{"TodayOnly", {0}, 1, "......D"},
                      StreakCase{"YesterdayStillCounts", {-2, -1}, 2, "....xxT"},
                      StreakCase{"AMissedDayEndsIt", {-4, -3, -1, 0}, 2, "..xx.xD"},
                      StreakCase{"TwoInOneDayCountOnce", {-1, 0, 0}, 2, ".....xD"},
                      StreakCase{"ClockSetBack", {-1, 0, 1, 2}, 2, ".....xD"},
                      StreakCase{"OldDaysOutsideTheCalendar", {-40, -39}, 0, "......T"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lg::test
