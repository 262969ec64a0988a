/*
 * Checks how a Board is written as a JSON record and read back, and which records are refused.
 * Most tests start from a small valid board, or from record text with one thing broken, and pass
 * it through ToJson, FromRecord, FromJson or FromText. What is written must read back as an equal
 * board, and a refusal must carry an exact message. The refusal tests also run BoardChecker on the
 * same text, so that the game and the checker cannot drift apart. The rest covers letters beyond A
 * to Z, the limits on size and nesting, and the names of directions.
 */
#include "src/board/board.h"
#include "src/board/board_checker.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"

namespace lg {
namespace {

// A valid board with CAT along its first row, filler below and no progress set. It must stay
// valid, since several tests expect its record to read back without error.
Board SmallBoard() {
    Board b;
    b.rows = 2;
    b.cols = 3;
    b.words = {"CAT"};
    b.boardCharacters = {{U'C', U'A', U'T'}, {U'X', U'Y', U'Z'}};
    // The steps are given here as v, then h, so 0, 1 runs right; the record writes them the other
    // way round, h before v.
    b.wordPlacements.push_back({"CAT", Position(0, 0), 0, 1});
    return b;
}

// An index of -1 stands for no difficulty, which keeps it apart from 0, a value that could be a
// real index.
TEST(Board, NewBoardHasNoDifficultyAndNoProgress) {
    Board b;
    EXPECT_EQ(b.difficultyIndex, -1);
    EXPECT_TRUE(b.foundWords.empty());
    EXPECT_TRUE(b.letterHintsUsed.empty());
    EXPECT_EQ(Board::BlankChar, U'\0');
}

TEST(Board, RecordWritesKeysInOrderAndLeavesOutEmptyProgress) {
    const JsonNode json = SmallBoard().ToJson();
    // Keys are compared as an ordered list: the record's layout is fixed, and progress that is not
    // set adds no key at all.
    EXPECT_EQ(json.Keys(), (std::vector<std::string>{"rows", "cols", "words", "boardCharacters", "wordPlacements"}));
    // The exact text is pinned, so a change in key order, spacing or number format shows up here.
    EXPECT_EQ(json.Dump(),
              R"({"rows":2,"cols":3,"words":["CAT"],"boardCharacters":[["C","A","T"],["X","Y","Z"]],)"
              R"("wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0}]})");
}

// The counterpart of the test above: once set, each of the three progress fields adds its key,
// after the five fixed ones.
TEST(Board, RecordWritesProgressKeysOnlyWhenSet) {
    Board b = SmallBoard();
    b.difficultyIndex = 2;
    b.foundWords.insert("CAT");
    // A hint is held as a code point but written as a one-letter string, as the cells are.
    b.letterHintsUsed.insert(U'E');
    const JsonNode json = b.ToJson();
    EXPECT_EQ(json.Keys(), (std::vector<std::string>{"rows", "cols", "words", "boardCharacters", "wordPlacements",
                                                     "difficultyIndex", "foundWords", "letterHintsUsed"}));
    EXPECT_EQ(json["difficultyIndex"].AsInt(), 2);
    EXPECT_EQ(json["foundWords"].Dump(), R"(["CAT"])");
    EXPECT_EQ(json["letterHintsUsed"].Dump(), R"(["E"])");

    // Reading back proves that progress survives the trip; the assertion comes first because the
    // result is dereferenced below.
    auto back = Board::FromRecord(json);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->letterHintsUsed, std::set<char32_t>{U'E'});
    EXPECT_EQ(*back, b);
}

// Absent progress keys must read as the defaults of a new board, and not as an error, because
// ToJson leaves them out when there is no progress.
TEST(Board, RecordWithoutProgressKeysReadsBackToDefaults) {
    auto back = Board::FromRecord(SmallBoard().ToJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->difficultyIndex, -1);
    EXPECT_TRUE(back->foundWords.empty());
    EXPECT_TRUE(back->letterHintsUsed.empty());
    EXPECT_EQ(*back, SmallBoard());
}

