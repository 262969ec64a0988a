// Player names through every way in and out: registration, rename and the rank list. Names are
// trimmed; names of nothing but white space and names holding invisible format characters (which
// can make one name pass for another, such as U+202E turning the text around) are refused.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::RegisterFields;
using test::ServerHarness;

// Registered as "Known" at the start of each table case, so a refused rename or refresh can be
// seen to leave the old name in place.
constexpr const char* kKnown = "device-name-known";

// One row of the table. The label becomes part of the test's name, so it must be unique and made
// of letters, digits and underscores. An empty stored name can stand for a refusal because an
// accepted name is never empty.
struct NameCase {
    std::string label;
    std::string sent;
    std::string stored;  ///< Empty: refused.
};

// Returns the names in list order. If the body does not parse, the loop does not run and the
// result is empty, so the caller's comparison fails instead of the test crashing.
std::vector<std::string> RankNames(ServerHarness& h) {
    const auto doc = JsonNode::Parse(h.Get(proto::kRankPath)->body);
    std::vector<std::string> names;
    for (int i = 0; doc.ok() && i < doc->Count(); ++i) names.push_back((*doc)[i]["name"].AsString());
    return names;
}

std::string StoredName(ServerHarness& h, const std::string& device) {
    const auto found = h.store().Find(DeviceKey(device));
    return found.ok() && found->has_value() ? (*found)->name : "<none>";
}

// Holds no state; each case builds its own server. The plain TESTs below may share the name
// because the parameterised suite is registered with the prefix "Table/".
class PlayerNameRule : public ::testing::TestWithParam<NameCase> {};

// Sends one name through three ways in: a new registration, a rename, and a registration of an
// existing device. Each must give the same verdict, and the rank list must then agree with the
// store.
TEST_P(PlayerNameRule, HoldsForRegistrationRenameAndTheRankList) {
    const NameCase& c = GetParam();
    const bool accepted = !c.stored.empty();
    ServerHarness h;
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kKnown, "Known"))->status, 200);

    const std::string stranger = "device-name-stranger";
    const auto registered = h.Post(proto::kMakeDeviceIdPath, RegisterFields(stranger, c.sent));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, accepted ? 200 : 400) << registered->body;
    // A refusal must not leave a row behind, so the lookup has to come back empty and not merely
    // with another name.
    EXPECT_EQ(StoredName(h, stranger), accepted ? c.stored : "<none>");

    const auto renamed = h.Post(proto::kSaveNamePath, {{"device_uid", kKnown}, {"user_name", c.sent}});
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->status, accepted ? 200 : 400) << renamed->body;
    EXPECT_EQ(StoredName(h, kKnown), accepted ? c.stored : "Known");

    // Registering an existing device refreshes its name by the same rule.
    const auto again = h.Post(proto::kMakeDeviceIdPath, RegisterFields(kKnown, c.sent));
    EXPECT_EQ(again->status, accepted ? 200 : 400);

    // When the name is accepted both devices carry it, so "Ann" is expected twice. When it is
    // refused only the known device exists, still called "Known".
    std::vector<std::string> expected = {accepted ? c.stored : "Known"};
    if (accepted) expected.push_back(c.stored);
    auto listed = RankNames(h);
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

// Some rows are easy to misread. A tab at the end refuses the name even though plain spaces there
// are trimmed. Length counts after trimming and composing: 20 letters between spaces pass, and so
// do 19 letters plus e and an accent, sent as 21 code points and stored as 20. Blank braille is
// refused alone but kept beside letters, while the Hangul filler is refused in both places. Two
// marks on a letter pass, three do not.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerNameRule,
    ::testing::Values(NameCase{"plain", "Ann", "Ann"}, NameCase{"spaces_around", "  Ann Lee \t", ""},
                      NameCase{"spaces_around_trimmed", "  Ann Lee  ", "Ann Lee"},
                      NameCase{"wide_spaces_around", "\u3000\u00a0Zo\u00eb\u2003", "Zo\u00eb"},
                      NameCase{"twenty_between_spaces", "   " + std::string(20, 'n') + "   ", std::string(20, 'n')},
                      NameCase{"only_spaces", "     ", ""}, NameCase{"only_wide_spaces", "\u3000\u2003\u00a0", ""},
                      NameCase{"right_to_left_override", "\u202eevil", ""},
                      NameCase{"override_in_the_middle", "ad\u202enimda", ""},
                      NameCase{"zero_width_space", "Ann\u200b", ""}, NameCase{"zero_width_joiner", "a\u200db", ""},
                      NameCase{"byte_order_mark", "\ufeffAnn", ""}, NameCase{"soft_hyphen", "An\u00adn", ""},
                      NameCase{"tag_character", "Ann\U000E0041", ""}, NameCase{"isolate", "\u2066Ann\u2069", ""},
                      NameCase{"emoji", "Fox \U0001F98A", "Fox \U0001F98A"},
                      // Shown blank or broken: fillers, blank patterns, separators, noncharacters,
                      // private use, unassigned, towers of marks, invisible selectors.
                      NameCase{"hangul_filler", "\u3164", ""}, NameCase{"filler_beside_letters", "A\u3164B", ""},
                      NameCase{"blank_braille", "\u2800\u2800", ""},
                      NameCase{"braille_beside_letters", "A\u2800B", "A\u2800B"},
                      NameCase{"line_separator_inside", "Ann\u2028Lee", ""},
                      NameCase{"paragraph_separator", "Ann\u2029", ""}, NameCase{"noncharacter", "Ann\ufffe", ""},
                      NameCase{"plane_noncharacter", "Ann\U0001FFFF", ""}, NameCase{"private_use", "\ue000Ann", ""},
                      NameCase{"unassigned", "Ann\U000E0080", ""},
                      NameCase{"nineteen_marks", "a" + [] {
                          std::string marks;
                          // One letter and 19 marks make 20 code points, which is within the
                          // length limit, so the refusal has to come from the rule on stacked
                          // marks.
                          for (int i = 0; i < 19; ++i) marks += "\u0301";
                          return marks;
                      }(), ""},
                      NameCase{"three_marks", "a\u0301\u0302\u0303", ""},
                      NameCase{"two_marks", "a\u0302\u0323", "\u1ead"},
                      NameCase{"mongolian_selector", "Ann\u180b", ""},
                      NameCase{"grapheme_joiner", "A\u034fnn", ""}, NameCase{"variation_selector", "\u2764\ufe0f", ""},
                      NameCase{"only_zero_width", "\u200b", ""},
                      // Normalised: a decomposed letter is kept composed, so both spellings are one name.
                      NameCase{"decomposed_is_composed", "Zoe\u0308", "Zo\u00eb"},
                      NameCase{"twenty_after_composing", std::string(19, 'n') + "e\u0301", std::string(19, 'n') + "\u00e9"}),
    [](const auto& info) { return info.param.label; });

