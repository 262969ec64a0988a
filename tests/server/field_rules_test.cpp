/*
 * Pins down how the server reads outside input: numbers, device ids, player names and form bodies
 * are each tried with text just inside and just outside what is accepted. Most of it is table
 * driven: a struct holds one input with its expected result, a parameterized test makes the single
 * call, and the suite instantiation lists the rows. Rejected input is expected back as nullopt,
 * false or a failed result, not as an exception. The remaining tests fix the form of the stored
 * device key and of text written to the log. No server or store is started, so the cases share no
 * state and can run in any order.
 */
#include "server/field_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "protocol/protocol.h"
#include "server/form_fields.h"
#include "case_names.h"

namespace lg::server {
namespace {

struct DecimalCase {
    std::string text;
    std::int64_t min;
    std::int64_t max;
    // nullopt means the text must be refused, which keeps a refusal apart from a valid 0.
    std::optional<std::int64_t> expected;
};

class WholeDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(WholeDecimal, ParsesOnlyWholeDecimalsInRange) {
    const auto& c = GetParam();
    // The text is printed in quotes so that an empty input or a stray blank can be seen in the
    // failure.
    EXPECT_EQ(ParseWholeDecimal(c.text, c.min, c.max), c.expected) << "\"" << c.text << "\"";
}

constexpr std::int64_t kI32Max = INT32_MAX;
// The 64-bit rows need overflow to be noticed while parsing, since 9223372036854775808 does not
// fit the result type. Its negative does fit, so a parser that reads the digits as a positive
// number and then negates would lose INT64_MIN. "-0" gives 0 and so passes a minimum of 0. The
// last row is two bytes long; read as a C string it would look like a valid "1".
INSTANTIATE_TEST_SUITE_P(
    Table, WholeDecimal,
    ::testing::Values(DecimalCase{"0", 0, kI32Max, 0}, DecimalCase{"250", 0, kI32Max, 250},
                      DecimalCase{"007", 0, kI32Max, 7}, DecimalCase{"-5", INT32_MIN, kI32Max, -5},
                      DecimalCase{"-0", 0, kI32Max, 0}, DecimalCase{"2147483647", 0, kI32Max, kI32Max},
                      DecimalCase{"2147483648", 0, kI32Max, std::nullopt},
                      DecimalCase{"9223372036854775807", INT64_MIN, INT64_MAX, INT64_MAX},
                      DecimalCase{"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
                      DecimalCase{"9223372036854775808", INT64_MIN, INT64_MAX, std::nullopt},
                      DecimalCase{"99999999999999999999999", INT64_MIN, INT64_MAX, std::nullopt},
                      DecimalCase{"-1", 0, kI32Max, std::nullopt}, DecimalCase{"", 0, kI32Max, std::nullopt},
                      DecimalCase{"-", INT32_MIN, kI32Max, std::nullopt},
                      DecimalCase{"1e3", 0, kI32Max, std::nullopt}, DecimalCase{"0x10", 0, kI32Max, std::nullopt},
                      DecimalCase{" 5", 0, kI32Max, std::nullopt}, DecimalCase{"5 ", 0, kI32Max, std::nullopt},
                      DecimalCase{"+5", 0, kI32Max, std::nullopt}, DecimalCase{"NaN", 0, kI32Max, std::nullopt},
                      DecimalCase{"1.0", 0, kI32Max, std::nullopt}, DecimalCase{"--1", INT32_MIN, kI32Max, std::nullopt},
                      DecimalCase{std::string("1\0", 2), 0, kI32Max, std::nullopt}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.text, info.index); });

TEST(DeviceId, AcceptsTenToOneHundredTwentyEightPrintableCharacters) {
    // Exactly 10 and exactly 128 characters are accepted, 9 and 129 are not. A blank, a tab, DEL
    // and bytes above 0x7F are each refused in an id that is otherwise long enough.
    EXPECT_TRUE(IsValidDeviceId("0123456789"));
    EXPECT_TRUE(IsValidDeviceId(std::string(128, 'a')));
    EXPECT_TRUE(IsValidDeviceId("a1b2-c3d4_E5F6!~{}"));
    EXPECT_FALSE(IsValidDeviceId("012345678"));
    EXPECT_FALSE(IsValidDeviceId(std::string(129, 'a')));
    EXPECT_FALSE(IsValidDeviceId("01234 56789"));
    EXPECT_FALSE(IsValidDeviceId("0123456789\t"));
    EXPECT_FALSE(IsValidDeviceId("0123456789\x7f"));
    EXPECT_FALSE(IsValidDeviceId("0123456789\xc3\xa9"));
}

// Needed because the string constructor repeats a single byte, while the characters here take two
// to four.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct NameCase {
    std::string name;
    bool valid;
};

class PlayerName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerName, NeedsOneToTwentyCharactersOfCleanUtf8) {
    EXPECT_EQ(IsValidPlayerName(GetParam().name), GetParam().valid);
}

