// The bonus words of the other languages: which words of a system word list a language's
// dictionary keeps, and that the boards of that language then find them along every line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/board/bonus_words.h"
#include "src/board/word_dictionary.h"
#include "tools/levels/language_dictionary.h"

namespace lg {
namespace {

const char kGerman[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜẞ";
const char kRussian[] = "ОЕАИНТСРВЛКМДПУЯЫЬГЗБЧЙХЖШЮЦЩЭФ";
const char kFrench[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÀÇÊ";
const char kPolish[] = "ABCDEFGHIJKLMNOPRSTUWYZŁĘĄÓŻŚĆŃŹ";

LanguageDictionary::Rule RuleOf(const char* alphabet, std::vector<std::string> blocklist, bool capitalised = false,
                                std::size_t maxWords = 0) {
    LanguageDictionary::Rule rule;
    rule.alphabet = *utf8::Decode(alphabet);
    rule.blocklist = std::move(blocklist);
    rule.minLength = BonusWords::kMinLetters;
    rule.keepCapitalised = capitalised;
    rule.maxWords = maxWords;
    return rule;
}

struct ListCase {
    const char* name;
    LanguageDictionary::Rule rule;
    const char* list;
    std::vector<std::string> kept;  // shortest first, then in byte order
};

class LanguageDictionaryList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LanguageDictionaryList, KeepsTheWordsTheGridCanSpell) {
    EXPECT_EQ(LanguageDictionary::FromWordList(GetParam().list, GetParam().rule), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageDictionaryList,
    ::testing::Values(
        // Nouns keep their capital; ß becomes ẞ, one cell; all capitals, hyphens and short words go.
        ListCase{"GermanKeepsNounsAndTheSharpS", RuleOf(kGerman, {"MIST"}, true),
                 "Straße\nhaus\nArm\nMistel\nLetsim\nNUSS\nABC-Schütze\nÜbung\r\n", {"HAUS", "ÜBUNG", "STRAẞE"}},
        // A blocked word forward or backward, a name, a letter the grid lacks (Ё, Ъ) and short words go.
        ListCase{"RussianDropsNamesBlockedAndForeignLetters", RuleOf(kRussian, {"АКШ", "ЛОШ"}),
                 "собака\nкошка\nлошадь\nМосква\nёжик\nобъём\nдом\nокно\n", {"ОКНО", "СОБАКА"}},
        // Decomposed accents are composed first; Œ is no letter of the French grid; apostrophes go.
        ListCase{"FrenchComposesAccentsAndDropsNames", RuleOf(kFrench, {}),
                 "e\u0301cole\nforêt\nParis\ncœur\naujourd'hui\nété\n", {"FORÊT", "ÉCOLE"}},
        // The cap keeps the shortest words.
        ListCase{"PolishCapDropsTheLongestForms", RuleOf(kPolish, {}, false, 2),
                 "źdźbło\nżaba\nkrólik\nłódka\n", {"ŻABA", "ŁÓDKA"}},
        ListCase{"OnlyGermanKeepsCapitals", RuleOf(kGerman, {}), "Haus\nhaus\nBaum\n", {"HAUS"}}),
    [](const auto& info) { return std::string(info.param.name); });

Board BoardOf(const std::vector<std::string>& rows) {
    Board b;
    for (const std::string& r : rows) {
        const std::u32string letters = *utf8::Decode(r);
        b.boardCharacters.emplace_back(letters.begin(), letters.end());
    }
    b.rows = static_cast<int>(b.boardCharacters.size());
    b.cols = static_cast<int>(b.boardCharacters[0].size());
    return b;
}

std::string Reversed(const std::string& word) {
    const std::u32string letters = *utf8::Decode(word);
    return utf8::Encode(std::u32string(letters.rbegin(), letters.rend()));
}

struct FixtureCase {
    const char* name;
    LanguageDictionary::Rule rule;
    const char* list;
    std::vector<std::string> rows;
    std::set<std::string> bonus;
};

class LanguageBoard : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(LanguageBoard, FindsTheLanguagesBonusWordsButNotBlockedOrShortOnes) {
    const WordDictionary dictionary(LanguageDictionary::FromWordList(GetParam().list, GetParam().rule));
    EXPECT_EQ(BonusWords::Find(BoardOf(GetParam().rows), dictionary), GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LanguageBoard,
    ::testing::Values(
        // STRAẞE across the top; HAUS down the first column and leftward along the bottom; ARM is
        // too short and MISTEL shows a blocked word.
        FixtureCase{"German", RuleOf(kGerman, {"MIST"}, true), "Straße\nHaus\nArm\nMistel\n",
                    {"STRAẞEQ", "HARMQQQ", "AMISTEL", "UQQQQQQ", "SUAHQQQ"}, {"HAUS", "STRAẞE"}},
        // СОБАКА across, ОКНО down from its second letter and up the last column; КОШКА is blocked
        // read backwards, ДОМ too short, Москва a name.
        FixtureCase{"Russian", RuleOf(kRussian, {"АКШ"}), "собака\nокно\nкошка\nдом\nМосква\n",
                    {"СОБАКАЩЩ", "ЩКЩЩЩЩЩО", "ЩНКОШКАН", "ЩОДОМЩЩК", "МОСКВАЩО"}, {"ОКНО", "СОБАКА"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DirectionCase {
    const char* name;
    int dr, dc;
};

struct WordCase {
    const char* name;
    LanguageDictionary::Rule rule;
    const char* spelled;
    const char* grid;
    const char* filler;
};

class LanguageWordDirections : public ::testing::TestWithParam<std::tuple<WordCase, DirectionCase>> {};

TEST_P(LanguageWordDirections, AWordOfSeveralByteLettersReadsAlongEveryLine) {
    const auto& [word, direction] = GetParam();
    const WordDictionary dictionary(LanguageDictionary::FromWordList(word.spelled, word.rule));
    const std::u32string letters = *utf8::Decode(word.grid);
    const int size = 2 * static_cast<int>(letters.size()) + 1, centre = size / 2;
    const std::string fillerRow = [&] {
        std::string row;
        for (int i = 0; i < size; ++i) row += word.filler;
        return row;
    }();
    Board board = BoardOf(std::vector<std::string>(static_cast<std::size_t>(size), fillerRow));
    for (std::size_t k = 0; k < letters.size(); ++k)
        board.boardCharacters[static_cast<std::size_t>(centre + static_cast<int>(k) * direction.dr)]
                             [static_cast<std::size_t>(centre + static_cast<int>(k) * direction.dc)] = letters[k];
    EXPECT_EQ(BonusWords::Find(board, dictionary), (std::set<std::string>{word.grid}));
    // On the board's list it is no bonus, either way round.
    board.words = {Reversed(word.grid)};
    EXPECT_TRUE(BonusWords::Find(board, dictionary).empty());
}

INSTANTIATE_TEST_SUITE_P(
    EightDirections, LanguageWordDirections,
    ::testing::Combine(::testing::Values(WordCase{"German", RuleOf(kGerman, {}, true), "Straße\n", "STRAẞE", "Q"},
                                         WordCase{"Russian", RuleOf(kRussian, {}), "собака\n", "СОБАКА", "Щ"},
                                         WordCase{"Polish", RuleOf(kPolish, {}), "źdźbło\n", "ŹDŹBŁO", "Ę"}),
                       ::testing::Values(DirectionCase{"Up", -1, 0}, DirectionCase{"UpRight", -1, 1},
                                         DirectionCase{"Right", 0, 1}, DirectionCase{"DownRight", 1, 1},
                                         DirectionCase{"Down", 1, 0}, DirectionCase{"DownLeft", 1, -1},
                                         DirectionCase{"Left", 0, -1}, DirectionCase{"UpLeft", -1, -1})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace lg
