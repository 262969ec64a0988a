#include "src/board/board.h"

#include <gtest/gtest.h>

namespace lg {
namespace {

Board SmallBoard() {
    Board b;
    b.rows = 2;
    b.cols = 3;
    b.words = {"CAT"};
    b.boardCharacters = {{'C', 'A', 'T'}, {'X', 'Y', 'Z'}};
    b.wordPlacements.push_back({"CAT", Position(0, 0), 0, 1});
    return b;
}

TEST(Board, NewBoardHasNoDifficultyAndNoProgress) {
    Board b;
    EXPECT_EQ(b.difficultyIndex, -1);
    EXPECT_TRUE(b.foundWords.empty());
    EXPECT_TRUE(b.letterHintsUsed.empty());
    EXPECT_EQ(Board::BlankChar, '\0');
}

TEST(Board, RecordWritesKeysInOrderAndLeavesOutEmptyProgress) {
    const JsonNode json = SmallBoard().ToJson();
    EXPECT_EQ(json.Keys(), (std::vector<std::string>{"rows", "cols", "words", "boardCharacters", "wordPlacements"}));
    EXPECT_EQ(json.Dump(),
              R"({"rows":2,"cols":3,"words":["CAT"],"boardCharacters":[["C","A","T"],["X","Y","Z"]],)"
              R"("wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0}]})");
}

TEST(Board, RecordWritesProgressKeysOnlyWhenSet) {
    Board b = SmallBoard();
    b.difficultyIndex = 2;
    b.foundWords.insert("CAT");
    b.letterHintsUsed.insert('E');
    const JsonNode json = b.ToJson();
    EXPECT_EQ(json.Keys(), (std::vector<std::string>{"rows", "cols", "words", "boardCharacters", "wordPlacements",
                                                     "difficultyIndex", "foundWords", "letterHintsUsed"}));
    EXPECT_EQ(json["difficultyIndex"].AsInt(), 2);
    EXPECT_EQ(json["foundWords"].Dump(), R"(["CAT"])");
    EXPECT_EQ(json["letterHintsUsed"].Dump(), R"(["E"])");

    auto back = Board::FromRecord(json);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->letterHintsUsed, std::set<char>{'E'});
    EXPECT_EQ(*back, b);
}

TEST(Board, RecordWithoutProgressKeysReadsBackToDefaults) {
    auto back = Board::FromRecord(SmallBoard().ToJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->difficultyIndex, -1);
    EXPECT_TRUE(back->foundWords.empty());
    EXPECT_TRUE(back->letterHintsUsed.empty());
    EXPECT_EQ(*back, SmallBoard());
}

TEST(Board, UpwardsPlacementWritesItsSteps) {
    Board b;
    b.rows = 6;
    b.cols = 3;
    b.boardCharacters.assign(6, std::vector<char>(3, 'Q'));
    const std::string word = "WORD";
    for (int k = 0; k < 4; ++k) b.boardCharacters[5 - k][2] = word[k];
    b.words = {word};
    b.wordPlacements.push_back({word, Position(5, 2), -1, 0});
    const JsonNode p = b.ToJson()["wordPlacements"][0];
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"word", "row", "col", "h", "v"}));
    EXPECT_EQ(p["row"].AsInt(), 5);
    EXPECT_EQ(p["col"].AsInt(), 2);
    EXPECT_EQ(p["h"].AsInt(), 0);
    EXPECT_EQ(p["v"].AsInt(), -1);
    const auto& wp = b.wordPlacements[0];
    EXPECT_EQ(wp.startingPosition.row + 3 * wp.verticalDirection, 2);
    EXPECT_EQ(wp.startingPosition.col + 3 * wp.horizontalDirection, 2);
    EXPECT_TRUE(Board::FromRecord(b.ToJson())) << "reads back";
}

TEST(Board, ReadsLenientlyAsTheGameExpects) {
    // Number text reads as the number; a cell is the first character of its string; absent
    // lists read as empty.
    auto b = Board::FromText(R"({"rows":"1","cols":2.9,"boardCharacters":[["Ab","c"]],"foundWords":["X"]})");
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->rows, 1);
    EXPECT_EQ(b->cols, 2);
    EXPECT_EQ(b->boardCharacters, (std::vector<std::vector<char>>{{'A', 'c'}}));
    EXPECT_TRUE(b->words.empty());
    EXPECT_TRUE(b->wordPlacements.empty());
    EXPECT_EQ(b->foundWords, std::set<std::string>{"X"});

    auto empty = Board::FromText("{}");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(*empty, Board());
}

TEST(Board, WordWithSpacesLiesOnTheGridWithoutThem) {
    auto b = Board::FromText(R"({"rows":1,"cols":8,"words":["ICE CREAM"],
        "boardCharacters":[["I","C","E","C","R","E","A","M"]],
        "wordPlacements":[{"word":"ICE CREAM","row":0,"col":0,"h":1,"v":0}]})");
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->words[0], "ICE CREAM");
}

TEST(Board, FromJsonReplacesWhatTheBoardHeld) {
    Board b = SmallBoard();
    b.foundWords.insert("CAT");
    ASSERT_TRUE(b.FromJson(*JsonNode::Parse(R"({"rows":1,"cols":1,"boardCharacters":[["Q"]]})")));
    EXPECT_EQ(b.rows, 1);
    EXPECT_TRUE(b.words.empty());
    EXPECT_TRUE(b.foundWords.empty());
}

struct Malformed {
    const char* name;
    const char* record;
    const char* error;
};

class BoardMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(BoardMalformed, FailsNamingTheProblemAndKeepsTheBoard) {
    const Malformed& m = GetParam();
    auto json = JsonNode::Parse(m.record);
    ASSERT_TRUE(json) << json.error();
    Board b = SmallBoard();
    const Status status = b.FromJson(*json);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), m.error);
    EXPECT_EQ(b, SmallBoard());
}

const char kGrid[] = R"("rows":2,"cols":3,"boardCharacters":[["C","A","T"],["X","Y","Z"]])";

std::string With(const char* rest) { return std::string("{") + kGrid + "," + rest + "}"; }

const std::string kBadStep = With(R"("words":["CAT"],"wordPlacements":[{"word":"CAT","row":0,"col":0,"h":2,"v":0}])");
const std::string kNoStep = With(R"("words":["CAT"],"wordPlacements":[{"word":"CAT","row":0,"col":0,"h":0,"v":0}])");
const std::string kOutside = With(R"("words":["CAT"],"wordPlacements":[{"word":"CAT","row":1,"col":1,"h":1,"v":0}])");
const std::string kMismatch = With(R"("words":["CAR"],"wordPlacements":[{"word":"CAR","row":0,"col":0,"h":1,"v":0}])");
const std::string kWordType = With(R"("words":["CAT"],"wordPlacements":[{"word":7,"row":0,"col":0,"h":1,"v":0}])");
const std::string kRowType = With(R"("words":["CAT"],"wordPlacements":[{"word":"CAT","row":[0],"col":0,"h":1,"v":0}])");
const std::string kPlacementType = With(R"("words":["CAT"],"wordPlacements":["CAT"])");
const std::string kWordsType = With(R"("words":"CAT")");
const std::string kWordEntry = With(R"("words":["CAT",null])");
const std::string kHintEmpty = With(R"("letterHintsUsed":[""])");
const std::string kFoundType = With(R"("foundWords":{"CAT":true})");
const std::string kDifficultyType = With(R"("difficultyIndex":true)");

INSTANTIATE_TEST_SUITE_P(
    Records, BoardMalformed,
    ::testing::Values(
        Malformed{"NotObject", "[1,2]", "the board record is an array, not an object"},
        Malformed{"RowsType", R"({"rows":{},"cols":1})", "\"rows\" is an object, not a number"},
        Malformed{"ColsType", R"({"rows":1,"cols":[1]})", "\"cols\" is an array, not a number"},
        Malformed{"DifficultyType", kDifficultyType.c_str(), "\"difficultyIndex\" is a boolean, not a number"},
        Malformed{"EmptyCell", R"({"rows":1,"cols":2,"boardCharacters":[["A",""]]})",
                  "\"boardCharacters\"[0][1] is an empty string"},
        Malformed{"CellType", R"({"rows":1,"cols":2,"boardCharacters":[["A",5]]})",
                  "\"boardCharacters\"[0][1] is a number, not text"},
        Malformed{"RowNotArray", R"({"rows":1,"cols":2,"boardCharacters":["AB"]})",
                  "\"boardCharacters\"[0] is text, not an array"},
        Malformed{"GridType", R"({"rows":1,"cols":2,"boardCharacters":"AB"})",
                  "\"boardCharacters\" is text, not an array"},
        Malformed{"ShortRow", R"({"rows":2,"cols":2,"boardCharacters":[["A","B"],["C"]]})",
                  "\"boardCharacters\"[1] has 1 cells but \"cols\" is 2"},
        Malformed{"TooFewRows", R"({"rows":3,"cols":1,"boardCharacters":[["A"],["B"]]})",
                  "\"boardCharacters\" has 2 rows but \"rows\" is 3"},
        Malformed{"BadStep", kBadStep.c_str(), "\"wordPlacements\"[0] (\"CAT\") has steps h 2, v 0; each must be -1, 0 or 1"},
        Malformed{"NoStep", kNoStep.c_str(), "\"wordPlacements\"[0] (\"CAT\") has no direction (h and v are both 0)"},
        Malformed{"Outside", kOutside.c_str(), "\"wordPlacements\"[0] (\"CAT\") leaves the 2x3 grid at row 1, col 3"},
        Malformed{"Mismatch", kMismatch.c_str(),
                  "\"wordPlacements\"[0] (\"CAR\") does not match the grid: row 0, col 2 holds 'T' where the word has 'R'"},
        Malformed{"PlacementWordType", kWordType.c_str(), "\"wordPlacements\"[0].word is a number, not text"},
        Malformed{"PlacementRowType", kRowType.c_str(), "\"wordPlacements\"[0].row is an array, not a number"},
        Malformed{"PlacementType", kPlacementType.c_str(), "\"wordPlacements\"[0] is text, not an object"},
        Malformed{"WordsType", kWordsType.c_str(), "\"words\" is text, not an array"},
        Malformed{"WordEntryType", kWordEntry.c_str(), "\"words\"[1] is null, not text"},
        Malformed{"EmptyHint", kHintEmpty.c_str(), "\"letterHintsUsed\"[0] is an empty string"},
        Malformed{"FoundType", kFoundType.c_str(), "\"foundWords\" is an object, not an array"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

TEST(Board, TextThatIsNotJsonFails) {
    auto b = Board::FromText("{\"rows\":");
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error().rfind("not valid JSON: ", 0), 0u) << b.error();
}

TEST(Board, DirectionNames) {
    const char* names[] = {"Up", "UpRight", "Right", "DownRight", "Down", "DownLeft", "Left", "UpLeft", "COUNT"};
    for (int d = 0; d <= 8; ++d) EXPECT_STREQ(Board::WordDirectionName(static_cast<Board::WordDirection>(d)), names[d]);
}

}  // namespace
}  // namespace lg
