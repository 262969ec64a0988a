// The tables of texts, one per language (content/text/<code>.json): English holds exactly the
// game's own wording, every language holds every key with the same parameters and nothing else,
// and each language that ships word lists names every category.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "content/content_files.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/board/board_code.h"
#include "src/game/code_boards.h"
#include "src/support/text_table.h"
#include "src/support/texts.h"

namespace lg {
namespace {

// Loads the text tables from disk and checks them both as data and in use. English is the pivot:
// its table is held against the wording compiled into the game, and the other languages are then
// held against English. The later tests set a language through TextTable and compare what the game
// code says with the filled-in table text. That language is shared by the whole process, so the
// fixtures that change it put English back. A table that can't be read or parsed is recorded as a
// failure and comes back empty, so a test that loops over one must guard against passing on
// nothing.
std::map<std::string, std::string> Table(const std::string& code) {
    auto text = ReadTextFile(content_test::ContentPath("text/" + code + ".json"));
    if (!text.ok()) {
        ADD_FAILURE() << text.error();
        return {};
    }
    auto table = TextTable::Parse(*text);
    if (!table.ok()) ADD_FAILURE() << "text/" << code << ".json: " << table.error();
    return table.ok() ? *table : std::map<std::string, std::string>{};
}

/// The difficulty names of game.json, which the tables translate as "difficulty.<name>".
std::set<std::string> DifficultyKeys() {
    std::set<std::string> keys;
    auto text = ReadTextFile(content_test::ContentPath("game.json"));
    auto doc = text.ok() ? JsonNode::Parse(*text) : Result<JsonNode>::Fail(text.error());
    // An unreadable game.json gives an empty set and records no failure here; difficulty entries
    // in en.json would then be reported as no text of the game.
    if (!doc.ok()) return keys;
    const JsonNode list = (*doc)["game_manager"]["difficultyInfos"];
    for (int i = 0; i < list.Count(); ++i) {
        std::string key = "difficulty.";
        // A name such as "Easy" becomes "difficulty.easy". The cast to unsigned char matters
        // because std::tolower is undefined for negative values, which a plain char can hold.
        for (char c : list[i]["name"].AsString()) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        keys.insert(key);
    }
    return keys;
}

TEST(EnglishTable, HoldsTheGameOwnWordingOfEveryText) {
    const auto en = Table("en");
    std::set<std::string> keys;
    for (const TextId& id : texts::kAll) {
        EXPECT_TRUE(keys.insert(id.key).second) << id.key << " is listed twice";
        auto it = en.find(id.key);
        // Fatal, unlike the checks around it, because the next line dereferences the iterator.
        ASSERT_NE(it, en.end()) << id.key << " is missing from text/en.json";
        EXPECT_EQ(it->second, id.english) << id.key;
    }
    // Only the presence of a difficulty key is checked, as its wording has no constant to compare
    // with. Adding the key to the set keeps the reverse check below from rejecting it.
    for (const std::string& key : DifficultyKeys()) {
        EXPECT_TRUE(en.count(key)) << key;
        keys.insert(key);
    }
    for (const auto& [key, text] : en) EXPECT_TRUE(keys.count(key)) << key << " is no text of the game";
}

class LanguageTable : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguageTable, HoldsEveryKeyWithTheSameParameters) {
    const auto en = Table("en");
    const auto table = Table(GetParam());
    // Without this an empty English table would leave the loop below nothing to check.
    ASSERT_FALSE(en.empty());
    for (const auto& [key, english] : en) {
        auto it = table.find(key);
        if (it == table.end()) {
            // Recorded without ending the test, so one run lists all the missing keys of a
            // language.
            ADD_FAILURE() << key << " is missing";
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << key;
        EXPECT_EQ(TextTable::Parameters(it->second), TextTable::Parameters(english))
            << key << ": \"" << it->second << "\" takes other parameters than \"" << english << "\"";
    }
    for (const auto& [key, text] : table) EXPECT_TRUE(en.count(key)) << key << " is no text of the game";
}

TEST_P(LanguageTable, NamesEveryCategoryWhenItShipsWordLists) {
    const std::string folder = content_test::ContentPath("words/" + GetParam());
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no word lists in " << GetParam() << " yet";
    std::map<std::string, std::string> names;
    for (const std::string& line : content_test::ReadLines(folder + "/categories.tsv")) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        // Must stop here: with no tab, tab + 1 wraps round to 0 and the whole line would pass as
        // both the id and its name.
        ASSERT_NE(tab, std::string::npos) << line;
        names[line.substr(0, tab)] = line.substr(tab + 1);
    }
    for (const auto& row : content_test::Categories()) {
        // The count comes before names[...], which inserts an empty name for an absent id and
        // would make a later count succeed. A missing category therefore fails both checks.
        EXPECT_TRUE(names.count(row.saveId)) << row.saveId << " has no name in " << GetParam();
        EXPECT_FALSE(names[row.saveId].empty()) << row.saveId;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTable, ::testing::Values("de", "es", "fr", "pl", "ru"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// A refused code or made puzzle reads in the player's language, with its details filled in.
struct RefusalCase {
    // Becomes part of the test's name, so it holds only letters and digits and differs from case
    // to case.
    const char* name;
    TextId text;
    // The values for {0}, {1} and so on, in that order.
    std::vector<std::string> args;
    // Kept as a function so that the refusal is produced after the test has set the language, not
    // while this table is being built.
    std::function<std::string()> refuse;
};

std::string CodeRefusal(const char* code) {
    auto decoded = BoardCode::Decode(code);
    return decoded.ok() ? "accepted" : decoded.error();
}

// The title is checked first, so a case about words needs a valid title to reach the word check.
// "accepted" stands for no refusal and shows up as a plain mismatch.
std::string PuzzleRefusal(const std::string& title, const std::vector<std::string>& words) {
    CodeContent content;
    content.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto checkedTitle = CodeBoards::CheckPuzzleTitle(title);
    if (!checkedTitle.ok()) return checkedTitle.error();
    auto checked = CodeBoards::CheckPuzzleWords(content, words);
    return checked.ok() ? "accepted" : checked.error();
}

/// A made puzzle played on a board too small for its longest word.
std::string CrampedBoardRefusal() {
    CodeContent content;
    content.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto code = CodeBoards::MakePuzzle(content, "Fruit", {"APPLE", "PEAR", "PLUM"}, 1);
    if (!code.ok()) return code.error();
    // The made code is shrunk to the smallest side after MakePuzzle has succeeded, so the refusal
    // has to come from Build.
    code->rows = code->cols = BoardCode::kMinSide;
    auto board = CodeBoards::Build(*code, content);
    return board.ok() ? "accepted" : board.error();
}

// The arguments follow the numbering in the texts: in "AB*D" the star is character 3, counted from
// 1, and two words given yield the minimum, the maximum and then "2".
const RefusalCase kRefusals[] = {
    {"NoCode", texts::kCodeEmpty, {}, [] { return CodeRefusal(""); }},
    {"CutCode", texts::kCodeCutOrExtra, {}, [] { return CodeRefusal("ABCDE"); }},
    {"StrangeCharacter", texts::kCodeBadCharacter, {"3"}, [] { return CodeRefusal("AB*D"); }},
    {"NoTitle", texts::kTitleMissing, {}, [] { return PuzzleRefusal("  ", {"APPLE", "PEAR", "PLUM"}); }},
    {"SameBothWays", texts::kWordPalindrome, {"LEVEL"}, [] { return PuzzleRefusal("Fruit", {"APPLE", "LEVEL", "PLUM"}); }},
    {"HiddenWord", texts::kWordHides, {"PEAR", "SPEAR"}, [] { return PuzzleRefusal("Fruit", {"PEAR", "SPEAR", "PLUM"}); }},
    {"TooFewWords", texts::kPuzzleWordCount,
     {std::to_string(BoardCode::kMinCustomWords), std::to_string(BoardCode::kMaxCustomWords), "2"},
     [] { return PuzzleRefusal("Fruit", {"APPLE", "PEAR"}); }},
    {"BoardTooSmall", texts::kCodeWordsDoNotFit, {}, CrampedBoardRefusal},
};

class RefusalText : public ::testing::TestWithParam<std::tuple<std::string, RefusalCase>> {
protected:
    // Runs even when an assertion has ended the test early, so the next test still starts in
    // English.
    void TearDown() override { TextTable::SetLanguage("en", {}); }
};

TEST_P(RefusalText, ReadsInTheLanguageOfTheGame) {
    const auto& [language, c] = GetParam();
    auto table = Table(language);
    ASSERT_TRUE(table.count(c.text.key)) << c.text.key;
    const std::string expected = TextTable::Fill(table[c.text.key], c.args);
    // English is set with an empty table, so its refusals must come from the compiled wording,
    // while the expected text comes from en.json. Other languages get the table just read.
    ASSERT_TRUE(TextTable::SetLanguage(language, language == "en" ? std::map<std::string, std::string>{} : table));
    EXPECT_EQ(c.refuse(), expected);
}

// Six languages times eight refusals give 48 tests, named like "de_NoCode".
INSTANTIATE_TEST_SUITE_P(Languages, RefusalText,
                         ::testing::Combine(::testing::Values("en", "de", "es", "fr", "pl", "ru"),
                                            ::testing::ValuesIn(kRefusals)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, RefusalCase>>& i) {
                             return std::get<0>(i.param) + "_" + std::get<1>(i.param).name;
                         });

struct FillCase {
    const char* name;
    const char* text;
    std::vector<std::string> args;
    const char* filled;
};

class TextFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(TextFill, PutsEachArgumentWhereItsNumberStands) {
    EXPECT_EQ(TextTable::Fill(GetParam().text, GetParam().args), GetParam().filled);
}

// "Level {1}" with one argument stays as it is, since index 1 is past the end. An argument
// "{0}{0}" must come out unchanged, so inserted text can't be scanned again.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFill,
    ::testing::Values(FillCase{"InOrder", "{0} of {1}", {"3", "10"}, "3 of 10"},
                      FillCase{"Reordered", "{1}: {0}", {"a", "b"}, "b: a"},
                      FillCase{"Twice", "{0} and {0}", {"x"}, "x and x"},
                      FillCase{"MissingArgumentStays", "Level {1}", {"3"}, "Level {1}"},
                      FillCase{"BracesThatAreNoParameter", "{a} {} {", {"3"}, "{a} {} {"},
                      FillCase{"ArgumentIsNotFilledAgain", "{0}", {"{0}{0}"}, "{0}{0}"}),
    [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

struct NumberCase {
    const char* language;
    long long value;
    const char* written;
};

class NumberWriting : public ::testing::TestWithParam<NumberCase> {
protected:
    void TearDown() override { TextTable::SetLanguage("en", {}); }
};

TEST_P(NumberWriting, FollowsTheLanguage) {
    // The empty table is enough, as grouping depends on the language code and not on any text.
    ASSERT_TRUE(TextTable::SetLanguage(GetParam().language, {}));
    EXPECT_EQ(TextTable::Number(GetParam().value), GetParam().written);
}

// The cases cover a number too short to group, a sign before the first group, and the lowest long
// long. That last one is written as a subtraction because its digits alone overflow the type, and
// its magnitude has no positive long long.
INSTANTIATE_TEST_SUITE_P(
    Languages, NumberWriting,
    ::testing::Values(NumberCase{"en", 1024300, "1 024 300"}, NumberCase{"en", 999, "999"},
                      NumberCase{"de", 1024300, "1.024.300"}, NumberCase{"fr", 12345, "12\u00A0345"},
                      NumberCase{"ru", -1000, "-1\u00A0000"}, NumberCase{"es", 0, "0"},
                      NumberCase{"pl", -9223372036854775807LL - 1,
                                 "-9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0808"}),
    [](const ::testing::TestParamInfo<NumberCase>& i) {
        std::string v = std::to_string(i.param.value);
        // Test names can't hold a minus sign, so -1000 in Russian is named "ru_m1000".
        for (char& c : v)
            if (c == '-') c = 'm';
        return std::string(i.param.language) + "_" + v;
    });

// The list is in order of preference: "pt-BR" is passed over, then "de-AT" gives "de" ahead of
// "fr". Region, encoding suffix and letter case don't count, so "RU_ru.UTF-8" gives "ru".
TEST(LanguageChoice, TakesTheFirstShippedLanguageOfTheSystemElseEnglish) {
    EXPECT_EQ(TextTable::FromLocales({"pt-BR", "de-AT", "fr"}), "de");
    EXPECT_EQ(TextTable::FromLocales({"RU_ru.UTF-8"}), "ru");
    EXPECT_EQ(TextTable::FromLocales({"ja", "zh-Hans"}), "en");
    EXPECT_EQ(TextTable::FromLocales({}), "en");
    // A code names files: anything but a shipped language is no language at all.
    EXPECT_FALSE(TextTable::SetLanguage("../../etc", {}));
    // The refused code must not become the current language.
    EXPECT_EQ(TextTable::Language(), "en");
}

}  // namespace
}  // namespace lg
