// Every shipped level file: as many per category as its server counter allows, readable, placed
// by the rules, fair, drawn from the category's words, on a difficulty ramp, and exactly what the
// committed manifest rebuilds.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/content_files.h"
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

std::string LevelDir(const CategoryRow& row) { return ContentPath("levels/" + row.saveId); }

// Returns one text per counter step, in level order. A file that cannot be read becomes an empty
// string, so the index still matches the level and the calling test reports the failure at the
// right file.
std::vector<std::string> LevelTexts(const CategoryRow& row) {
    std::vector<std::string> texts;
    for (int i = 0; i < row.counterMaximum; ++i) {
        auto text = LevelFiles::Read(LevelDir(row) + "/" + ContentBuilder::FileName(i));
        texts.push_back(text ? *text : std::string());
    }
    return texts;
}

// Read once and shared by the categories. It goes through the tests' own list reader; the rebuild
// test checks that the tool's reader gets the same words.
const std::vector<std::string>& ContentBlocklist() {
    static const std::vector<std::string> words = ReadListEntries(ContentPath("blocklist.txt"));
    return words;
}

class LevelFilesTest : public ::testing::TestWithParam<CategoryRow> {};

// A level past the counter maximum would stay locked for ever; one short of it would leave the
// counter unreachable.
TEST_P(LevelFilesTest, OneFilePerCounterStepNamedInLevelOrder) {
    std::set<std::string> names;
    // Directory order is not defined, so the names go into a set. Comparing the sets shows both
    // extra and missing files.
    for (const auto& entry : fs::directory_iterator(LevelDir(GetParam()))) names.insert(entry.path().filename().string());
    std::set<std::string> expected;
    // A counter maximum of 12 expects 001.json to 012.json.
    for (int i = 0; i < GetParam().counterMaximum; ++i) expected.insert(ContentBuilder::FileName(i));
    EXPECT_EQ(names, expected);
}

TEST_P(LevelFilesTest, EveryBoardIsWellPlacedAndFair) {
    const auto texts = LevelTexts(GetParam());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(ContentBuilder::FileName(static_cast<int>(i)));
        const auto problems = BoardChecker::CheckText(texts[i]);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        const auto unfair = FairnessCheck::CheckText(texts[i], ContentBlocklist());
        EXPECT_TRUE(unfair.empty()) << unfair.front();
        // These keys belong to a game in progress, and a level file must describe a fresh board.
        // The search runs on the raw text, with the quotes, so it matches a whole key name.
        for (const char* progressKey : {"\"difficultyIndex\"", "\"foundWords\"", "\"letterHintsUsed\""})
            EXPECT_EQ(texts[i].find(progressKey), std::string::npos) << progressKey;
    }
}

TEST_P(LevelFilesTest, WordsComeFromTheWordFileWithoutRepeats) {
    // Lines are taken as they stand, with no notes removed, so a word on a board must match its
    // line exactly, spaces included.
    const auto lines = ReadLines(ContentPath("words/" + GetParam().saveId + ".txt"));
    const std::set<std::string> category(lines.begin(), lines.end());
    std::set<std::string> previous;
    const auto texts = LevelTexts(GetParam());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(ContentBuilder::FileName(static_cast<int>(i)));
        auto board = Board::FromText(texts[i]);
        ASSERT_TRUE(board.ok()) << board.error();
        const std::set<std::string> words(board->words.begin(), board->words.end());
        EXPECT_EQ(words.size(), board->words.size()) << "a word twice on one board";
        for (const auto& w : words) {
            EXPECT_TRUE(category.count(w)) << w << " is not in the word file";
            EXPECT_FALSE(previous.count(w)) << w << " is also on the level before";
        }
        // Only the level just before is remembered, so a word may return after a gap.
        previous = words;
    }
}

