/*
 * Checks that a short board code is enough to rebuild a board from the game's content. Codes come
 * from a difficulty and seed, a level, a UTC day or a player's own word list; most tests pass them
 * through Encode and Decode before Build, so only what the text carries can reach the board.
 * Tables of cases cover the refusals, matched by a piece of the error message, along with date
 * parsing and the rules for puzzle words. The tests share one loaded copy of the content.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/board/board_checker.h"
#include "src/board/board_fairness.h"
#include "src/game/code_boards.h"

namespace lg::test {
namespace {

const CodeContent& Content() {
    // Loaded on the first call and kept for the whole run. A failed load is reported there and
    // leaves empty content. It is an EXPECT because a gtest ASSERT returns without a value, which
    // this lambda cannot do.
    static const CodeContent content = [] {
        auto loaded = CodeContent::Load(LUMIGRID_CONTENT_DIR);
        EXPECT_TRUE(loaded) << loaded.error();
        return loaded ? *loaded : CodeContent{};
    }();
    return content;
}

TEST(CodeBoards, ACodeMakesTheSameFairBoardEveryTimeAtItsDifficulty) {
    const CodeContent& content = Content();
    ASSERT_FALSE(content.categories.empty());
    for (int d = 0; d < static_cast<int>(content.difficulties.size()); ++d) {
        // The seed differs per difficulty (1234, 1235 and so on), and none of them meets the 99
        // used below for the other board.
        const BoardCode code = CodeBoards::ForDifficulty(content, content.categories[5], d, 1234u + d);
        const auto first = CodeBoards::Build(code, content);
        ASSERT_TRUE(first) << first.error();
        // Building from the decoded text shows that nothing outside the code, such as the state of
        // a shared random generator, changes the board.
        const auto again = CodeBoards::Build(*BoardCode::Decode(code.Encode()), content);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(*first, *again);
        const DifficultyInfo& info = content.difficulties[static_cast<std::size_t>(d)];
        EXPECT_EQ(first->rows, info.boardRowSize);
        EXPECT_EQ(first->cols, info.boardColumnSize);
        // A board that had to drop a word would fail here, since the full word count of the
        // difficulty must be placed.
        EXPECT_EQ(static_cast<int>(first->words.size()), info.maxWords) << info.name;
        EXPECT_EQ(first->difficultyIndex, d);
        EXPECT_TRUE(BoardChecker::CheckBoard(*first).empty());
        EXPECT_TRUE(BoardFairness::Problems(*first, content.blocklist).empty());
        // Another seed, another board.
        const auto other = CodeBoards::Build(CodeBoards::ForDifficulty(content, content.categories[5], d, 99u), content);
        ASSERT_TRUE(other);
        EXPECT_NE(other->boardCharacters, first->boardCharacters);
    }
}

TEST(CodeBoards, ALevelCodeGivesTheLevelFile) {
    const CodeContent& content = Content();
    const CategoryInfo& category = content.categories[0];
    const auto board = CodeBoards::Build(CodeBoards::ForLevel(category, 2), content);
    ASSERT_TRUE(board) << board.error();
    // A level code carries no generated board: the result must equal the level's own file, here
    // the third one (index 2).
    EXPECT_EQ(*board, *Board::FromText(category.levelFiles[2]->text()));
}

struct ContentRefusal {
    std::string name;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*change)(BoardCode&);
    // A piece of the expected error, not the whole text.
    std::string message;
};

class CodeBoardsRefusals : public ::testing::TestWithParam<ContentRefusal> {};

TEST_P(CodeBoardsRefusals, NameWhatThisGameLacks) {
    BoardCode code = CodeBoards::ForDifficulty(Content(), Content().categories[0], 1, 5);
    // The code starts out valid and one case spoils it. It must still encode and decode, so the
    // refusal comes from Build comparing it with the content, not from the decoder.
    GetParam().change(code);
    const auto board = CodeBoards::Build(*BoardCode::Decode(code.Encode()), Content());
    ASSERT_FALSE(board);
    EXPECT_NE(board.error().find(GetParam().message), std::string::npos) << board.error();
}

// The empty first argument leaves the instantiation without a prefix. The case names become part
// of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , CodeBoardsRefusals,
    ::testing::Values(
        ContentRefusal{"UnknownCategory", [](BoardCode& c) { c.category = "dinosaurs"; }, "\"dinosaurs\""},
        ContentRefusal{"UnknownDifficulty", [](BoardCode& c) { c.difficulty = 9; }, "difficulty"},
        ContentRefusal{"OtherWords", [](BoardCode& c) { c.content ^= 1; }, "other words"},
        ContentRefusal{"UnknownLevel",
                       [](BoardCode& c) {
                           c.kind = BoardCode::Kind::Level;
                           c.level = 5000;
                       },
                       "level"},
        ContentRefusal{"ChangedLevel",
                       [](BoardCode& c) {
                           c.kind = BoardCode::Kind::Level;
                           // Level 0 exists, but the content value still belongs to the difficulty
                           // code made at the start of the test, so it does not match this level.
                           c.level = 0;
                       },
                       "other words"}),
    [](const auto& info) { return info.param.name; });

struct DateCase {
    std::string name;
    std::string text;
    bool valid;
};

class CivilDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(CivilDates, ParseOnlyRealDays) {
    const auto date = CivilDate::Parse(GetParam().text);
    EXPECT_EQ(static_cast<bool>(date), GetParam().valid) << (date ? "" : date.error());
    if (date) {
        // An accepted date must survive both round trips, to text and to a day count, so a parser
        // that quietly turned April 31 into May 1 would be caught.
        EXPECT_EQ(date->ToString(), GetParam().text);
        EXPECT_EQ(CivilDate::FromDays(date->DaysSinceEpoch()), *date);
    }
}

// 2000 is a leap year because it divides by 400, while 2027 is not one. The last three cases hold
// the format to exactly YYYY-MM-DD: a one-digit month, a leading space and a sign are refused,
// though common number parsers would take them.
INSTANTIATE_TEST_SUITE_P(, CivilDates,
                         ::testing::Values(DateCase{"LeapDay", "2028-02-29", true},
                                           DateCase{"NoLeapDay", "2027-02-29", false},
                                           DateCase{"CenturyLeapDay", "2000-02-29", true},
                                           DateCase{"YearEnd", "2027-12-31", true},
                                           DateCase{"MonthThirteen", "2027-13-01", false},
                                           DateCase{"DayZero", "2027-01-00", false},
                                           DateCase{"April31", "2027-04-31", false},
                                           DateCase{"ShortMonth", "2027-1-04", false},
                                           DateCase{"Spaces", " 2027-01-04", false},
                                           DateCase{"Signs", "2027-+1-04", false}),
                         [](const auto& info) { return info.param.name; });

struct InstantCase {
    std::string name;
    std::int64_t unixSeconds;
    std::string utcDay;
};

class DailyDays : public ::testing::TestWithParam<InstantCase> {};

// The daily puzzle follows the UTC day wherever the player is: an instant that is already the next
// day in Tokyo or still the last one in Honolulu gives everyone the same board.
TEST_P(DailyDays, FollowTheUtcDay) {
    const CivilDate day = CivilDate::FromUnixSeconds(GetParam().unixSeconds);
    EXPECT_EQ(day.ToString(), GetParam().utcDay);
    for (int d = 0; d < static_cast<int>(Content().difficulties.size()); ++d) {
        const auto code = CodeBoards::Daily(Content(), day, d);
        ASSERT_TRUE(code) << code.error();
        // The code made from the instant must equal the one made from the written date, so the
        // time of day leaves no trace in it.
        EXPECT_EQ(code->Encode(), CodeBoards::Daily(Content(), *CivilDate::Parse(GetParam().utcDay), d)->Encode());
        const auto board = CodeBoards::Build(*code, Content());
        EXPECT_TRUE(board) << board.error();
    }
}

// 1830297600 is midnight UTC on 2028-01-01. Nine hours less plus 30 minutes is 15:30 UTC on
// December 31, already 00:30 on January 1 in Tokyo. Thirty hours more is 06:00 UTC on January 2,
// still 20:00 on January 1 in Honolulu. The last case lies past 2147483647, the largest signed
// 32-bit second count.
INSTANTIATE_TEST_SUITE_P(
    , DailyDays,
    ::testing::Values(InstantCase{"UtcMidnight", 1830297600, "2028-01-01"},
                      InstantCase{"LastSecondOfTheYear", 1830297599, "2027-12-31"},
                      InstantCase{"TokyoMorningOfNewYear", 1830297600 - 9 * 3600 + 1800, "2027-12-31"},
                      InstantCase{"HonoluluEveningOfNewYear", 1830297600 + 10 * 3600 + 20 * 3600, "2028-01-02"},
                      InstantCase{"LeapDay", 1835395200, "2028-02-29"},
                      InstantCase{"AfterThe32BitClock", 2208988800, "2040-01-01"}),
    [](const auto& info) { return info.param.name; });

TEST(DailyPuzzle, EachDayHasItsBoardAndOneCategoryForEveryDifficulty) {
    std::set<std::string> codes;
    // Twenty days from here run to March 11, so the walk crosses the end of a 28-day February.
    const CivilDate start = *CivilDate::Parse("2027-02-20");
    for (int i = 0; i < 20; ++i) {
        const CivilDate day = CivilDate::FromDays(start.DaysSinceEpoch() + i);
        std::string category;
        for (int d = 0; d < static_cast<int>(Content().difficulties.size()); ++d) {
            const auto code = CodeBoards::Daily(Content(), day, d);
            ASSERT_TRUE(code);
            // The first difficulty sets the day's category and the others must agree with it.
            if (d == 0) category = code->category;
            EXPECT_EQ(code->category, category) << day.ToString();
            EXPECT_EQ(code->difficulty, d);
            // One set spans all days and difficulties, so a code repeated anywhere in the walk
            // fails the insert.
            EXPECT_TRUE(codes.insert(code->Encode()).second);
        }
    }
    // A difficulty the content does not have gives an error instead of a code.
    EXPECT_FALSE(CodeBoards::Daily(Content(), start, 99));
}

struct PuzzleCase {
    std::string name;
    std::vector<std::string> words;
    std::string message;  // empty: accepted
};

class PuzzleWords : public ::testing::TestWithParam<PuzzleCase> {};

TEST_P(PuzzleWords, FollowTheFairnessRules) {
    const auto made = CodeBoards::MakePuzzle(Content(), "For Sam", GetParam().words, 77);
    if (GetParam().message.empty()) {
        ASSERT_TRUE(made) << made.error();
        const auto board = CodeBoards::Build(*BoardCode::Decode(made->Encode()), Content());
        ASSERT_TRUE(board) << board.error();
        // Compared with the words kept in the code, so none may be lost while the board is made.
        EXPECT_EQ(board->words.size(), made->words.size()) << "every word is on the board";
        EXPECT_EQ(made->title, "For Sam");
        return;
    }
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find(GetParam().message), std::string::npos) << made.error();
}

// The accepted cases sit on the limits of 3 and 20 words, with 2 and 21 refused just outside them.
// Letter case and outer spaces do not matter: " Pear " is accepted, and "apple" repeats "APPLE".
// ABCDEFGHIJKLM has 13 letters, one too many. A word may not hide inside another in either
// direction: TAC backwards is CAT, the start of CATALOG.
INSTANTIATE_TEST_SUITE_P(
    , PuzzleWords,
    ::testing::Values(
        PuzzleCase{"ThreeWords", {"apple", " Pear ", "plum"}, ""},
        PuzzleCase{"TwoWordNames", {"ice  cream", "hot dog", "toast", "jam"}, ""},
        PuzzleCase{"TwentyLongWords",
                   {"ELEPHANT", "GIRAFFE", "KANGAROO", "PENGUIN", "DOLPHIN", "CHEETAH", "OSTRICH", "PANTHER",
                    "BUFFALO", "GORILLA", "HAMSTER", "LOBSTER", "MEERKAT", "PELICAN", "RACCOON", "SQUIRREL",
                    "TORTOISE", "VULTURE", "WALRUS", "FLAMINGO"},
                   ""},
        PuzzleCase{"TwoWords", {"APPLE", "PEAR"}, "this one has 2"},
        PuzzleCase{"TwentyOneWords",
                   {"AAB", "AAC", "AAD", "AAE", "AAF", "AAG", "AAH", "AAI", "AAJ", "AAK", "AAL", "AAM", "AAN", "AAO",
                    "AAP", "AAQ", "AAR", "AAS", "AAT", "AAU", "AAV"},
                   "this one has 21"},
        PuzzleCase{"ShortWord", {"APPLE", "PEAR", "OX"}, "\"OX\" is not 3 to 12"},
        PuzzleCase{"LongWord", {"APPLE", "PEAR", "ABCDEFGHIJKLM"}, "is not 3 to 12"},
        PuzzleCase{"Digit", {"APPLE", "PEAR", "R2D2"}, "letter the puzzle cannot use"},
        PuzzleCase{"Palindrome", {"APPLE", "PEAR", "LEVEL"}, "reads the same both ways"},
        PuzzleCase{"Repeat", {"APPLE", "PEAR", "apple"}, "twice"},
        PuzzleCase{"Hidden", {"CATERPILLAR", "PEAR", "PILLAR"}, "\"PILLAR\" hides in \"CATERPILLAR\""},
        PuzzleCase{"HiddenBackwards", {"TAC", "PEAR", "CATALOG"}, "\"TAC\" hides in \"CATALOG\""},
        PuzzleCase{"Blocked", {"APPLE", "PEAR", "XANUSX"}, "cannot be used"}),
    [](const auto& info) { return info.param.name; });

TEST(PuzzleTitle, IsOneToThirtyCharacters) {
    // Outer spaces are trimmed before the length is judged, which is why a title of spaces alone
    // counts as empty.
    EXPECT_EQ(*CodeBoards::CheckPuzzleTitle("  Für Anna "), "Für Anna");
    EXPECT_FALSE(CodeBoards::CheckPuzzleTitle("   "));
    EXPECT_TRUE(CodeBoards::CheckPuzzleTitle(std::string(30, 'x')));
    EXPECT_FALSE(CodeBoards::CheckPuzzleTitle(std::string(31, 'x')));
    EXPECT_FALSE(CodeBoards::CheckPuzzleTitle("a\tb"));
}

TEST(CodeSamples, CoverEveryKindAndAreAllBuilt) {
    const std::string out = CodeBoards::SampleRecords(Content(), 40);
    // The same content and count must give the same text each time.
    EXPECT_EQ(out, CodeBoards::SampleRecords(Content(), 40));
    std::set<int> kinds;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < out.size();) {
        // Each record is one line ending in a newline: the code, a tab, then text that opens with
        // a brace. Stepping one past the newline ends the loop exactly at the end of the output.
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        ++lines;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const auto code = BoardCode::Decode(line.substr(0, tab));
        ASSERT_TRUE(code) << line;
        kinds.insert(static_cast<int>(code->kind));
        EXPECT_EQ(line.compare(tab + 1, 1, "{"), 0) << line;
    }
    EXPECT_EQ(lines, 40u);
    // Forty records must be enough to meet all three kinds.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

}  // namespace
}  // namespace lg::test
