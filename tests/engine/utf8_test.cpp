/*
 * Checks UTF-8 conversion in both directions and the mapping to capitals, mostly through tables of
 * named cases. The round-trip table holds Decode, Encode, IsValid and Length to the same pairs of
 * bytes and code points, and the broken table fixes the offset named in the error. Bad input is
 * treated differently by direction: Decode refuses the whole text, while Encode writes a
 * replacement character. ToUpper on text copies a bad byte and carries on.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace lg {
namespace {

struct RoundTrip {
    const char* name;
    // Raw bytes, kept in a std::string so that a case can contain a zero byte.
    std::string text;
    std::u32string codePoints;
};

class Utf8RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Utf8RoundTrip, DecodesToCodePointsAndEncodesBack) {
    const RoundTrip& c = GetParam();
    const auto decoded = utf8::Decode(c.text);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(*decoded, c.codePoints);
    EXPECT_EQ(utf8::Encode(c.codePoints), c.text);
    EXPECT_TRUE(utf8::IsValid(c.text));
    // Length counts code points, not bytes: LatinOne has five bytes and a length of 4.
    EXPECT_EQ(utf8::Length(c.text), c.codePoints.size());
}

// In LatinOne, U+00C9 becomes C3 89: its upper bits 00011 go into C3 and its lower six, 001001,
// into 89. Edges sits on the limits where the number of bytes changes. Its explicit lengths 16 and
// 7 are needed because its literals begin with a zero character, which would otherwise end them at
// once.
INSTANTIATE_TEST_SUITE_P(
    Letters, Utf8RoundTrip,
    ::testing::Values(RoundTrip{"Empty", "", U""}, RoundTrip{"Ascii", "CAFE", U"CAFE"},
                      RoundTrip{"LatinOne", "CAF\xC3\x89", U"CAF\u00C9"},
                      RoundTrip{"Tilde", "NI\xC3\x91O", U"NI\u00D1O"},
                      RoundTrip{"Stroke", "\xC3\x98Y", U"\u00D8Y"},
                      RoundTrip{"Greek", "\xCE\xA9\xCE\xB1", U"\u03A9\u03B1"},
                      RoundTrip{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
                      RoundTrip{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      RoundTrip{"Edges", std::string("\x00\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", 16),
                                std::u32string(U"\u0000\u007F\u0080\u07FF\u0800\uFFFF\U0010FFFF", 7)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Broken {
    const char* name;
    std::string text;
    // Start of the broken sequence, not the byte at which it goes wrong: BadContinuation has its
    // misplaced byte at 1 but expects 0.
    std::size_t offset;
};

class Utf8Broken : public ::testing::TestWithParam<Broken> {};

TEST_P(Utf8Broken, IsRefusedAtItsFirstBadByte) {
    const Broken& c = GetParam();
    const auto decoded = utf8::Decode(c.text);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), "invalid UTF-8 at byte " + std::to_string(c.offset));
    EXPECT_FALSE(utf8::IsValid(c.text));
}

// Overlong forms use more bytes than a code point needs: C0 AF and E0 80 AF would both give
// U+002F. ED A0 80 would give the surrogate U+D800, and F4 90 80 80 would give U+110000, one past
// the last code point.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Broken,
                         ::testing::Values(Broken{"Latin1Byte", "CAF\xC9", 3}, Broken{"LoneContinuation", "A\x80", 1},
                                           Broken{"CutOff", "AB\xC3", 2}, Broken{"CutOffThree", "\xE2\x82", 0},
                                           Broken{"Overlong", "\xC0\xAF", 0}, Broken{"OverlongThree", "\xE0\x80\xAF", 0},
                                           Broken{"Surrogate", "\xED\xA0\x80", 0},
                                           Broken{"PastTheLast", "\xF4\x90\x80\x80", 0}, Broken{"FiveBytes", "\xF8\x88\x80\x80\x80", 0},
                                           Broken{"BadContinuation", "\xC3\x41", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, ANonScalarValueIsWrittenAsTheReplacementCharacter) {
    // A surrogate and a value past U+10FFFF both become EF BF BD, the bytes of U+FFFD.
    EXPECT_EQ(utf8::Encode(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8::Encode(char32_t{0x110000}), "\xEF\xBF\xBD");
}

TEST(Utf8, CodeNameUsesChartNotation) {
    // At least four hex digits, padded with zeros; larger values take as many as they need.
    EXPECT_EQ(utf8::CodeName(U'\u00C9'), "U+00C9");
    EXPECT_EQ(utf8::CodeName(U'\U0001F600'), "U+1F600");
}

struct Upper {
    const char* name;
    char32_t small;
    char32_t capital;
};

class Utf8Upper : public ::testing::TestWithParam<Upper> {};

TEST_P(Utf8Upper, MapsOneCodePointToOne) {
    EXPECT_EQ(static_cast<unsigned>(utf8::ToUpper(GetParam().small)), static_cast<unsigned>(GetParam().capital));
}

// No single offset covers these. U+00E9 lies 0x20 above its capital, but the same step would turn
// the division sign into the multiplication sign, and U+00FF maps up to U+0178. In Latin
// Extended-A the small letter is odd at U+0101 but even at U+013A. Sharp s and U+0390 stay as they
// are, having no one-to-one capital, and both sigmas share U+03A3.
INSTANTIATE_TEST_SUITE_P(
    Letters, Utf8Upper,
    ::testing::Values(Upper{"AsciiSmall", U'a', U'A'}, Upper{"AsciiCapital", U'Z', U'Z'}, Upper{"Digit", U'7', U'7'},
                      Upper{"EAcute", U'\u00E9', U'\u00C9'}, Upper{"NTilde", U'\u00F1', U'\u00D1'},
                      Upper{"UDiaeresis", U'\u00FC', U'\u00DC'}, Upper{"OStroke", U'\u00F8', U'\u00D8'},
                      Upper{"Division", U'\u00F7', U'\u00F7'}, Upper{"YDiaeresis", U'\u00FF', U'\u0178'},
                      Upper{"SharpS", U'\u00DF', U'\u00DF'}, Upper{"Micro", U'\u00B5', U'\u039C'},
                      Upper{"AMacron", U'\u0101', U'\u0100'}, Upper{"CapitalAMacron", U'\u0100', U'\u0100'},
                      Upper{"DotlessI", U'\u0131', U'I'}, Upper{"LAcute", U'\u013A', U'\u0139'},
                      Upper{"CapitalLAcute", U'\u0139', U'\u0139'}, Upper{"Eng", U'\u014B', U'\u014A'},
                      Upper{"ZCaron", U'\u017E', U'\u017D'}, Upper{"LongS", U'\u017F', U'S'}, Upper{"Kra", U'\u0138', U'\u0138'},
                      Upper{"Alpha", U'\u03B1', U'\u0391'}, Upper{"Omega", U'\u03C9', U'\u03A9'},
                      Upper{"FinalSigma", U'\u03C2', U'\u03A3'}, Upper{"Sigma", U'\u03C3', U'\u03A3'},
                      Upper{"AlphaTonos", U'\u03AC', U'\u0386'}, Upper{"OmegaTonos", U'\u03CE', U'\u038F'},
                      Upper{"IotaDialytika", U'\u03CA', U'\u03AA'}, Upper{"IotaDialytikaTonos", U'\u0390', U'\u0390'},
                      Upper{"CapitalDelta", U'\u0394', U'\u0394'}, Upper{"Cyrillic", U'\u0436', U'\u0416'},
                      Upper{"CyrillicIo", U'\u0451', U'\u0401'}, Upper{"Euro", U'\u20AC', U'\u20AC'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, UpperCasesTextAndKeepsBadBytes) {
    EXPECT_EQ(utf8::ToUpper("caf\xC3\xA9 ni\xC3\xB1o \xCF\x89"), "CAF\xC3\x89 NI\xC3\x91O \xCE\xA9");
    // FF cannot occur in UTF-8, so it is copied while the letters around it are still converted.
    // The literal is split because b is a hex digit and would be read as part of the escape.
    EXPECT_EQ(utf8::ToUpper("a\xFF" "b"), "A\xFF" "B");
}

}  // namespace
}  // namespace lg
