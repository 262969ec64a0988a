/*
 * Feeds board records as JSON text to the checker and compares the complete list of problem lines,
 * in order, so a missing, extra or moved line fails a case. An empty list means that the record is
 * good. A placement gives a start cell and a step per letter: h moves along the columns, v along
 * the rows, and negative steps run backwards. Most cases on the 4x4 grid keep its letters and swap
 * in their own words and placements; two tests build a Board first and check that instead of the
 * text.
 */
#include "src/board/board_checker.h"

#include <gtest/gtest.h>

#include "src/board/board.h"

namespace lg {
namespace {

using Problems = std::vector<std::string>;

// 4x4 grid:   C A T S
//             O D X Y
//             W E O Z
//             Q R S G
const char kGood[] = R"({"rows":4,"cols":4,"words":["CATS","COW","DOG"],
  "boardCharacters":[["C","A","T","S"],["O","D","X","Y"],["W","E","O","Z"],["Q","R","S","G"]],
  "wordPlacements":[{"word":"CATS","row":0,"col":0,"h":1,"v":0},{"word":"COW","row":0,"col":0,"h":0,"v":1},
                    {"word":"DOG","row":1,"col":1,"h":1,"v":1}]})";

// The same record must pass as text and as a parsed board, so that the two ways into the checker
// agree on what is good.
TEST(BoardChecker, AcceptsAGoodRecordAndItsBoard) {
    EXPECT_EQ(BoardChecker::CheckText(kGood), Problems{});
    auto board = Board::FromText(kGood);
    // Stops here with the parser's message if the record is refused; the next line dereferences
    // the board and needs it to exist.
    ASSERT_TRUE(board) << board.error();
    EXPECT_EQ(BoardChecker::CheckBoard(*board), Problems{});
}

struct Case {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must not repeat within the table.
    const char* name;
    // Raw JSON text, which may be broken on purpose: it goes straight to the checker without a
    // Board being built.
    std::string record;
    // The lines in the order the checker gives them. In "Types", for instance, the faults in the
    // word list come first, then those of the placements, and last the word left without a
    // placement.
    Problems problems;
};

class BoardCheckerFinds : public ::testing::TestWithParam<Case> {};

// Compares whole lists instead of searching for a line, so a follow-on problem that the checker
// should have kept quiet about fails the case too.
TEST_P(BoardCheckerFinds, EachProblemOnALine) { EXPECT_EQ(BoardChecker::CheckText(GetParam().record), GetParam().problems); }

// Wraps the 4x4 letters of the good record around the given JSON arrays. The extra text goes in
// right after the placements, so it has to bring its own leading comma, as in
// ,"foundWords":["DOG"].
std::string Grid(const char* words, const char* placements, const char* extra = "") {
    return std::string(R"({"rows":4,"cols":4,"words":)") + words +
           R"(,"boardCharacters":[["C","A","T","S"],["O","D","X","Y"],["W","E","O","Z"],["Q","R","S","G"]],"wordPlacements":)" + placements +
           extra + "}";
}

