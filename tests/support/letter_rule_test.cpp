// The grid's letter rule: a word of any of the game's languages becomes its cells' letters (NFC,
// upper case by Unicode's one-letter mapping, German ß as ẞ), one grapheme a cell; right-to-left
// and caseless scripts are told apart for the content check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/letter_rule.h"
#include "src/game/word_file.h"

namespace lg {
namespace {

using protocol::GridScript;

struct FormCase {
    const char* name;
    const char* word;
    const char* grid;
};

class GridFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(GridFormTest, UpperCasesByTheLanguageRules) { EXPECT_EQ(protocol::GridForm(GetParam().word), GetParam().grid); }

INSTANTIATE_TEST_SUITE_P(
    Words, GridFormTest,
    ::testing::Values(FormCase{"EnglishStaysAsItIs", "CAT", "CAT"},
                      FormCase{"GermanSharpSBecomesCapitalSharpS", "Straße", "STRAẞE"},
                      FormCase{"GermanUmlauts", "Bär", "BÄR"},
                      FormCase{"SpanishEnye", "niño", "NIÑO"},
                      FormCase{"FrenchLigatureStaysOneLetter", "œuf", "ŒUF"},
                      FormCase{"PolishLetters", "żółw", "ŻÓŁW"},
                      FormCase{"RussianYo", "ёж", "ЁЖ"},
                      FormCase{"CombiningAccentComposes", "e\u0301te\u0301", "ÉTÉ"},
                      FormCase{"TwoWordsKeepTheirSpace", "agua viva", "AGUA VIVA"},
                      FormCase{"NotUtf8IsLeftAsItIs", "\xC3(", "\xC3("}),
    [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST(Graphemes, AreOneCellEachOnceNormalised) {
    EXPECT_EQ(protocol::Graphemes("Й"), (std::vector<std::string>{"Й"}));
    // И with a combining breve composes to Й: one cell, one code point.
    EXPECT_EQ(protocol::Graphemes("\u0418\u0306"), (std::vector<std::string>{"Й"}));
    // A mark with no precomposed letter stays with its base: one cluster of two code points.
    EXPECT_EQ(protocol::Graphemes("q\u0301a"), (std::vector<std::string>{"q\u0301", "a"}));
    EXPECT_TRUE(protocol::Graphemes("\xFF").empty());
}

struct ScriptCase {
    const char* name;
    char32_t letter;
    GridScript script;
};

class GridScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(GridScriptTest, TellsWhichScriptsTheGridCannotHold) {
    EXPECT_EQ(protocol::GridScriptOf(GetParam().letter), GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, GridScriptTest,
    ::testing::Values(ScriptCase{"Latin", U'A', GridScript::Supported}, ScriptCase{"Cyrillic", U'Ж', GridScript::Supported},
                      ScriptCase{"Greek", U'Ω', GridScript::Supported}, ScriptCase{"CapitalSharpS", U'ẞ', GridScript::Supported},
                      ScriptCase{"Hebrew", U'א', GridScript::RightToLeft}, ScriptCase{"Arabic", U'ب', GridScript::RightToLeft},
                      ScriptCase{"Chinese", U'中', GridScript::Caseless}, ScriptCase{"Japanese", U'あ', GridScript::Caseless},
                      ScriptCase{"Korean", U'한', GridScript::Caseless}, ScriptCase{"Thai", U'ก', GridScript::Caseless}),
    [](const ::testing::TestParamInfo<ScriptCase>& i) { return std::string(i.param.name); });

TEST(GridEntries, ReadAnotherLanguagesListInTheGridsLetters) {
    // Length is counted after composing; a repeat that upper-casing makes is dropped.
    auto entries = WordFile::GridEntries("Straße\nstraße\ne\u0301te\u0301\nAbcdefghijklm\n", 12, "de");
    ASSERT_TRUE(entries.ok()) << entries.error();
    EXPECT_EQ(*entries, (std::vector<std::string>{"STRAẞE", "ÉTÉ"}));
    // English lists are read as they are written.
    auto english = WordFile::GridEntries("cat\n", 12, "en");
    ASSERT_TRUE(english.ok());
    EXPECT_EQ(*english, (std::vector<std::string>{"cat"}));
}

}  // namespace
}  // namespace lg
