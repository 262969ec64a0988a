/*
 * Checks which words a dictionary search reads out of a letter grid as bonus words, and how the
 * dictionary behind it is built and stored. Boards are made by hand, with runs of Q as filler, and
 * each expected set names every word the search may report. The dictionary tests filter a raw word
 * list, write a dictionary as text, read it back and feed it broken text. The last test takes
 * found words through a board's saved record and back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "src/board/board.h"
#include "src/board/bonus_words.h"
#include "src/board/word_dictionary.h"

namespace lg {
namespace {

using testing_board::MakeBoard;

// A 7 x 7 board of filler Q with WORD written from the centre in one direction.
Board WordFromCentre(int dr, int dc) {
    // From the centre at (3, 3) a four-letter word ends three cells away, at 0, 3 or 6, so every
    // direction just fits a side of 7.
    std::vector<std::string> rows(7, std::string(7, 'Q'));
    const std::string word = "WORD";
    for (int k = 0; k < 4; ++k) rows[static_cast<std::size_t>(3 + k * dr)][static_cast<std::size_t>(3 + k * dc)] = word[static_cast<std::size_t>(k)];
    // With no placements WORD is not a list word, so neither it nor its reversal is excluded from
    // the result.
    return MakeBoard(rows, {});
}

// One step per letter: a negative dr goes up and a negative dc goes left.
struct DirectionCase {
    const char* name;
    int dr, dc;
};

class BonusWordDirections : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(BonusWordDirections, AWordIsFoundAlongEveryLineAndNotItsReversal) {
    const WordDictionary dictionary({"WORD", "DROW"});
    const Board board = WordFromCentre(GetParam().dr, GetParam().dc);
    // DROW reads too, the other way along the same line: both directions of every line are walked.
    EXPECT_EQ(BonusWords::Find(board, dictionary), (std::set<std::string>{"DROW", "WORD"}));
}

INSTANTIATE_TEST_SUITE_P(EightDirections, BonusWordDirections,
                         ::testing::Values(DirectionCase{"Up", -1, 0}, DirectionCase{"UpRight", -1, 1},
                                           DirectionCase{"Right", 0, 1}, DirectionCase{"DownRight", 1, 1},
                                           DirectionCase{"Down", 1, 0}, DirectionCase{"DownLeft", 1, -1},
                                           DirectionCase{"Left", 0, -1}, DirectionCase{"UpLeft", -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BonusWords, ListWordsAndTheirReversalsAreNeverBonusWordsButWordsInsideThemAre) {
    // SWORDS is the list word along the top row; SWORD and WORD lie inside it, DROWS is its reversal.
    const Board board = MakeBoard({"SWORDS", "QQQQQQ", "CREAMQ"}, {{"SWORDS", 0, 0, 0, 1}});
    // SWORDS and SDROWS are shut out as the list word and its reversal. CREAM is on the board but
    // not a placement, so it counts both ways. QQQQ can be read from several starts in the middle
    // row, yet the set holds it once.
    const WordDictionary dictionary({"SWORDS", "SDROWS", "SWORD", "WORD", "CREAM", "MAERC", "QQQQ"});
    EXPECT_EQ(BonusWords::Find(board, dictionary),
              (std::set<std::string>{"CREAM", "MAERC", "QQQQ", "SWORD", "WORD"}));
}

TEST(BonusWords, WordsShorterThanFourLettersNeverCount) {
    // CAT and AT can be read in the top row but have three and two letters; CATS, with exactly
    // four, is the shortest that counts.
    const Board board = MakeBoard({"CATS", "QQQQ"}, {});
    EXPECT_EQ(BonusWords::Find(board, WordDictionary({"CAT", "AT", "CATS"})), (std::set<std::string>{"CATS"}));
}

TEST(BonusWords, AnEmptyDictionaryFindsNothing) {
    EXPECT_TRUE(BonusWords::Find(MakeBoard({"WORD"}, {}), WordDictionary()).empty());
}

// Besides the words explained below, Alice falls out for its capital, it's for the apostrophe, cat
// for having three letters and crème for its accent. The carriage return after board must not cost
// it its place or end up in the word.
TEST(WordDictionary, AWordListKeepsPlainLowerCaseWordsOfTheRightLengthAndNoBlockedWord) {
    const std::string list = "aardvark\nAlice\nit's\ncat\ncrème\nhuckster\nretaw\nextraordinarily\nboard\r\n";
    // HUCKSTER shows a blocked word; RETAW shows one backwards; the long one is over 12 letters.
    EXPECT_EQ(WordDictionary::FromWordList(list, {"CKST", "WATER"}, 4, 12),
              (std::vector<std::string>{"AARDVARK", "BOARD"}));
}

TEST(WordDictionary, TheFrontCodedTextReadsBackAndAnswersPrefixes) {
    // The words come unsorted and with BRAKE twice; the dictionary sorts them and keeps one.
    const WordDictionary d({"BRAKES", "BRAKE", "ABLE", "ÉCLAIR", "ÉCLAT", "BRAKE"});
    const std::string text = d.Encode("note\nsecond line");
    // Each line gives how much of the word before is shared, then the rest: BRAKES is BRAKE plus
    // S, so 5S. The count is in UTF-8 bytes, not letters: ÉCLAT shares ÉCLA, where É takes two
    // bytes, so 5 and not 4.
    EXPECT_EQ(text, "# note\n# second line\n0ABLE\n0BRAKE\n5S\n0ÉCLAIR\n5T\n");
    auto back = WordDictionary::Parse(text);
    ASSERT_TRUE(back.ok()) << back.error();
    ASSERT_EQ(back->size(), 5u);
    EXPECT_EQ(back->at(4), "ÉCLAT");
    EXPECT_TRUE(back->Contains("BRAKE"));
    // A prefix of a stored word is not itself a word, and neither is a stored word with a letter
    // added.
    EXPECT_FALSE(back->Contains("BRAK"));
    EXPECT_FALSE(back->Contains("BRAKESS"));
    // The range is half open and covers BRAKE and BRAKES, which sorting puts side by side.
    const auto range = back->Narrow(back->All(), "BRAK");
    EXPECT_EQ(range.end - range.begin, 2u);
    EXPECT_TRUE(back->Narrow(back->All(), "C").empty());
}

// A text Parse must refuse, with the exact message it must give.
struct BadFile {
    const char* name;
    const char* text;
    const char* error;
};

class WordDictionaryRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(WordDictionaryRefuses, ABrokenFileNamingTheLine) {
    auto parsed = WordDictionary::Parse(GetParam().text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), GetParam().error);
}

// Note lines count in the line number, as NoCount shows. In Repeated, 4 with nothing after it
// spells ABLE again, so an equal word is as much out of order as a smaller one.
INSTANTIATE_TEST_SUITE_P(
    Files, WordDictionaryRefuses,
    ::testing::Values(BadFile{"NoCount", "# n\nABLE\n", "line 2 does not start with its shared length"},
                      BadFile{"SharesTooMuch", "0ABLE\n9S\n", "line 2 shares more letters than the word before has"},
                      BadFile{"OutOfOrder", "0BRAKE\n0ABLE\n", "line 2 is out of order"},
                      BadFile{"Repeated", "0ABLE\n4\n", "line 2 is out of order"},
                      BadFile{"NotUtf8", "0AB\xff\n", "line 1 is not a UTF-8 word"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BonusWords, FoundBonusWordsTravelWithASavedBoard) {
    Board board = MakeBoard({"CATS", "QQQQ"}, {{"CAT", 0, 0, 0, 1}});
    // STAC is CATS read backwards, so a word found against the reading direction is saved too.
    board.bonusWordsFound = {"QQQQ", "STAC"};
    const JsonNode record = board.ToJson();
    EXPECT_EQ(record["bonusWords"].Count(), 2);
    auto back = Board::FromSavedRecord(record);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->bonusWordsFound, board.bonusWordsFound);
    // A board with none writes no key, so level files and old saves stay as they were.
    board.bonusWordsFound.clear();
    EXPECT_FALSE(board.ToJson().Has("bonusWords"));
}

}  // namespace
}  // namespace lg