// Positions count from 0. SYZGQ goes down from row 0, col 3: S, Y, Z and G fill rows 0 to 3 and Q
// would need row 4, so that cell is named. TAC runs backwards from col 2 to col 0 and still
// clashes with CATS, because direction does not matter along a line. Some faults end the check
// early: 1024 x 1025 breaks the limits, and its missing letters and empty word list are not
// reported as well. Lengths count characters, not bytes: three Greek letters take six bytes but
// leave a two-column grid only at col 2.
INSTANTIATE_TEST_SUITE_P(
    Records, BoardCheckerFinds,
    ::testing::Values(
        Case{"NotJson", "{", {"not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 2: "
                              "syntax error while parsing object key - unexpected end of input; expected string literal"}},
        Case{"Shape",
             R"({"rows":2,"cols":2,"words":["A"],"boardCharacters":[["A","B"],["C"],["D","E"]],
                 "wordPlacements":[{"word":"A","row":0,"col":0,"h":1,"v":0}]})",
             {"grid shape: 3 rows of letters, but \"rows\" is 2", "grid shape: row 1 has 1 letters, but \"cols\" is 2"}},
        Case{"CellNotOneCharacter",
             R"({"rows":1,"cols":3,"words":["AB"],"boardCharacters":[["A","BC",""]],
                 "wordPlacements":[{"word":"AB","row":0,"col":0,"h":1,"v":0}]})",
             {"cell row 0, col 1 is \"BC\", not one character", "cell row 0, col 2 is \"\", not one character"}},
        Case{"NoPlacement", Grid(R"(["CATS","COW"])", R"([{"word":"CATS","row":0,"col":0,"h":1,"v":0}])"),
             {"word \"COW\" has no placement"}},
        Case{"TwoPlacements",
             Grid(R"(["XY"])", R"([{"word":"XY","row":1,"col":2,"h":1,"v":0},{"word":"XY","row":1,"col":2,"h":1,"v":0}])"),
             {"word \"XY\" has 2 placements"}},
        Case{"LeavesGrid", Grid(R"(["SYZGQ"])", R"([{"word":"SYZGQ","row":0,"col":3,"h":0,"v":1}])"),
             {"placement 0 (\"SYZGQ\") leaves the grid at row 4, col 3"}},
        Case{"DoesNotSpell", Grid(R"(["CAT"])", R"([{"word":"CAT","row":0,"col":0,"h":0,"v":1}])"),
             {"placement 0 (\"CAT\") does not spell its word: row 1, col 0 holds 'O' where the word has 'A'"}},
        Case{"SameLine",
             Grid(R"(["CATS","ATS"])", R"([{"word":"CATS","row":0,"col":0,"h":1,"v":0},{"word":"ATS","row":0,"col":1,"h":1,"v":0}])"),
             {"words \"CATS\" and \"ATS\" share row 0, col 1 along the same line"}},
        Case{"SameLineOppositeWay",
             Grid(R"(["CATS","TAC"])", R"([{"word":"CATS","row":0,"col":0,"h":1,"v":0},{"word":"TAC","row":0,"col":2,"h":-1,"v":0}])"),
             {"words \"CATS\" and \"TAC\" share row 0, col 0 along the same line"}},
        Case{"NotInList", Grid(R"(["CATS"])", R"([{"word":"CATS","row":0,"col":0,"h":1,"v":0},{"word":"COW","row":0,"col":0,"h":0,"v":1}])"),
             {"placement 1 (\"COW\") is for a word that is not in the word list"}},
        Case{"BadSteps", Grid(R"(["C"])", R"([{"word":"C","row":0,"col":0,"h":0,"v":0}])"),
             {"placement 0 (\"C\") has no direction (h and v are both 0)"}},
        Case{"Types", Grid(R"(["CATS",4])", R"([{"word":"CATS","row":"x","col":0,"v":0},"COW"])"),
             {"\"words\"[1] is a number, not text", "placement 0 \"h\" is missing, not a number",
              "placement 1 is text, not an object", "word \"CATS\" has no placement"}},
        Case{"GridPastTheCaps", R"({"rows":1000000000,"cols":1000000000,"words":["A"],"boardCharacters":[],"wordPlacements":[]})",
             {"grid shape: 1000000000 x 1000000000 is larger than a board can be (at most 1024 rows and columns, 262144 cells)"}},
        Case{"TooManyCells", R"({"rows":1024,"cols":1025,"words":[],"boardCharacters":[],"wordPlacements":[]})",
             {"grid shape: 1024 x 1025 is larger than a board can be (at most 1024 rows and columns, 262144 cells)"}},
        Case{"FractionalSize", R"({"rows":2,"cols":2.5,"words":[],"boardCharacters":[],"wordPlacements":[]})",
             {"grid shape: \"cols\" is 2.5, not a whole number"}},
        Case{"MoreWordsThanCells", R"({"rows":1,"cols":2,"words":["A","B","C"],"boardCharacters":[["A","B"]],"wordPlacements":[]})",
             {"the board lists 3 words but its grid has only 2 cells"}},
        Case{"WordLongerThanAnyLine", Grid(("[\"" + std::string(1025, 'Q') + "\",\"" + std::string(2000, 'Q') + "\"]").c_str(), "[]"),
             {"word \"QQQQQQQQQQQQQQQQQQQQQQQQ\"... (1025 bytes) is longer than any board's line (1024 cells); 1 more words are too"}},
        Case{"MorePlacementsThanWords",
             Grid(R"(["CATS"])", R"([{"word":"CATS","row":0,"col":0,"h":1,"v":0},{"word":"CATS","row":0,"col":0,"h":1,"v":0},
                                     {"word":"CATS","row":0,"col":0,"h":1,"v":0},{"word":"DOG","row":1,"col":1,"h":1,"v":1}])"),
             {"placement 3 (\"DOG\") is for a word that is not in the word list", "word \"CATS\" has 3 placements"}},
        Case{"FoundWordUnknown", Grid(R"(["CATS"])", R"([{"word":"CATS","row":0,"col":0,"h":1,"v":0}])", R"(,"foundWords":["DOG"])"),
             {"found word \"DOG\" is not a word of the board"}},
        Case{"NoWords", R"({"rows":1,"cols":1,"words":[],"boardCharacters":[["A"]],"wordPlacements":[]})",
             {"the board has no words"}},
        // Letters beyond A to Z are one character each, whatever their UTF-8 length.
        Case{"LatinOneLetters", "{\"rows\":1,\"cols\":4,\"words\":[\"CAF\xC3\x89\"],"
                                "\"boardCharacters\":[[\"C\",\"A\",\"F\",\"\xC3\x89\"]],"
                                "\"wordPlacements\":[{\"word\":\"CAF\xC3\x89\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}",
             {}},
        Case{"TildeStrokeDiaeresisDown", "{\"rows\":3,\"cols\":1,\"words\":[\"\xC3\x91\xC3\x98\xC3\x9C\"],"
                                         "\"boardCharacters\":[[\"\xC3\x91\"],[\"\xC3\x98\"],[\"\xC3\x9C\"]],"
                                         "\"wordPlacements\":[{\"word\":\"\xC3\x91\xC3\x98\xC3\x9C\",\"row\":0,\"col\":0,"
                                         "\"h\":0,\"v\":1}]}",
             {}},
        Case{"GreekLeavesGrid", "{\"rows\":1,\"cols\":2,\"words\":[\"\xCE\xA9\xCE\xA3\xCE\x9B\"],"
                                "\"boardCharacters\":[[\"\xCE\xA9\",\"\xCE\xA3\"]],"
                                "\"wordPlacements\":[{\"word\":\"\xCE\xA9\xCE\xA3\xCE\x9B\",\"row\":0,\"col\":0,"
                                "\"h\":1,\"v\":0}]}",
             {"placement 0 (\"\xCE\xA9\xCE\xA3\xCE\x9B\") leaves the grid at row 0, col 2"}},
        Case{"GreekDoesNotSpell", "{\"rows\":1,\"cols\":2,\"words\":[\"\xCE\xA9\xCE\xA3\"],"
                                  "\"boardCharacters\":[[\"\xCE\xA9\",\"\xCF\x83\"]],"
                                  "\"wordPlacements\":[{\"word\":\"\xCE\xA9\xCE\xA3\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}",
             {"placement 0 (\"\xCE\xA9\xCE\xA3\") does not spell its word: row 0, col 1 holds '\xCF\x83' where the word "
              "has '\xCE\xA3'"}},
        Case{"TwoCodePointsInACell", "{\"rows\":1,\"cols\":1,\"words\":[\"E\"],\"boardCharacters\":[[\"E\xCC\x81\"]],"
                                     "\"wordPlacements\":[{\"word\":\"E\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}",
             {"cell row 0, col 0 is \"E\xCC\x81\", not one character"}},
        Case{"TwoLetterHint", "{\"rows\":1,\"cols\":1,\"words\":[\"\xC3\x89\"],\"boardCharacters\":[[\"\xC3\x89\"]],"
                              "\"wordPlacements\":[{\"word\":\"\xC3\x89\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}],"
                              "\"letterHintsUsed\":[\"\xC3\x89\",\"\xC3\x89\xC3\x89\"]}",
             {"\"letterHintsUsed\"[1] is \"\xC3\x89\xC3\x89\", not one character"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BoardChecker, WordsMayCrossAndTouchEndToEnd) {
    // CA and TS lie end to end on row 0; COW crosses CA on their shared C.
    const std::string record = Grid(R"(["CA","TS","COW"])",
                                    R"([{"word":"CA","row":0,"col":0,"h":1,"v":0},{"word":"TS","row":0,"col":2,"h":1,"v":0},
                                        {"word":"COW","row":0,"col":0,"h":0,"v":1}])");
    // Sharing a cell is a problem only along one line. CA steps by column and COW by row, so their
    // common C is fine, while CATS and ATS in the table both run along row 0 and are reported. CA
    // ends at col 1 and TS begins at col 2, so those two share no cell at all.
    EXPECT_EQ(BoardChecker::CheckText(record), Problems{});
}

TEST(BoardChecker, BoardWithABlankCell) {
    auto board = Board::FromText(kGood);
    ASSERT_TRUE(board);
    // No word passes through row 3, col 0: CATS fills row 0, COW ends at row 2, and DOG runs
    // diagonally to row 3, col 3. The blank therefore breaks no spelling and is the only problem
    // to report.
    board->boardCharacters[3][0] = Board::BlankChar;
    // The blank is set on the parsed board and not in the text, so this line of the report is
    // reached through CheckBoard.
    EXPECT_EQ(BoardChecker::CheckBoard(*board), Problems{"cell row 3, col 0 holds no letter"});
}

}  // namespace
}  // namespace lg
