#include "src/board/board.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"

namespace lg {
namespace {

Board SmallBoard() {
    Board b;
    b.rows = 2;
    b.cols = 3;
    b.words = {"CAT"};
    b.boardCharacters = {{U'C', U'A', U'T'}, {U'X', U'Y', U'Z'}};
    b.wordPlacements.push_back({"CAT", Position(0, 0), 0, 1});
    return b;
}

TEST(Board, NewBoardHasNoDifficultyAndNoProgress) {
    Board b;
    EXPECT_EQ(b.difficultyIndex, -1);
    EXPECT_TRUE(b.foundWords.empty());
    EXPECT_TRUE(b.letterHintsUsed.empty());
    EXPECT_EQ(Board::BlankChar, U'\0');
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
    b.letterHintsUsed.insert(U'E');
    const JsonNode json = b.ToJson();
    EXPECT_EQ(json.Keys(), (std::vector<std::string>{"rows", "cols", "words", "boardCharacters", "wordPlacements",
                                                     "difficultyIndex", "foundWords", "letterHintsUsed"}));
    EXPECT_EQ(json["difficultyIndex"].AsInt(), 2);
    EXPECT_EQ(json["foundWords"].Dump(), R"(["CAT"])");
    EXPECT_EQ(json["letterHintsUsed"].Dump(), R"(["E"])");

    auto back = Board::FromRecord(json);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->letterHintsUsed, std::set<char32_t>{U'E'});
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
    b.boardCharacters.assign(6, std::vector<char32_t>(3, U'Q'));
    const std::string word = "WORD";
    for (int k = 0; k < 4; ++k) b.boardCharacters[5 - k][2] = static_cast<char32_t>(word[k]);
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
    // Number text reads as the number; absent lists read as empty.
    auto b = Board::FromText(R"({"rows":"1","cols":2.9,"boardCharacters":[["A","c"]],"foundWords":["X"]})");
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->rows, 1);
    EXPECT_EQ(b->cols, 2);
    EXPECT_EQ(b->boardCharacters, (std::vector<std::vector<char32_t>>{{U'A', U'c'}}));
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
const std::string kHintTwo = With("\"letterHintsUsed\":[\"\xC3\x89\xC3\x89\"]");
// A 2 x 2 grid of Greek capitals: \u03A9 \u0394 over \u0398 \u03A8; the word runs down the diagonal.
const std::string kGreekMismatch =
    "{\"rows\":2,\"cols\":2,\"boardCharacters\":[[\"\xCE\xA9\",\"\xCE\x94\"],[\"\xCE\x98\",\"\xCE\xA8\"]],"
    "\"words\":[\"\xCE\xA9\xCE\xA3\"],\"wordPlacements\":[{\"word\":\"\xCE\xA9\xCE\xA3\",\"row\":0,\"col\":0,\"h\":1,\"v\":1}]}";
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
        Malformed{"TwoLetterCell", R"({"rows":1,"cols":2,"boardCharacters":[["Ab","c"]]})",
                  "\"boardCharacters\"[0][0] is \"Ab\", not one character"},
        Malformed{"LetterAndAccentCell", "{\"rows\":1,\"cols\":1,\"boardCharacters\":[[\"E\xCC\x81\"]]}",
                  "\"boardCharacters\"[0][0] is \"E\xCC\x81\", not one character"},
        Malformed{"TwoLetterHint", kHintTwo.c_str(), "\"letterHintsUsed\"[0] is \"\xC3\x89\xC3\x89\", not one character"},
        Malformed{"GreekMismatch", kGreekMismatch.c_str(),
                  "\"wordPlacements\"[0] (\"\xCE\xA9\xCE\xA3\") does not match the grid: row 1, col 1 holds "
                  "'\xCE\xA8' where the word has '\xCE\xA3'"},
        Malformed{"FoundType", kFoundType.c_str(), "\"foundWords\" is an object, not an array"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// Letters beyond A to Z: each cell holds one code point, written as its UTF-8 text.
struct UnicodeCase {
    const char* name;
    std::u32string row;     // a 1-row grid
    const char* word;       // UTF-8, placed left to right from column 0
    const char* cellsJson;  // the "boardCharacters" the record writes
    char32_t hint;
};

class BoardUnicode : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(BoardUnicode, EachCellIsOneCodePointInTheRecordAndBack) {
    const UnicodeCase& c = GetParam();
    Board b;
    b.rows = 1;
    b.cols = static_cast<int>(c.row.size());
    b.boardCharacters = {std::vector<char32_t>(c.row.begin(), c.row.end())};
    b.words = {c.word};
    b.wordPlacements.push_back({c.word, Position(0, 0), 0, 1});
    b.letterHintsUsed.insert(c.hint);
    const JsonNode json = b.ToJson();
    EXPECT_EQ(json["boardCharacters"].Dump(), c.cellsJson);
    EXPECT_EQ(json["letterHintsUsed"][0].AsString(), utf8::Encode(c.hint));

    auto back = Board::FromText(json.Dump());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, b);
    EXPECT_EQ(back->boardCharacters[0].size(), c.row.size());
    EXPECT_EQ(Board::LettersOf(c.word), c.row.substr(0, Board::LettersOf(c.word).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Letters, BoardUnicode,
    ::testing::Values(
        UnicodeCase{"EAcute", U"CAF\u00C9", "CAF\xC3\x89", "[[\"C\",\"A\",\"F\",\"\xC3\x89\"]]", U'\u00C9'},
        UnicodeCase{"NTilde", U"NI\u00D1O", "NI\xC3\x91O", "[[\"N\",\"I\",\"\xC3\x91\",\"O\"]]", U'\u00D1'},
        UnicodeCase{"UDiaeresis", U"M\u00DCHLE", "M\xC3\x9CHLE", "[[\"M\",\"\xC3\x9C\",\"H\",\"L\",\"E\"]]", U'\u00DC'},
        UnicodeCase{"OStroke", U"\u00D8YX", "\xC3\x98Y", "[[\"\xC3\x98\",\"Y\",\"X\"]]", U'\u00D8'},
        UnicodeCase{"GreekWithSpace", U"\u03A9\u039C\u0395\u0393\u0391", "\xCE\xA9\xCE\x9C\xCE\x95 \xCE\x93\xCE\x91",
                    "[[\"\xCE\xA9\",\"\xCE\x9C\",\"\xCE\x95\",\"\xCE\x93\",\"\xCE\x91\"]]", U'\u03A9'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Board, LettersOfCountsCodePointsAndDropsSpaces) {
    EXPECT_EQ(Board::LettersOf("CAF\xC3\x89"), U"CAF\u00C9");
    EXPECT_EQ(Board::LettersOf("ICE CREAM"), U"ICECREAM");
    EXPECT_EQ(Board::LettersOf("\xCE\xB1 \xCF\x89"), U"\u03B1\u03C9");
    EXPECT_TRUE(Board::LettersOf("CAF\xC9").empty()) << "Latin-1 bytes are not UTF-8";
    EXPECT_EQ(Board::DescribeLetter(U'\u00C9'), "'\xC3\x89'");
    EXPECT_EQ(Board::DescribeLetter(U'\u0007'), "U+0007");
}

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