// Small and quick first, large and long last, never a step back in between.
TEST_P(LevelFilesTest, DifficultyRampsUpThroughTheCategory) {
    std::vector<Board> boards;
    for (const auto& text : LevelTexts(GetParam())) {
        auto board = Board::FromText(text);
        ASSERT_TRUE(board.ok()) << board.error();
        boards.push_back(*board);
    }
    // front and back need at least one board, so the counter maximum of a category has to be above
    // 0.
    const Board& first = boards.front();
    const Board& last = boards.back();
    // The limit is on the area: 6 × 8 = 48 cells pass, 7 × 8 = 56 do not.
    EXPECT_LE(first.rows * first.cols, 7 * 7);
    EXPECT_GE(first.words.size(), 4u);
    EXPECT_LE(first.words.size(), 5u);
    for (const auto& w : first.words) EXPECT_LE(Board::LettersOf(w).size(), 6u) << w;
    EXPECT_GE(last.rows, 12);
    EXPECT_LE(last.rows, 14);
    EXPECT_GE(last.words.size(), 14u);
    EXPECT_LE(last.words.size(), 18u);
    // Starts at the second board and compares it with its neighbour. Equal sizes pass, so the ramp
    // may stay flat for a while but may not drop.
    for (std::size_t i = 1; i < boards.size(); ++i) {
        EXPECT_GE(boards[i].rows * boards[i].cols, boards[i - 1].rows * boards[i - 1].cols) << "level " << i + 1;
        EXPECT_GE(boards[i].words.size(), boards[i - 1].words.size()) << "level " << i + 1;
    }
}

// The recipe is the source: the committed files must be exactly what it builds.
TEST_P(LevelFilesTest, ManifestRebuildsEveryFileByteForByte) {
    auto manifest = ContentManifest::Load(ContentPath("levels_manifest.json"));
    ASSERT_TRUE(manifest.ok()) << manifest.error();
    const auto* category = manifest->Find(GetParam().saveId);
    ASSERT_NE(category, nullptr);
    // Paths are compared as text, so the expected one is first brought to its normal form, without
    // "." parts or doubled slashes.
    EXPECT_EQ(manifest->PathOf(category->outDir), fs::path(LevelDir(GetParam())).lexically_normal().string());
    EXPECT_EQ(category->levels, GetParam().counterMaximum);
    auto blocklist = FairnessCheck::LoadBlocklist(manifest->PathOf(manifest->blocklistFile));
    ASSERT_TRUE(blocklist.ok()) << blocklist.error();
    // If the two readers disagreed, the fairness test above would check the boards against other
    // words than the builder avoided.
    EXPECT_EQ(*blocklist, ContentBlocklist());
    auto words = WordPool::Load(manifest->PathOf(category->wordFile), INT32_MAX);
    ASSERT_TRUE(words.ok()) << words.error();
    // Builds from the manifest and the files it names, so an edit to the word file, the blocklist
    // or the ramp that changes the result fails here until the levels are rebuilt.
    auto rebuilt = ContentBuilder(*manifest, *blocklist).BuildCategory(*category, *words);
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
    const auto texts = LevelTexts(GetParam());
    // The loop uses one index for both lists, so a difference in length has to end the test first.
    // A missing file counts as an empty text and shows up as a difference.
    ASSERT_EQ(rebuilt->size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ((*rebuilt)[i], texts[i]) << ContentBuilder::FileName(static_cast<int>(i))
                                           << " differs; run lumigrid-levels build-content --manifest content/levels_manifest.json";
}

// Makes one run of the tests above per category and puts the saveId in the test name, so a failure
// names its category.
INSTANTIATE_TEST_SUITE_P(Categories, LevelFilesTest, ::testing::ValuesIn(Categories()),
                         [](const auto& info) { return info.param.saveId; });

TEST(LevelManifestTest, ListsExactlyTheCategoriesInTableOrder) {
    auto manifest = ContentManifest::Load(ContentPath("levels_manifest.json"));
    ASSERT_TRUE(manifest.ok()) << manifest.error();
    const auto rows = Categories();
    // Guards the indexing below and catches a category added to just one of the two lists.
    ASSERT_EQ(manifest->categories.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Compares position by position, so the right ids in another order fail too.
        EXPECT_EQ(manifest->categories[i].saveId, rows[i].saveId);
        EXPECT_EQ(manifest->categories[i].wordFile, "words/" + rows[i].saveId + ".txt");
    }
}

}  // namespace
}  // namespace lg::content_test
