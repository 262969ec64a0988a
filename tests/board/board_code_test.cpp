/*
 * Checks the text form of BoardCode from both sides: what Encode writes must read back equal, and
 * damaged or invalid text must be refused. Four sample codes of different kinds feed one
 * parameterised suite, which decodes each text whole, then with a changed character, with two
 * neighbours swapped, and cut short. A second suite pairs a text with part of the refusal it must
 * produce. Many of those texts are a sample with one field changed and then encoded, which relies
 * on Encode writing bad values without complaint and leaving the judgement to Decode. The last
 * tests cover pasted links, spaced text and the checksum.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/board/board_code.h"

namespace lg::test {
namespace {

using Kind = BoardCode::Kind;

struct CodeCase {
    std::string name;
    BoardCode code;
};

BoardCode Difficulty() {
    BoardCode c;
    c.kind = Kind::Difficulty;
    c.category = "animals";
    c.difficulty = 3;
    c.seed = 0xDEADBEEFu;
    c.content = 0xBEEF;
    return c;
}

// The two sides sit at the ends of the accepted range, 20 and 4. The refusal cases put 3 in place
// of the rows or 21 in place of the columns and expect "3x4" and "20x21" to be named.
BoardCode Size() {
    BoardCode c;
    c.kind = Kind::Size;
    c.category = "food_and_drinks";
    c.rows = 20;
    c.cols = 4;
    c.wordCount = 30;
    c.seed = 1;
    c.content = 7;
    return c;
}

BoardCode Custom() {
    BoardCode c;
    c.kind = Kind::Custom;
    // Exactly 30 characters but 33 bytes, since the umlaut takes two bytes and the dash three. The
    // title is at its limit: one more "x" is refused below, so a limit counted in bytes would
    // already refuse this sample.
    c.title = "Für Anna — 30 characters long!";
    // The refusal cases overwrite words[2] and cut the list to two entries, so keep at least three
    // words here.
    c.words = {"ÉCOLE", "ICE CREAM", "CAT", "ABCDEFGHIJKL"};
    c.rows = 12;
    c.cols = 12;
    c.seed = 0xFFFFFFFFu;
    c.content = 0xFFFF;
    return c;
}

BoardCode Level() {
    BoardCode c;
    c.kind = Kind::Level;
    c.category = "art";
    c.level = 199;
    c.content = 0x1234;
    return c;
}

class BoardCodeKinds : public ::testing::TestWithParam<CodeCase> {};

TEST_P(BoardCodeKinds, ReadsBackWhatItWrote) {
    const std::string text = GetParam().code.Encode();
    // isalnum is undefined for negative values, hence the cast to unsigned char. Letters, digits,
    // '-' and '_' are the URL-safe Base64 alphabet, so a code can stand in a link unescaped.
    for (char c : text) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << text;
    const auto read = BoardCode::Decode(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, GetParam().code);
    // Encoding the decoded code must give the same text again, so a board has one spelling of its
    // code.
    EXPECT_EQ(read->Encode(), text);
}

TEST_P(BoardCodeKinds, EveryChangedCharacterIsRefused) {
    const std::string text = GetParam().code.Encode();
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (std::size_t i = 0; i < text.size(); ++i)
        for (char c : {'A', 'z', '5', '_'}) {
            // Putting back the same character leaves the text valid, and it would rightly decode.
            if (text[i] == c) continue;
            std::string damaged = text;
            damaged[i] = c;
            EXPECT_FALSE(BoardCode::Decode(damaged)) << damaged << " (position " << i << ")";
        }
    // Two neighbours swapped.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Swapping two equal characters changes nothing, so there is no damage to detect.
        if (text[i] == text[i + 1]) continue;
        std::string swapped = text;
        std::swap(swapped[i], swapped[i + 1]);
        EXPECT_FALSE(BoardCode::Decode(swapped)) << swapped;
    }
}

TEST_P(BoardCodeKinds, EveryCutIsRefused) {
    const std::string text = GetParam().code.Encode();
    // Runs from the empty text (n = 0) to the text without its last character.
    for (std::size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(BoardCode::Decode(text.substr(0, n))) << n;
    // One stray character cannot form a Base64 group, while the four below are a well-formed group
    // of three bytes. Both kinds of tail must be refused.
    EXPECT_FALSE(BoardCode::Decode(text + "A"));
    EXPECT_FALSE(BoardCode::Decode(text + "AAAA"));
}

// The empty first argument leaves the suite without a name prefix, and the lambda names each test
// after its case. GoogleTest wants such names unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(, BoardCodeKinds,
                         ::testing::Values(CodeCase{"Difficulty", Difficulty()}, CodeCase{"Size", Size()},
                                           CodeCase{"MadePuzzle", Custom()}, CodeCase{"Level", Level()}),
                         [](const auto& info) { return info.param.name; });

struct RefusalCase {
    std::string name;
    std::string text;
    std::string message;  // a part of the refusal
};

// Takes the code by value, so the change touches a copy. The plain function pointer accepts only
// lambdas that capture nothing.
BoardCode With(BoardCode c, void (*change)(BoardCode&)) {
    change(c);
    return c;
}

class BoardCodeRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BoardCodeRefusals, SayWhatIsWrong) {
    const auto read = BoardCode::Decode(GetParam().text);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(GetParam().message), std::string::npos) << read.error();
}

// An edit made through With comes before Encode, so the text is a regular encoding of a wrong
// value. Positions in messages count from 1: the space in the "Space" case has index 4 and is
// reported as position 5.
INSTANTIATE_TEST_SUITE_P(
    , BoardCodeRefusals,
    ::testing::Values(
        RefusalCase{"Empty", "", "no code"},
        RefusalCase{"TooLong", std::string(BoardCode::kMaxTextLength + 1, 'A'), "too long"},
        RefusalCase{"Padding", Difficulty().Encode() + "=", "cannot hold"},
        RefusalCase{"StandardBase64", "AQ+bGVnYWwAsyqtNEIVItE", "cannot hold"},
        RefusalCase{"Space", "AQAF bGVnYWwAsyqtNEIVItE", "position 5"},
        RefusalCase{"NewerVersion", With(Difficulty(), [](BoardCode& c) { c.version = 2; }).Encode(), "newer"},
        RefusalCase{"NoVersion", With(Difficulty(), [](BoardCode& c) { c.version = 0; }).Encode(), "no version"},
        RefusalCase{"UnknownKind", With(Difficulty(), [](BoardCode& c) { c.kind = static_cast<Kind>(9); }).Encode(),
                    "kind of board"},
        RefusalCase{"BoardTooSmall", With(Size(), [](BoardCode& c) { c.rows = 3; }).Encode(), "3x4"},
        RefusalCase{"BoardTooLarge", With(Size(), [](BoardCode& c) { c.cols = 21; }).Encode(), "20x21"},
        RefusalCase{"NoWords", With(Size(), [](BoardCode& c) { c.wordCount = 0; }).Encode(), "0 words"},
        RefusalCase{"TitleTooLong", With(Custom(), [](BoardCode& c) { c.title += "x"; }).Encode(), "title"},
        RefusalCase{"TitleNotText", With(Custom(), [](BoardCode& c) { c.title = "\xC3"; }).Encode(), "title"},
        RefusalCase{"TwoWords", With(Custom(), [](BoardCode& c) { c.words.resize(2); }).Encode(), "2 words"},
        RefusalCase{"ShortWord", With(Custom(), [](BoardCode& c) { c.words[2] = "C A"; }).Encode(), "\"C A\""},
        RefusalCase{"ControlInWord", With(Custom(), [](BoardCode& c) { c.words[2] = "CA\nT"; }).Encode(), "damaged"},
        RefusalCase{"CategoryNotAnId", With(Level(), [](BoardCode& c) { c.category = "../x"; }).Encode(), "category"},
        RefusalCase{"NoCategory", With(Level(), [](BoardCode& c) { c.category.clear(); }).Encode(), "no category"}),
    [](const auto& info) { return info.param.name; });

TEST(BoardCodeInput, TakesALinkOrSpacedTextAsItsCode) {
    const std::string text = Difficulty().Encode();
    // The same code bare, with white space around it, as a link built by Link, and in an http
    // address with its own path. All four must give the same board.
    for (const std::string& input : {text, "  " + text + "\n", BoardCode::Link("lumigrid.example:8080", text),
                                     "http://127.0.0.1:8000/index.html#play=" + text}) {
        const auto read = BoardCode::FromInput(input);
        ASSERT_TRUE(read) << input << ": " << read.error();
        EXPECT_EQ(*read, Difficulty());
    }
    EXPECT_EQ(BoardCode::Link("host", "abc"), "https://host/#play=abc");
    EXPECT_FALSE(BoardCode::FromInput("#play="));
}

// 0x29B1 is the well-known check value of the digits 1 to 9 for the CRC-16 with polynomial 0x1021
// and start value 0xFFFF. Another start value or bit order would give a different number.
TEST(BoardCodeCheck, IsTheStandardCrc) { EXPECT_EQ(BoardCode::Crc16("123456789"), 0x29B1); }

}  // namespace
}  // namespace lg::test