// A step of -1 has to survive in the record as a negative number, and the start must stay the cell
// of the first letter, even though it is the lowest one.
TEST(Board, UpwardsPlacementWritesItsSteps) {
    Board b;
    b.rows = 6;
    b.cols = 3;
    // The rest of the grid is filled with Q, which is not in the word, so only the intended cells
    // can spell it.
    b.boardCharacters.assign(6, std::vector<char32_t>(3, U'Q'));
    const std::string word = "WORD";
    // W goes to row 5, O to row 4, R to row 3 and D to row 2, all in column 2. The cast per byte
    // works only because the word is plain ASCII.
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
    // The fourth letter is 3 steps from the start: 5 + 3 * -1 = 2, and the column stays 2.
    EXPECT_EQ(wp.startingPosition.row + 3 * wp.verticalDirection, 2);
    EXPECT_EQ(wp.startingPosition.col + 3 * wp.horizontalDirection, 2);
    EXPECT_TRUE(Board::FromRecord(b.ToJson())) << "reads back";
}

// Numbers are read leniently: the text "1" counts as 1 and 2.0 as 2. Lists of progress that are
// absent become empty.
TEST(Board, ReadsNumberTextAsTheNumberAndAbsentListsAsEmpty) {
    auto b = Board::FromText(R"({"rows":"1","cols":2.0,"words":["AC"],"boardCharacters":[["A","C"]],
        "wordPlacements":[{"word":"AC","row":"0","col":0,"h":1,"v":0}]})");
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->rows, 1);
    EXPECT_EQ(b->cols, 2);
    EXPECT_EQ(b->boardCharacters, (std::vector<std::vector<char32_t>>{{U'A', U'C'}}));
    EXPECT_TRUE(b->foundWords.empty());
    EXPECT_TRUE(b->letterHintsUsed.empty());
    EXPECT_EQ(b->difficultyIndex, -1);
}

// The word has nine characters, but the grid is only eight wide. It fits because the space takes
// no cell, while the word list keeps the spelling with the space.
TEST(Board, WordWithSpacesLiesOnTheGridWithoutThem) {
    auto b = Board::FromText(R"({"rows":1,"cols":8,"words":["ICE CREAM"],
        "boardCharacters":[["I","C","E","C","R","E","A","M"]],
        "wordPlacements":[{"word":"ICE CREAM","row":0,"col":0,"h":1,"v":0}]})");
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->words[0], "ICE CREAM");
}

TEST(Board, FromJsonReplacesWhatTheBoardHeld) {
    Board b = SmallBoard();
    // The new record has no "foundWords", so this entry must vanish: reading replaces the whole
    // board and does not merge into it.
    b.foundWords.insert("CAT");
    ASSERT_TRUE(b.FromJson(*JsonNode::Parse(
        R"({"rows":1,"cols":1,"words":["Q"],"boardCharacters":[["Q"]],"wordPlacements":[{"word":"Q","row":0,"col":0,"h":1,"v":0}]})")));
    EXPECT_EQ(b.rows, 1);
    EXPECT_EQ(b.words, std::vector<std::string>{"Q"});
    EXPECT_TRUE(b.foundWords.empty());
}

// One record that is valid JSON but not a valid board, with the exact message expected from each
// way of reading it.
struct Malformed {
    const char* name;
    std::string record;
    const char* error;
};

class BoardMalformed : public ::testing::TestWithParam<Malformed> {};

// The game refuses exactly what the level tool's check refuses, with check's first line as the reason.
TEST_P(BoardMalformed, FailsNamingTheProblemAsCheckDoesAndKeepsTheBoard) {
    const Malformed& m = GetParam();
    // The text has to parse, so that the refusal tested below comes from the board's own rules and
    // not from the JSON parser.
    auto json = JsonNode::Parse(m.record);
    ASSERT_TRUE(json) << json.error();
    // Starts from a filled board so that a partial write during the failed read would be seen; the
    // board must still equal SmallBoard afterwards.
    Board b = SmallBoard();
    const Status status = b.FromJson(*json);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), m.error);
    EXPECT_EQ(b, SmallBoard());
    // The checker may report several problems for one record, and only the first has to match the
    // reason given by the board.
    const std::vector<std::string> problems = BoardChecker::CheckText(m.record);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), status.error());
    auto fromText = Board::FromText(m.record);
    ASSERT_FALSE(fromText);
    EXPECT_EQ(fromText.error(), m.error);
}