// The limit counts characters, not bytes: 20 four-byte characters are 80 bytes and pass, 21 do
// not. Quotes and semicolons are ordinary characters. The refused byte sequences are a C1 control
// (U+0085), a byte that UTF-8 does not use, a cut sequence, an overlong slash, the surrogate
// U+D800 and U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerName,
    ::testing::Values(NameCase{"PLAYER", true}, NameCase{"A", true}, NameCase{std::string(20, 'x'), true},
                      NameCase{std::string(21, 'x'), false}, NameCase{"", false},
                      NameCase{"'); DROP TABLE players;--", false},  // 25 characters: too long, not dangerous
                      NameCase{"'); DROP TABLE p;--", true},
                      NameCase{"Zoë the Brave", true},
                      // 20 characters of two, three and four bytes each.
                      NameCase{Repeat("\xc3\xa9", 20), true}, NameCase{Repeat("\xe5\xad\x97", 20), true},
                      NameCase{Repeat("\xf0\x9f\x98\x80", 20), true},
                      NameCase{Repeat("\xf0\x9f\x98\x80", 21), false},
                      NameCase{"tab\there", false}, NameCase{"new\nline", false}, NameCase{"del\x7f", false},
                      NameCase{std::string("nul\0x", 5), false}, NameCase{"c1\xc2\x85", false},
                      NameCase{"bad\xff", false}, NameCase{"cut\xc3", false}, NameCase{"over\xc0\xaf", false},
                      NameCase{"surrogate\xed\xa0\x80", false}, NameCase{"big\xf4\x90\x80\x80", false}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.name, info.index); });

TEST(Utf8, CountsCodePoints) {
    EXPECT_EQ(Utf8Length("abc"), 3u);
    // Nine bytes, in sequences of two, three and four, count as 3.
    EXPECT_EQ(Utf8Length("\xc3\xa9\xe5\xad\x97\xf0\x9f\x98\x80"), 3u);
    // A sequence cut short and a lone continuation byte give nullopt, not a count of the part that
    // could be read.
    EXPECT_EQ(Utf8Length("\xe5\xad"), std::nullopt);
    EXPECT_EQ(Utf8Length("\x80"), std::nullopt);
}

TEST(DeviceTagging, IsAShortStablePrefixOfTheStoredKey) {
    const std::string key = DeviceKey("device-000000001");
    // 32 bytes of SHA-256 written as 64 hex digits; the tag is the first 8 of them.
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(DeviceTag("device-000000001"), key.substr(0, 8));
    EXPECT_NE(DeviceKey("device-000000002"), key);
    // SHA-256 of "abc", so the key stays the same across builds and machines.
    EXPECT_EQ(DeviceKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(LogSafety, EscapesAndShortensOutsideText) {
    EXPECT_EQ(LogSafe("plain"), "plain");
    // A control character becomes a visible \x with two uppercase hex digits, so outside text
    // cannot start a new log line.
    EXPECT_EQ(LogSafe("a\nb\x01"), "a\\x0Ab\\x01");
    // The limit counts the characters kept; the three dots come on top, so the result has 13.
    EXPECT_EQ(LogSafe(std::string(50, 'x'), 10), std::string(10, 'x') + "...");
}

struct FormCase {
    std::string body;
    bool ok;
    // Compared only if the form is to be accepted; it stays empty for refused bodies.
    std::vector<std::pair<std::string, std::string>> fields;
};

class FormParsing : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormParsing, DecodesStrictly) {
    const auto& c = GetParam();
    const auto form = FormFields::Parse(c.body);
    // ASSERT and not EXPECT, because the lines below read the parsed form, which exists only on
    // success.
    ASSERT_EQ(form.ok(), c.ok) << c.body << ": " << (form.ok() ? "" : form.error());
    if (!c.ok) return;
    // The size is compared as well, since the loop would not notice fields beyond the expected
    // ones.
    EXPECT_EQ(form->Size(), c.fields.size());
    for (const auto& [name, value] : c.fields) {
        ASSERT_TRUE(form->Has(name)) << name;
        EXPECT_EQ(*form->Get(name), value);
    }
}

// Names are compared after decoding: %61 is "a", so a=1&%61=2 is a duplicate and refused. Empty
// pieces between ampersands are skipped and a name without "=" has an empty value, but an empty
// name or a broken escape fails the entire form.
INSTANTIATE_TEST_SUITE_P(
    Table, FormParsing,
    ::testing::Values(FormCase{"", true, {}}, FormCase{"a=1", true, {{"a", "1"}}},
                      FormCase{"a=1&b=x%20y+z", true, {{"a", "1"}, {"b", "x y z"}}},
                      FormCase{"a=&b", true, {{"a", ""}, {"b", ""}}},
                      FormCase{"a=1&&b=2&", true, {{"a", "1"}, {"b", "2"}}},
                      FormCase{"n=%27%29%3B%20DROP", true, {{"n", "'); DROP"}}},
                      FormCase{"n=%C3%A9", true, {{"n", "\xc3\xa9"}}},
                      FormCase{"a=1&a=2", false, {}}, FormCase{"a=1&%61=2", false, {}},
                      FormCase{"a=%2", false, {}}, FormCase{"a=%zz", false, {}}, FormCase{"a=%", false, {}},
                      FormCase{"=1", false, {}}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.body, info.index); });

// ManyFields(3) gives f0=1&f1=1&f2=1: distinct names, so the number of fields is the one thing
// that can be refused.
std::string ManyFields(std::size_t count) {
    std::string body;
    for (std::size_t i = 0; i < count; ++i) body += (i ? "&f" : "f") + std::to_string(i) + "=1";
    return body;
}

TEST(FormParsing, HoldsUpToTheFieldCapAndRefusesMore) {
    const auto full = FormFields::Parse(ManyFields(protocol::kMaxFormFields));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->Size(), protocol::kMaxFormFields);
    // The last of the 64 names, f0 to f63; finding it shows that the form was read to its end.
    EXPECT_EQ(*full->Get("f63"), "1");
    // One field too many fails the form as a whole; it is not cut down to the first 64.
    const auto over = FormFields::Parse(ManyFields(protocol::kMaxFormFields + 1));
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error(), "more than 64 fields");
    // A duplicate is found however late it comes.
    EXPECT_FALSE(FormFields::Parse(ManyFields(60) + "&f0=2").ok());
}

}  // namespace
}  // namespace lg::server