TEST(PlayerNameRule, RefusalsSayWhatIsWrong) {
    ServerHarness h;
    // Reads the message from the first element of the JSON array in the response. It is meant for
    // names that are refused and does not check the status itself.
    const auto message = [&](const std::string& name) {
        const auto res = h.Post(proto::kMakeDeviceIdPath, RegisterFields("device-name-0001", name));
        return (*JsonNode::Parse(res->body))[0]["message"].AsString();
    };
    EXPECT_EQ(message("   "), "user_name must hold more than spaces");
    EXPECT_EQ(message("\u202eevil"), "user_name must not hold invisible format characters");
    // 21 characters, one more than the limit.
    EXPECT_EQ(message(std::string(21, 'x')), "user_name must be 1 to 20 characters of UTF-8 without control characters");
    EXPECT_EQ(message("a\u0301\u0302\u0303"), "user_name must not stack more than two marks on a character");
    // U+2800 is not white space in Unicode, yet a name made only of it gets the same message as
    // one made of spaces.
    EXPECT_EQ(message("\u2800"), "user_name must hold more than spaces");
}

TEST(PlayerNameRule, NamesStoredBeforeTheRulesAreShownCleanedOnTheRankList) {
    ServerHarness h;
    // Writing to the store directly goes past the checks of the HTTP routes, which is how a name
    // that would be refused today gets into the table. The store keeps what it is given; the
    // cleaning is seen on the rank list.
    ASSERT_TRUE(h.store().Register(DeviceKey("device-legacy-01"), "\u202eevil", 0, 1).ok());
    ASSERT_TRUE(h.store().Register(DeviceKey("device-legacy-02"), "   ", 0, 2).ok());
    ASSERT_TRUE(h.store().Register(DeviceKey("device-legacy-03"), " Zo\u200b\u00eb ", 0, 3).ok());
    // The three players have equal level sums, so their dates 1, 2 and 3 set the order. The
    // override character is dropped, the blank name is shown as "Player", and the third loses its
    // zero-width space and its outer spaces.
    EXPECT_EQ(RankNames(h), (std::vector<std::string>{"evil", "Player", "Zo\u00eb"}));
}

TEST(PlayerNameRule, FormatCharactersAndSpacesAreTheUnicodeOnes) {
    // Covers format characters in separate blocks, two of them beyond U+FFFF, so a check limited
    // to 16 bits would fail here.
    for (const char32_t c : {U'\u00ad', U'\u061c', U'\u200b', U'\u200e', U'\u202a', U'\u202e', U'\u2060', U'\u2066',
                             U'\u2069', U'\ufeff', U'\U000110BD', U'\U000E0001', U'\U000E007F'}) {
        EXPECT_TRUE(IsFormatCharacter(c)) << std::hex << static_cast<unsigned>(c);
    }
    // U+2028, U+FE0F and U+3164 are refused in names by the table above, but not as format
    // characters: other rules catch them.
    for (const char32_t c : {U'a', U' ', U'\u00e9', U'\u2028', U'\ufe0f', U'\U0001F98A', U'\u3164'}) {
        EXPECT_FALSE(IsFormatCharacter(c)) << std::hex << static_cast<unsigned>(c);
    }
    // The tab counts as a space here although a name holding one is refused, so this function
    // alone does not decide what is accepted.
    for (const char32_t c : {U' ', U'\t', U'\u00a0', U'\u1680', U'\u2000', U'\u200a', U'\u202f', U'\u3000'}) {
        EXPECT_TRUE(IsUnicodeSpace(c)) << std::hex << static_cast<unsigned>(c);
    }
    // Despite its name, the zero width space is a format character and not white space; were it
    // treated as a space, it would be trimmed from a name's end instead of refused.
    EXPECT_FALSE(IsUnicodeSpace(U'\u200b'));
    EXPECT_FALSE(IsUnicodeSpace(U'x'));
}

}  // namespace
}  // namespace lg::server