// A good 2 x 3 board with CAT on its first row; each case below breaks one thing of it.
std::string Rec(const std::string& rows = R"("rows":2,"cols":3)",
                const std::string& grid = R"([["C","A","T"],["X","Y","Z"]])",
                const std::string& words = R"(["CAT"])",
                const std::string& placements = R"([{"word":"CAT","row":0,"col":0,"h":1,"v":0}])",
                const std::string& extra = "") {
    // The pieces are pasted in as raw JSON. `rows` therefore carries both the "rows" and the
    // "cols" pair, and `extra` has to begin with its own comma.
    return "{" + rows + R"(,"words":)" + words + R"(,"boardCharacters":)" + grid + R"(,"wordPlacements":)" + placements +
           extra + "}";
}
// Breaks only the placements; the text passed in must be the whole array, brackets included.
std::string Placed(const char* placement) { return Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"(["CAT"])", placement); }
// A 2 x 2 grid of Greek capitals: \u03A9 \u0394 over \u0398 \u03A8; the word runs down the diagonal.
const std::string kGreekMismatch =
    "{\"rows\":2,\"cols\":2,\"boardCharacters\":[[\"\xCE\xA9\",\"\xCE\x94\"],[\"\xCE\x98\",\"\xCE\xA8\"]],"
    "\"words\":[\"\xCE\xA9\xCE\xA3\"],\"wordPlacements\":[{\"word\":\"\xCE\xA9\xCE\xA3\",\"row\":0,\"col\":0,\"h\":1,\"v\":1}]}";

