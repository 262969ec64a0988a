// The marks of the play field: bar colours in palette order, the outline setting, and the label
// and sound of a bonus word dragged across.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/preferences.h"
#include "playfield_fixture.h"
#include "src/board/word_dictionary.h"

namespace lg {
namespace {

using namespace testing_playfield;

class MarksTest : public PlayfieldFixture {
protected:
    MarksTest() {
        Preferences::DeleteKey(CharacterGrid::kOutlinedMarksKey);
        grid->outlineImage = Sprite::FromPixels("pill_outline", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255),
                                                SpriteBorder{4, 0, 4, 0});
    }
    ~MarksTest() override { Preferences::DeleteKey(CharacterGrid::kOutlinedMarksKey); }
    static bool HasOutline(const Image& bar) {
        const GameObject* o = bar.gameObject().FindChild("outline");
        return o && !o->IsDestroyed();
    }
};

TEST_F(MarksTest, BarsTakeThePaletteInTurnAndEveryBoardStartsAgain) {
    Show(TenByTen());
    Run(2.5f);
    grid->ShowWordHint("DOG");
    grid->ShowWordHint("BE");
    ASSERT_EQ(grid->highlights().size(), 2u);
    EXPECT_EQ(grid->highlights()[0]->color(), grid->highlightColors[0]);
    EXPECT_EQ(grid->highlights()[1]->color(), grid->highlightColors[1]);
    // The selection shows the colour the next found word keeps.
    Down(0, Position(0, 0));
    EXPECT_EQ(grid->selectingHighlight()->color(), grid->highlightColors[2]);
    Move(0, Position(0, 2));
    Up(0, Position(0, 2));  // CAT
    ASSERT_EQ(grid->highlights().size(), 3u);
    EXPECT_EQ(grid->highlights()[2]->color(), grid->highlightColors[2]);
    Show(TenByTen());
    grid->ShowWordHint("CAT");
    EXPECT_EQ(grid->highlights().back()->color(), grid->highlightColors[0]);
}

TEST_F(MarksTest, TheOutlineSettingMarksEveryFoundBarNowAndLater) {
    Show(TenByTen());
    Run(2.5f);
    grid->ShowWordHint("DOG");
    EXPECT_FALSE(HasOutline(*grid->highlights()[0]));
    grid->SetOutlinedBars(true);
    EXPECT_TRUE(HasOutline(*grid->highlights()[0]));
    grid->ShowWordHint("BE");
    EXPECT_TRUE(HasOutline(*grid->highlights()[1]));
    EXPECT_FALSE(grid->selectingHighlight()->gameObject().FindChild("outline")) << "the selection has none";
    grid->SetOutlinedBars(false);
    engine.Step(kDt);
    EXPECT_FALSE(HasOutline(*grid->highlights()[0]));
    EXPECT_FALSE(HasOutline(*grid->highlights()[1]));
    // A board set up reads the preference.
    Preferences::SetInt(CharacterGrid::kOutlinedMarksKey, 1);
    Show(TenByTen());
    EXPECT_TRUE(grid->OutlinedBars());
}

TEST_F(MarksTest, ABonusWordDraggedAcrossFloatsItsLabelAndSoundsWithoutABar) {
    game->bonusDictionary = std::make_shared<const WordDictionary>(std::vector<std::string>{"QRST", "DOGS"});
    Show(TenByTen());
    Run(2.5f);
    Run(2.5f);
    Drag(0, Position(1, 3), Position(1, 6));  // Q R S T along the second row
    EXPECT_EQ(recorder.Count("bonus-word"), 1);
    EXPECT_EQ(recorder.Count("word-found"), 0);
    EXPECT_TRUE(grid->highlights().empty());
    EXPECT_EQ(board->bonusWordsFound, (std::set<std::string>{"QRST"}));
    EXPECT_EQ(CountActive(grid->gridOverlayContainer(), "found_word_floating_text"), 1);
    // The same word again is nothing new.
    Drag(0, Position(1, 6), Position(1, 3));
    EXPECT_EQ(recorder.Count("bonus-word"), 1);
}

}  // namespace
}  // namespace lg
