// The direction ramp over the shipped levels: every word of every level runs in a direction its
// stage allows, every stage uses each of its directions, and the share of each direction per
// stage is printed for the content's authors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "content/content_files.h"
#include "src/board/board.h"
#include "src/board/word_directions.h"
#include "tools/levels/content_builder.h"
#include "tools/levels/content_manifest.h"
#include "tools/levels/level_files.h"

namespace lg::content_test {
namespace {

// Turns the step of a placement into an index from 0 to 7, clockwise from Up, with rows growing
// downwards: a step of row 1 and column 1 gives 3, DownRight. The index is later cast to
// Board::WordDirection, so both tables must keep the order of that enum. A step that matches no
// pair, such as 0 and 0, gives -1.
int DirectionOf(const Board::WordPlacement& p) {
    for (int d = 0; d < 8; ++d) {
        static constexpr int kRow[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        static constexpr int kCol[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        if (p.verticalDirection == kRow[d] && p.horizontalDirection == kCol[d]) return d;
    }
    return -1;
}

TEST(DirectionRamp, EveryShippedWordRunsInADirectionItsStageAllows) {
    auto manifest = ContentManifest::Load(ContentPath("levels_manifest.json"));
    ASSERT_TRUE(manifest.ok()) << manifest.error();
    ASSERT_FALSE(manifest->directionRamp.empty()) << "the manifest has a direction ramp";
    // Words are tallied by stage name over all categories, so two stages with the same name would
    // share one tally.
    std::map<std::string, std::array<int, 8>> counts;
    int levels = 0;
    for (const CategoryRow& row : Categories()) {
        for (int i = 0; i < row.counterMaximum; ++i) {
            const std::string path = ContentPath("levels/" + row.saveId + "/" + ContentBuilder::FileName(i));
            auto text = LevelFiles::Read(path);
            ASSERT_TRUE(text.ok()) << path;
            auto board = Board::FromText(*text);
            ASSERT_TRUE(board.ok()) << path << ": " << board.error();
            // The lookup takes the index from 0, while fromLevel in the manifest counts from 1.
            const ContentManifest::DirectionStage* stage = manifest->StageOf(i);
            ASSERT_NE(stage, nullptr);
            // The first access for a stage creates its array with eight zeros.
            auto& tally = counts[stage->name];
            for (const auto& p : board->wordPlacements) {
                const int d = DirectionOf(p);
                ASSERT_GE(d, 0) << path << ": " << p.word;
                // A wrong direction is recorded without stopping, so one run lists every such
                // word; the index check above must stop, because -1 cannot be used in the tally.
                EXPECT_TRUE(word_directions::Has(stage->directions, static_cast<Board::WordDirection>(d)))
                    << path << ": " << p.word << " runs " << Board::WordDirectionName(static_cast<Board::WordDirection>(d))
                    << " in the stage \"" << stage->name << "\"";
                ++tally[static_cast<std::size_t>(d)];
            }
            ++levels;
        }
    }
    // The sum of the level counts of all categories; it has to change whenever the category table
    // gains or loses levels.
    EXPECT_EQ(levels, 2235);
    for (const auto& stage : manifest->directionRamp) {
        // A stage that no level reached gets a tally of zeros here and then fails the check that
        // each of its directions is used.
        const auto& tally = counts[stage.name];
        int total = 0;
        for (int c : tally) total += c;
        std::string line = "stage " + stage.name + " (from level " + std::to_string(stage.fromLevel) + "), " +
                           std::to_string(total) + " words:";
        for (int d = 0; d < 8; ++d) {
            const auto dir = static_cast<Board::WordDirection>(d);
            if (!word_directions::Has(stage.directions, dir)) {
                EXPECT_EQ(tally[static_cast<std::size_t>(d)], 0);
                continue;
            }
            EXPECT_GT(tally[static_cast<std::size_t>(d)], 0) << "stage " << stage.name << " never uses " << Board::WordDirectionName(dir);
            char share[48];
            // With 3 of 8 words in a direction the entry reads 37.5%. The test on total avoids a
            // division by zero for a stage without words.
            std::snprintf(share, sizeof share, " %s %.1f%%", Board::WordDirectionName(dir),
                          total > 0 ? 100.0 * tally[static_cast<std::size_t>(d)] / total : 0.0);
            line += share;
        }
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace
}  // namespace lg::content_test