// Where a record has several faults, the message shows which check comes first. "Huge" is refused
// for its size before its two rows are counted, and "TwoPlacements" for the count although the
// second placement reads TAC. "Outside" starts CAT at column 1, so its letters need columns 1, 2
// and 3, and 3 is the first one off a grid three wide. "LetterAndAccentCell" holds E and a
// combining accent, which look like one character but are two code points.
INSTANTIATE_TEST_SUITE_P(
    Records, BoardMalformed,
    ::testing::Values(
        Malformed{"NotObject", "[1,2]", "the record is an array, not a JSON object"},
        Malformed{"RowsType", Rec(R"("rows":{},"cols":3)"), "\"rows\" is an object, not a number"},
        Malformed{"ColsType", Rec(R"("rows":2,"cols":[3])"), "\"cols\" is an array, not a number"},
        Malformed{"DifficultyType", Rec(R"("rows":2,"cols":3,"difficultyIndex":true)"), "\"difficultyIndex\" is a boolean, not a number"},
        Malformed{"EmptyCell", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","","Z"]])"), "cell row 1, col 1 is \"\", not one character"},
        Malformed{"TwoLetterCell", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","YY","Z"]])"), "cell row 1, col 1 is \"YY\", not one character"},
        Malformed{"CellType", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X",5,"Z"]])"), "cell row 1, col 1 is a number, not text"},
        Malformed{"RowNotArray", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],"XYZ"])"), "\"boardCharacters\"[1] is text, not an array"},
        Malformed{"GridType", Rec(R"("rows":2,"cols":3)", R"("CATXYZ")"), "\"boardCharacters\" is text, not an array"},
        Malformed{"ShortRow", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y"]])"), "grid shape: row 1 has 2 letters, but \"cols\" is 3"},
        Malformed{"TooFewRows", Rec(R"("rows":3,"cols":3)"), "grid shape: 2 rows of letters, but \"rows\" is 3"},
        Malformed{"NoRows", Rec(R"("rows":0,"cols":3)", "[]"), "grid shape: \"rows\" is 0, a grid needs at least one row"},
        Malformed{"NegativeCols", Rec(R"("rows":2,"cols":-3)"), "grid shape: \"cols\" is -3, a grid needs at least one column"},
        Malformed{"NaNText", Rec(R"("rows":"NaN","cols":3)"), "grid shape: \"rows\" is 0, a grid needs at least one row"},
        Malformed{"Huge", Rec(R"("rows":1e9,"cols":1e9)"),
                  "grid shape: 1000000000 x 1000000000 is larger than a board can be (at most 1024 rows and columns, 262144 cells)"},
        Malformed{"NoWords", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", "[]", "[]"), "the board has no words"},
        Malformed{"WordWithoutPlacement", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"(["CAT","DOG"])"),
                  "word \"DOG\" has no placement"},
        Malformed{"BadStep", Placed(R"([{"word":"CAT","row":0,"col":0,"h":2,"v":0}])"),
                  "placement 0 (\"CAT\") has steps h 2, v 0; each must be -1, 0 or 1"},
        Malformed{"NoStep", Placed(R"([{"word":"CAT","row":0,"col":0,"h":0,"v":0}])"),
                  "placement 0 (\"CAT\") has no direction (h and v are both 0)"},
        Malformed{"Outside", Placed(R"([{"word":"CAT","row":1,"col":1,"h":1,"v":0}])"), "placement 0 (\"CAT\") leaves the grid at row 1, col 3"},
        Malformed{"Mismatch", Placed(R"([{"word":"CAT","row":1,"col":0,"h":1,"v":0}])"),
                  "placement 0 (\"CAT\") does not spell its word: row 1, col 0 holds 'X' where the word has 'C'"},
        Malformed{"PlacementWordType", Placed(R"([{"word":7,"row":0,"col":0,"h":1,"v":0}])"), "placement 0 \"word\" is a number, not text"},
        Malformed{"PlacementRowType", Placed(R"([{"word":"CAT","row":[0],"col":0,"h":1,"v":0}])"),
                  "placement 0 \"row\" is an array, not a number"},
        Malformed{"PlacementType", Placed(R"(["CAT"])"), "placement 0 is text, not an object"},
        Malformed{"TwoPlacements", Placed(R"([{"word":"CAT","row":0,"col":0,"h":1,"v":0},{"word":"CAT","row":0,"col":2,"h":-1,"v":0}])"),
                  "word \"CAT\" has 2 placements"},
        Malformed{"WordsType", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"("CAT")"), "\"words\" is text, not an array"},
        Malformed{"WordEntryType", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"(["CAT",null])"),
                  "\"words\"[1] is missing, not text"},
        Malformed{"EmptyHint", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"(["CAT"])",
                                   R"([{"word":"CAT","row":0,"col":0,"h":1,"v":0}])", R"(,"letterHintsUsed":[""])"),
                  "\"letterHintsUsed\"[0] is \"\", not one character"},
        Malformed{"LetterAndAccentCell", Rec(R"("rows":2,"cols":3)", "[[\"C\",\"A\",\"T\"],[\"X\",\"E\xCC\x81\",\"Z\"]]"),
                  "cell row 1, col 1 is \"E\xCC\x81\", not one character"},
        Malformed{"TwoLetterHint", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"(["CAT"])",
                                       R"([{"word":"CAT","row":0,"col":0,"h":1,"v":0}])", ",\"letterHintsUsed\":[\"\xC3\x89\xC3\x89\"]"),
                  "\"letterHintsUsed\"[0] is \"\xC3\x89\xC3\x89\", not one character"},
        Malformed{"GreekMismatch", kGreekMismatch,
                  "placement 0 (\"\xCE\xA9\xCE\xA3\") does not spell its word: row 1, col 1 holds "
                  "'\xCE\xA8' where the word has '\xCE\xA3'"},
        Malformed{"FoundType", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"(["CAT"])",
                                   R"([{"word":"CAT","row":0,"col":0,"h":1,"v":0}])", R"(,"foundWords":{"CAT":true})"),
                  "\"foundWords\" is an object, not an array"},
        Malformed{"FoundNotOnTheBoard", Rec(R"("rows":2,"cols":3)", R"([["C","A","T"],["X","Y","Z"]])", R"(["CAT"])",
                                            R"([{"word":"CAT","row":0,"col":0,"h":1,"v":0}])", R"(,"foundWords":["DOG"])"),
                  "found word \"DOG\" is not a word of the board"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// Letters beyond A to Z: each cell holds one code point, written as its UTF-8 text.
struct UnicodeCase {
    const char* name;
    // May be longer than the word: in "OStroke" the word takes two of the three cells and X is
    // filler.
    std::u32string row;     // a 1-row grid
    const char* word;       // UTF-8, placed left to right from column 0
    const char* cellsJson;  // the "boardCharacters" the record writes
    // Stored in the record as UTF-8 text, so a letter outside ASCII tests the hint list as well as
    // the grid.
    char32_t hint;
};

class BoardUnicode : public ::testing::TestWithParam<UnicodeCase> {};

// Builds a one-row board, checks the text written for its cells and hint, then reads it back and
// expects an equal board.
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

    // Goes through dumped text and not the JSON node, so that encoding and parsing the letters are
    // part of the trip.
    auto back = Board::FromText(json.Dump());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, b);
    EXPECT_EQ(back->boardCharacters[0].size(), c.row.size());
    // Ties the UTF-8 word to the code points on the grid: the word's letters, without spaces, must
    // be the start of the row.
    EXPECT_EQ(Board::LettersOf(c.word), c.row.substr(0, Board::LettersOf(c.word).size()));
}

