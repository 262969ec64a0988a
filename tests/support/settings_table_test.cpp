// One reader for every settings table: what it takes, what it tells, and that a value it cannot
// take leaves the field as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json.h"
#include "src/support/settings_table.h"

namespace lg {
namespace {

// Runs JSON sections through one settings table and compares both outcomes: the problems reported
// and the struct left behind. Each parameterized case starts from a default struct, reads its
// section into it, and flattens the result to a single text for comparison. The same section then
// goes through the check-only path with a second report, which must list the same problems. The
// defaults written here are therefore part of the expected texts, and changing one means changing
// the cases too.
struct Look {
    int count = 3;
    float speed = 1.5f;
    bool shown = false;
    std::string font = "Quicksand";
    Color ink = Color::White();
    int side = 0;  // 0 left, 1 right
};

// Built once on first call and shared by the tests. A dotted name reaches into a nested object:
// "text.font" is found in {"text": {"font": "DejaVu"}}. The two numbers after a member are an
// inclusive range, so a count of 9 is taken and 10 is refused. "entries" binds no member; listing
// it keeps the key from being told as unknown.
const SettingsTable<Look>& LookTable() {
    using F = SettingField<Look>;
    static const SettingsTable<Look> table = {
        {"count", &Look::count, 0, 9},
        {"speed", &Look::speed, 0, 10},
        {"shown", &Look::shown},
        {"text.font", &Look::font},
        {"text.ink", &Look::ink},
        {"side", F::Custom([](const JsonNode& v, Look* look, std::string* why) {
             // The reason holds only the rule; the expected message for "up" also carries the
             // section path before it and the refused value after it.
             if (v.AsString() != "left" && v.AsString() != "right") {
                 *why = "should be left or right";
                 return false;
             }
             // The target can be null when values are only checked, so the verdict is reached
             // before this line and does not depend on it.
             if (look) look->side = v.AsString() == "right" ? 1 : 0;
             return true;
         })},
        {"entries", F::ReadElsewhere{}},
    };
    return table;
}

struct Case {
    const char* name;
    const char* json;
    /// The one line told, or "" for none.
    const char* told;
    /// The settings after reading, as one text.
    const char* after;
};

// Includes every field, so a refused value that still changed something shows up. std::to_string
// gives six decimals, and four characters of "1.500000" leave "1.50"; a speed of 10 would come out
// as "10.0".
std::string Describe(const Look& l) {
    return std::to_string(l.count) + " " + std::to_string(l.speed).substr(0, 4) + " " + (l.shown ? "shown" : "hidden") +
           " " + l.font + " " + l.ink.ToHex() + " " + std::to_string(l.side);
}

class SettingsTableTest : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsTableTest, ReadsWhatItCanAndTellsTheRest) {
    const Case& c = GetParam();
    Result<JsonNode> section = JsonNode::Parse(c.json);
    // Stops the case here, because the section is dereferenced below.
    ASSERT_TRUE(section.ok()) << section.error();
    Look look;
    SettingsReport report("content/game.json");
    ReadSettings(*section, "look", LookTable(), &look, report);
    // An empty expectation becomes an empty list, not a list holding one empty string. Comparing
    // whole lists also fails a case that reports an extra problem.
    const std::vector<std::string> told = *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{};
    EXPECT_EQ(report.problems(), told);
    EXPECT_EQ(Describe(look), c.after);

    // A check reads into nothing and tells the same.
    SettingsReport checked("content/game.json");
    // A separate report keeps the problems of the first reading out of this comparison.
    CheckSettings(*section, "look", LookTable(), checked);
    EXPECT_EQ(checked.problems(), told);
}

// Case names become test names, so they must be unique and use only letters, digits and
// underscores. A case that names one key also proves that the other fields keep their defaults:
// {"count": "5", "shown": "true"} changes the first and third values of the text and nothing else.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTableTest,
    ::testing::Values(
        Case{"AnEmptySectionKeepsEveryDefault", "{}", "", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"EveryKindIsRead",
             R"({"count": 4, "speed": 2.5, "shown": true, "text": {"font": "DejaVu", "ink": "#FF0000FF"}, "side": "right", "entries": [1, 2]})",
             "", "4 2.50 shown DejaVu FF0000FF 1"},
        Case{"NumberTextIsANumberAndBooleanTextABoolean", R"({"count": "5", "shown": "true"})", "",
             "5 1.50 shown Quicksand FFFFFFFF 0"},
        Case{"ATypoIsToldWithTheNearestName", R"({"cuont": 4})",
             "content/game.json: look.cuont: is not a setting this game reads (did you mean \"count\"?)",
             "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"AKeyFarFromEveryNameIsToldWithoutAGuess", R"({"background": 4})",
             "content/game.json: look.background: is not a setting this game reads", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ATypoInsideANestedObjectIsToldWithItsPath", R"({"text": {"fnt": "DejaVu"}})",
             "content/game.json: look.text.fnt: is not a setting this game reads (did you mean \"font\"?)",
             "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ANestedObjectThatIsNotOneIsTold", R"({"text": "DejaVu"})",
             "content/game.json: look.text: should be an object, not text", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"TextForAWholeNumberKeepsTheDefault", R"({"count": "many"})",
             "content/game.json: look.count: should be a whole number, not \"many\"", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"AFractionForAWholeNumberKeepsTheDefault", R"({"count": 2.5})",
             "content/game.json: look.count: should be a whole number, not 2.5", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ANumberIsABooleanTrueWhenNotZero", R"({"shown": 2})", "", "3 1.50 shown Quicksand FFFFFFFF 0"},
        Case{"OtherTextForABooleanKeepsTheDefault", R"({"shown": "yes"})",
             "content/game.json: look.shown: should be true or false, not \"yes\"", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ANumberForTextKeepsTheDefault", R"({"text": {"font": 12}})",
             "content/game.json: look.text.font: should be text, not 12", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ANonColourKeepsTheDefault", R"({"text": {"ink": "green-ish"}})",
             "content/game.json: look.text.ink: should be a colour, not \"green-ish\"", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ANumberAboveItsRangeKeepsTheDefault", R"({"count": 10})",
             "content/game.json: look.count: 10 is outside 0..9", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ANumberBelowItsRangeKeepsTheDefault", R"({"speed": -1})",
             "content/game.json: look.speed: -1 is outside 0..10", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"TheEdgesOfARangeAreIn", R"({"count": 9, "speed": 0})", "", "9 0.00 hidden Quicksand FFFFFFFF 0"},
        Case{"ACustomValueItRefusesIsToldInItsWords", R"({"side": "up"})",
             "content/game.json: look.side: should be left or right, not \"up\"", "3 1.50 hidden Quicksand FFFFFFFF 0"},
        Case{"ASectionThatIsNotAnObjectIsTold", R"([1, 2])", "content/game.json: look: should be an object, not an array",
             "3 1.50 hidden Quicksand FFFFFFFF 0"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SettingsTableTest, AnAbsentSectionReadsNothingAndTellsNothing) {
    Look look;
    SettingsReport report("content/game.json");
    // A default-made node stands for the absent section. It is treated differently from a section
    // of the wrong kind, such as [1, 2], which is reported.
    ReadSettings(JsonNode(), "look", LookTable(), &look, report);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(Describe(look), "3 1.50 hidden Quicksand FFFFFFFF 0");
}

}  // namespace
}  // namespace lg
