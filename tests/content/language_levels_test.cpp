// Every language's level files: as many per category as English (so counters and the server's
// protocol stay as they are), well placed and fair against the English and the language's
// blocklists, drawn from the language's lists in the grid's letters, exactly what the manifest
// rebuilds, and filled with the same letters the game's casual boards use.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/content_files.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "tools/levels/content_builder.h"
#include "tools/levels/content_manifest.h"
#include "tools/levels/fairness_check.h"
#include "tools/levels/level_files.h"
#include "tools/levels/word_pool.h"

namespace lg::content_test {
namespace {

namespace fs = std::filesystem;

// The parameter of one LanguageLevels test: a language code paired with one row of the shared
// category table.
struct LanguageCategory {
    std::string language;
    CategoryRow row;
};

// Called while the tests are being registered, outside any test body, so a manifest that does not
// load gives an empty list here instead of an assertion failure.
std::vector<std::string> ManifestLanguages() {
    std::vector<std::string> codes;
    auto manifest = ContentManifest::Load(ContentPath("levels_manifest.json"));
    if (manifest.ok())
        for (const auto& l : manifest->languages) codes.push_back(l.code);
    return codes;
}

/// The manifest of a language, and the English one it comes from.
struct Manifests {
    // The order of the two members matters: the level test unpacks them by position as [english,
    // manifest].
    ContentManifest english, manifest;
};

// This returns a value, so it cannot use ASSERT macros, which need a void function. A failed load
// is recorded with EXPECT and default manifests are returned; a code the manifest does not list
// leaves the second one at its default, which the comparison of codes at the end reports.
Manifests ManifestsOf(const std::string& code) {
    Manifests m;
    auto loaded = ContentManifest::Load(ContentPath("levels_manifest.json"));
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    if (!loaded.ok()) return m;
    m.english = *loaded;
    for (const auto& l : m.english.languages)
        if (l.code == code) m.manifest = m.english.ForLanguage(l);
    EXPECT_EQ(m.manifest.language, code);
    return m;
}

class LanguageLevels : public ::testing::TestWithParam<LanguageCategory> {};

// One category a test, so that the languages' levels check side by side.
TEST_P(LanguageLevels, EnglishLevelCountFairAndRebuiltByteForByte) {
    const auto [english, manifest] = ManifestsOf(GetParam().language);
    auto blocklist = ContentBuilder::Blocklist(english, manifest);
    ASSERT_TRUE(blocklist.ok()) << blocklist.error();
    const ContentBuilder builder(manifest, *blocklist);
    const std::string code = GetParam().language;
    {
        const CategoryRow& row = GetParam().row;
        const auto* category = manifest.Find(row.saveId);
        ASSERT_NE(category, nullptr);
        // Every entry of the folder is counted, whatever its name. The loop further down opens
        // only the names made from its index, so a stray extra file shows up in this count alone.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(manifest.PathOf(category->outDir)))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names.size(), static_cast<std::size_t>(row.counterMaximum)) << "one level per counter step";
        auto words = WordPool::Load(manifest.PathOf(category->wordFile), INT32_MAX, code);
        ASSERT_TRUE(words.ok()) << words.error();
        // The same words feed the rebuild and, as a set, the membership check on each board's
        // words at the end of the loop.
        const std::set<std::string> pool(words->begin(), words->end());
        auto rebuilt = builder.BuildCategory(*category, *words);
        ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
        // The loop runs over the rebuilt levels, so a short result would leave files on disk
        // uncompared; stopping here rules that out.
        ASSERT_EQ(rebuilt->size(), static_cast<std::size_t>(row.counterMaximum));
        for (std::size_t i = 0; i < rebuilt->size(); ++i) {
            const std::string file = manifest.PathOf(category->outDir) + "/" + ContentBuilder::FileName(static_cast<int>(i));
            auto text = LevelFiles::Read(file);
            ASSERT_TRUE(text.ok()) << file;
            // The comparison is on the whole text, so a change of a single character in a level
            // file, in the word list's effect on the builder or in the builder's output fails and
            // names the command to run.
            EXPECT_EQ(*text, (*rebuilt)[i]) << file << " differs; run lumigrid-levels build-content --manifest "
                                                      "content/levels_manifest.json --language " << code;
            const auto problems = BoardChecker::CheckText(*text);
            // The message after << is evaluated only when the expectation fails, so front() is
            // never called on an empty list; the fairness check below relies on the same thing.
            EXPECT_TRUE(problems.empty()) << file << ": " << problems.front();
            const auto unfair = FairnessCheck::CheckText(*text, *blocklist);
            EXPECT_TRUE(unfair.empty()) << file << ": " << unfair.front();
            auto board = Board::FromText(*text);
            ASSERT_TRUE(board.ok()) << board.error();
            for (const auto& w : board->words) EXPECT_TRUE(pool.count(w)) << file << ": " << w << " is not in the list";
        }
    }
}

class LanguageFill : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguageFill, IsTheGamesLettersOfTheLanguage) {
    const ContentManifest manifest = ManifestsOf(GetParam()).manifest;
    auto text = ReadTextFile(ContentPath("game.json"));
    ASSERT_TRUE(text.ok()) << text.error();
    auto doc = JsonNode::Parse(*text);
    ASSERT_TRUE(doc.ok()) << doc.error();
    // Both sides are compared as plain strings, so the same letters in another order, or with one
    // repeated, count as a difference.
    EXPECT_EQ((*doc)["languages"][GetParam()]["characters"].AsString(), manifest.alphabet)
        << "casual boards and levels fill free cells alike";
}

// Pairs every manifest language with every category, grouped by language: 2 languages and 3
// categories would give 6 tests.
std::vector<LanguageCategory> Cases() {
    std::vector<LanguageCategory> out;
    for (const std::string& code : ManifestLanguages())
        for (const CategoryRow& row : Categories()) out.push_back({code, row});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLevels, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LanguageCategory>& i) {
                             // GoogleTest needs each name to be unique and made of ASCII letters,
                             // digits and underscores. The language code alone would repeat for
                             // every category, so the save id is joined to it; a code or id
                             // holding a hyphen would be refused.
                             return i.param.language + "_" + i.param.row.saveId;
                         });
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFill, ::testing::ValuesIn(ManifestLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace lg::content_test