// "GreekWithSpace" joins both rules: the word has six characters counting its space, ten bytes for
// its letters, and covers five cells.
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
    // Text that is not valid UTF-8 gives no letters at all, not even the C, A and F before the bad
    // byte.
    EXPECT_TRUE(Board::LettersOf("CAF\xC9").empty()) << "Latin-1 bytes are not UTF-8";
    EXPECT_EQ(Board::DescribeLetter(U'\u00C9'), "'\xC3\x89'");
    // A control character has no visible form, so it is described by its code point and not put
    // between quotes.
    EXPECT_EQ(Board::DescribeLetter(U'\u0007'), "U+0007");
}


TEST(Board, RecordTooLargeForAnyLevelFileIsRefusedUnread) {
    // Spaces after a JSON value are allowed, so this record is valid apart from its size. The
    // padding alone equals the limit, and the record in front of it takes the total over.
    const std::string text = Rec() + std::string(BoardChecker::kMaxRecordBytes, ' ');
    auto b = Board::FromText(text);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error(), "the file is " + std::to_string(text.size()) + " bytes, more than a level file can be (8388608)");
    // The checker must stop at the size as well, with this one problem and no others.
    EXPECT_EQ(BoardChecker::CheckText(text), std::vector<std::string>{b.error()});
}

// Recursion into such a record could exhaust the stack, so depth is limited. The brackets are
// balanced and the text is about 100,000 bytes, well under the size limit, which leaves the
// nesting as the only reason to refuse it.
TEST(Board, DeeplyNestedRecordIsAParseFailure) {
    const std::string deep = R"({"words":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
    auto b = Board::FromText(deep);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error(), "not valid JSON: nested deeper than 100 levels");
    EXPECT_EQ(BoardChecker::CheckText(deep), std::vector<std::string>{"not valid JSON: nested deeper than 100 levels"});
}

TEST(Board, TextThatIsNotJsonFails) {
    auto b = Board::FromText("{\"rows\":");
    ASSERT_FALSE(b);
    // Only the start of the message is pinned: rfind with position 0 matches at the front or not
    // at all, and the rest is the parser's own wording.
    EXPECT_EQ(b.error().rfind("not valid JSON: ", 0), 0u) << b.error();
}

TEST(Board, DirectionNames) {
    const char* names[] = {"Up", "UpRight", "Right", "DownRight", "Down", "DownLeft", "Left", "UpLeft", "COUNT"};
    // The loop includes 8, the COUNT entry, so the names and the enum values must line up to the
    // end: inserting or reordering a direction fails here.
    for (int d = 0; d <= 8; ++d) EXPECT_STREQ(Board::WordDirectionName(static_cast<Board::WordDirection>(d)), names[d]);
}

}  // namespace
}  // namespace lg
