/*
 * Checks the letter grid through the same calls the game makes: a board is shown, time is stepped
 * until the letters are in, pointer events are sent at cell positions, and the results are read
 * from the grid, the board, the word list and the recorded sounds. A selection belongs to one
 * pointer from press to release, so a test must release that pointer before it can begin the next
 * selection. Layout numbers follow from a 900 by 700 area and a cell size capped at 120 units. Two
 * parameterised suites repeat the selection with very fast swipes and with letters beyond A to Z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "playfield_fixture.h"
#include "src/playfield/word_bottom_cover.h"
#include "src/support/object_pool.h"

namespace lg {
namespace {

using testing_playfield::MakeBoard;
using testing_playfield::PlayfieldFixture;
using testing_playfield::TenByTen;

class CharacterGridTest : public PlayfieldFixture {
protected:
    /// Shows the 10 x 10 board and lets the letters' wave finish.
    void ShowTenByTen() {
        Show(TenByTen());
        // The last letter starts at about 1.75 s and fades in for half a second, so the wave ends
        // near 2.25 s. Colour checks made earlier would see letters that are still fading.
        Run(2.5f);
    }
    int Sounds(const std::string& id) const {
        return recorder.Count(id);
    }
    // Only active objects count, so a label that has finished floating drops out of the number.
    int FloatingLabels() const { return CountActive(grid->gridOverlayContainer(), "found_word_floating_text"); }
};

TEST_F(CharacterGridTest, InitializeBuildsTheContainersInDrawingOrder) {
    GameObject& g = grid->gameObject();
    std::vector<std::string> names;
    for (const auto& c : g.children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"grid_container", "grid_overlay_container", "highligh_letter_container",
                                               "template_character_grid_item", "character_pool",
                                               "template_highlight_letter_image"}));
    EXPECT_NE(g.GetComponent<Image>(), nullptr);  // the whole area takes the pointer
    // The picture is fully transparent: it is there to receive the pointer, not to be seen.
    EXPECT_EQ(g.GetComponent<Image>()->color().a, 0);
    // These cells are made in advance. A larger board makes the pool grow, as the 100 cells of a
    // 10 x 10 board show further down.
    EXPECT_EQ(grid->characterPool()->poolObjects().size(), 25u);
    EXPECT_EQ(grid->highlightLetterPool()->poolObjects().size(), 1u);
    ASSERT_NE(grid->selectingHighlight(), nullptr);
    EXPECT_FALSE(grid->selectingHighlight()->gameObject().activeSelf());
    // -1 means that no pointer is selecting; 0 would not do, as it is a real pointer id.
    EXPECT_EQ(grid->selectingPointerId(), -1);
}

TEST(CharacterGridStructureTest, BarsBelowTheLettersGetAnUnderlayDrawnFirst) {
    Engine engine;
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>();
    CharacterGrid& grid = root.CreateChild("grid").AddComponent<CharacterGrid>();
    // The position has to be set before Initialize, which builds the containers and adds the
    // underlay only for bars below the letters. The single colour keeps the list from being empty,
    // which the grid reports as an error.
    grid.highlightPosition = CharacterGrid::HighlighPosition::BelowLetters;
    grid.highlightColors = {Color::White()};
    grid.Initialize();
    EXPECT_EQ(grid.gameObject().GetChild(0)->name(), "grid_underlay_container");
    EXPECT_EQ(grid.gameObject().GetChild(1)->name(), "grid_container");
    EXPECT_EQ(grid.selectingHighlight()->gameObject().parent(), grid.gridUnderlayContainer());
}

/// The same play field with the bars drawn beneath the letters.
class CharacterGridBarsBelowTest : public PlayfieldFixture {
protected:
    CharacterGridBarsBelowTest() : PlayfieldFixture(CharacterGrid::HighlighPosition::BelowLetters) {}
};

TEST_F(CharacterGridBarsBelowTest, FoundBarGoesUnderTheLettersAndItsLabelAboveThem) {
    Show(TenByTen());
    Run(2.5f);
    Drag(0, Position(0, 0), Position(0, 2));  // CAT
    ASSERT_EQ(grid->highlights().size(), 1u);
    GameObject* under = grid->gridUnderlayContainer();
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(grid->gameObject().GetChild(0), under);  // drawn before the letters
    EXPECT_EQ(grid->highlights()[0]->gameObject().parent(), under);
    // The dragged bar stays above the bars of found words.
    EXPECT_EQ(under->GetChild(under->childCount() - 1), &grid->selectingHighlight()->gameObject());
    // The label goes to the overlay even when the bars lie beneath the letters, so it is counted
    // there and must be missing from the underlay.
    EXPECT_EQ(CountActive(grid->gridOverlayContainer(), "found_word_floating_text"), 1);
    EXPECT_EQ(under->FindChild("found_word_floating_text"), nullptr);
}

TEST_F(CharacterGridTest, TenByTenInNineHundredBySevenHundredGetsSeventyUnitCellsCentredAcross) {
    Show(TenByTen());
    engine.Step(kDt);  // the layout pass places the cells
    // The tighter direction decides: 900 / 10 would allow 90 units across, but 700 / 10 allows
    // only 70 down.
    EXPECT_FLOAT_EQ(grid->currentCellSize(), 70);
    EXPECT_FLOAT_EQ(grid->currentScale(), 70.0f / 120.0f);
    const Rect area = grid->gridContainer()->rect().rect();
    for (Position p : {Position(0, 0), Position(9, 9), Position(4, 7)}) {
        RectTransform& cell = Cell(p.row, p.col).rectTransform();
        // Moves the origin to the area's top left corner, which is where CellCenter measures from,
        // with y growing negative downwards. Cell (4, 7) gives x = 100 + 7 * 70 + 35 = 625 and y =
        // -(4 * 70 + 35) = -315.
        const Vec2 centre = cell.localPosition() - Vec2{area.xMin(), area.yMax()};
        EXPECT_NEAR(centre.x, grid->CellCenter(p).x, 1e-3) << p.row << "," << p.col;
        EXPECT_NEAR(centre.y, grid->CellCenter(p).y, 1e-3) << p.row << "," << p.col;
        EXPECT_FLOAT_EQ(cell.size().x, 70);
        EXPECT_FLOAT_EQ(cell.size().y, 70);
    }
    EXPECT_FLOAT_EQ(grid->CellCenter(Position(0, 0)).x, 100 + 35);  // 100 units free on each side
    EXPECT_FLOAT_EQ(grid->CellCenter(Position(0, 0)).y, -35);       // the height is filled
    EXPECT_EQ(Cell(3, 4).characterText->text(), "F");
}

TEST_F(CharacterGridTest, SmallBoardGetsTheLargestCellAndLettersAtScaleOne) {
    // Five columns and four rows would allow cells of 180 across and 175 down, so the cap of 120
    // applies and the letters keep their full scale.
    Show(MakeBoard({"ABCDE", "FGHIJ", "KLMNO", "PQRST"}, {{"ABC", 0, 0, 1, 0}}));
    EXPECT_FLOAT_EQ(grid->currentCellSize(), 120);
    EXPECT_FLOAT_EQ(grid->currentScale(), 1);
    Run(2.0f);
    const Vec3 s = Cell(3, 4).characterText->rectTransform().localScale();
    // The tolerance is wide because the wave's last step comes a little before its end, which
    // leaves the scale slightly short of 1.
    EXPECT_NEAR(s.x, 1, 0.03);
    EXPECT_NEAR(s.z, 1, 1e-5);
}

TEST_F(CharacterGridTest, LetterOffsetBarExtraSizeAndLabelScaleFollowTheCellSize) {
    // Both values are given in units of a full 120 cell and are set before the board is shown,
    // since the layout scales them to the real cell.
    grid->highlightExtraSize = 24;
    grid->letterOffsetInCell = {12, -6};
    ShowTenByTen();
    // About 0.583, which turns the offset (12, -6) into (7, -3.5) and the extra size 24 into 14.
    // The bar is then 140 + 70 + 14 = 224 long and 84 thick.
    const float k = 70.0f / 120.0f;
    const Vec2 offset = Cell(4, 4).characterText->rectTransform().anchoredPosition();
    EXPECT_FLOAT_EQ(offset.x, 12 * k);
    EXPECT_FLOAT_EQ(offset.y, -6 * k);
    Down(0, Position(0, 0));
    Move(0, Position(0, 2));
    const RectTransform& bar = grid->selectingHighlight()->rectTransform();
    // The thickness comes from the scale and not from the size: 40 units at a scale of 2.1 make
    // 84. That is why the checks below multiply size by scale.
    EXPECT_NEAR(bar.sizeDelta().y, 40, 1e-4);  // the picture's own height, scaled to the thickness
    EXPECT_NEAR(bar.sizeDelta().x * bar.localScale().x, 2 * 70 + 70 + 24 * k, 1e-3);
    EXPECT_NEAR(bar.sizeDelta().y * bar.localScale().y, 70 + 24 * k, 1e-3);
    Up(0, Position(0, 2));
    GameObject* label = grid->gridOverlayContainer()->FindChild("found_word_floating_text");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->rect().localScale().x, k);
    EXPECT_FLOAT_EQ(label->rect().localScale().y, k);
    // The label keeps the full font size and shrinks only through its transform; reducing the font
    // as well would shrink it twice.
    EXPECT_EQ(label->GetComponent<Text>()->fontSize(), grid->letterFontSize);
}

TEST_F(CharacterGridTest, FirstLetterAppearsAfterThreeTenthsAndTheLastStartsAtAboutOnePointSevenFive) {
    Show(TenByTen());
    auto alpha = [&](int r, int c) { return LetterColor(r, c).a; };
    // The runs add up, so each check stands at a time since the board was shown: 0.29, 0.32, 1.75,
    // 1.78 and finally 2.38 seconds.
    Run(0.29f);
    EXPECT_EQ(alpha(0, 0), 0);
    Run(0.03f);  // 0.32 s
    EXPECT_GT(alpha(0, 0), 0);
    EXPECT_EQ(alpha(9, 9), 0);
    Run(1.43f);  // 1.75 s
    EXPECT_EQ(alpha(9, 9), 0);
    EXPECT_GT(alpha(0, 0), 0.9f);
    Run(0.03f);  // 1.78 s
    EXPECT_GT(alpha(9, 9), 0);
    // After 0.03 s of a half-second fade the alpha should be about 0.06. The upper bound shows
    // that the letter is fading in and did not jump to full.
    EXPECT_LT(alpha(9, 9), 0.2f);
    Run(0.6f);
    // The wave's last step is the last frame before half a second has passed.
    EXPECT_GE(alpha(9, 9), 1 - kDt / 0.5f - 1e-4);
    EXPECT_LE(alpha(9, 9), 1);
    EXPECT_NEAR(Cell(9, 9).characterText->rectTransform().localScale().x, grid->currentScale(), 0.01);
}

TEST_F(CharacterGridTest, ClearEmptiesTheGridAndTheNextSetupReusesTheCells) {
    Show(TenByTen());
    // The pool has grown from its first 25 cells to one for each letter of the board.
    EXPECT_EQ(grid->characterPool()->poolObjects().size(), 100u);
    grid->Clear();
    EXPECT_TRUE(grid->characterItems().empty());
    EXPECT_TRUE(grid->highlights().empty());
    // Clear hides the container as well as returning its cells, so the next setup has to bring the
    // alpha back to 1.
    EXPECT_EQ(grid->gridContainer()->GetComponent<CanvasGroup>()->alpha(), 0);
    EXPECT_EQ(CountActive(grid->gridContainer(), "character_grid_item"), 0);
    Show(TenByTen());
    // Still 100, so the second board took back the returned cells and made none.
    EXPECT_EQ(grid->characterPool()->poolObjects().size(), 100u);
    EXPECT_EQ(grid->gridContainer()->GetComponent<CanvasGroup>()->alpha(), 1);
    EXPECT_EQ(CountActive(grid->gridContainer(), "character_grid_item"), 100);
    // Children stay in row-major order for the layout.
    EXPECT_EQ(grid->gridContainer()->GetChild(13), &Cell(1, 3).gameObject());
}

TEST_F(CharacterGridTest, ANewBoardDuringTheWaveStartsItsOwnWaveOnTheRecycledCells) {
    Show(TenByTen());
    Run(0.2f);
    Show(TenByTen());
    // The first board's wave would have lit (0, 0) 0.3 s after it was shown, 0.1 s from now.
    Run(0.25f);
    // Now 0.45 s after the first board but only 0.25 s after the second. A leftover wave would
    // already have lit this letter; the new one waits for 0.3 s.
    EXPECT_EQ(LetterColor(0, 0).a, 0);
    Run(0.08f);
    EXPECT_GT(LetterColor(0, 0).a, 0);
}

TEST_F(CharacterGridTest, DragSnapsTheEndAndShowsTheRunWithItsLetters) {
    ShowTenByTen();
    // The press alone selects one cell, so the bar and the word display appear before any move.
    Down(0, Position(2, 2));
    EXPECT_TRUE(grid->isSelecting());
    EXPECT_EQ(grid->selectingPointerId(), 0);
    EXPECT_TRUE(grid->selectingHighlight()->gameObject().activeSelf());
    EXPECT_EQ(selected->selectedWordText->text(), "M");
    Move(0, Position(3, 7));  // dr 1, dc 5: the horizontal run of six letters
    // Five columns across and one down is closest to horizontal, so the end snaps to row 2 and
    // keeps its column, although the pointer is over row 3.
    EXPECT_EQ(grid->lastEndCharacter(), &Cell(2, 7));
    EXPECT_EQ(selected->selectedWordText->text(), "MNOPQR");
    EXPECT_TRUE(selected->selectedWordContainer->activeSelf());
    EXPECT_EQ(selected->selectedWordBkgImage->color(), grid->selectingHighlight()->color());
    const RectTransform& bar = grid->selectingHighlight()->rectTransform();
    // Five steps between the centres of the end cells, plus half a cell beyond each of them: 5 *
    // 70 + 70 = 420.
    EXPECT_NEAR(bar.sizeDelta().x * bar.localScale().x, 5 * 70 + 70, 1e-3);
    EXPECT_NEAR(bar.sizeDelta().y * bar.localScale().y, 70, 1e-3);
    EXPECT_FLOAT_EQ(bar.localRotation(), 0);
    Move(0, Position(4, 4));  // the diagonal down-right
    EXPECT_EQ(grid->lastEndCharacter(), &Cell(4, 4));
    // Angles grow anticlockwise, so down-right is -45; the diagonal up-right is 45 and straight up
    // is 90.
    EXPECT_NEAR(grid->selectingHighlight()->rectTransform().localRotation(), -45, 1e-3);
    Up(0, Position(4, 4));
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_EQ(grid->selectingPointerId(), -1);
    EXPECT_FALSE(grid->selectingHighlight()->gameObject().activeSelf());
    EXPECT_FALSE(selected->selectedWordContainer->activeSelf());
    EXPECT_TRUE(grid->highlights().empty());  // "MOE" is no word of the board
}

TEST_F(CharacterGridTest, DraggingOffTheGridKeepsTheLastEndCell) {
    ShowTenByTen();
    Down(0, Position(0, 0));
    Move(0, Position(0, 2));
    events->PointerMove(0, {5, 5});  // far outside the grid
    EXPECT_EQ(grid->lastEndCharacter(), &Cell(0, 2));
    // The release also comes from outside the grid and must not replace the end cell with nothing.
    events->PointerUp(0, {5, 5});
    EXPECT_EQ(grid->highlights().size(), 1u);  // releasing there still checks the word
    EXPECT_TRUE(board->foundWords.count("CAT"));
}

TEST_F(CharacterGridTest, PressInTheGapBetweenCellsStartsNothing) {
    ShowTenByTen();
    // 100 units of the grid's area lie left of the block; this point is 40 units left of it.
    events->PointerDown(0, WindowAt(Position(0, 0), {-75, 0}));
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_EQ(grid->selectingPointerId(), -1);
    // A refused press is silent too; the sound belongs to a selection that has really begun.
    EXPECT_EQ(Sounds("highlight"), 0);
    events->PointerUp(0, WindowAt(Position(0, 0), {-75, 0}));
    // The left edge of a cell belongs to it, the right edge to its neighbour.
    events->PointerDown(0, WindowAt(Position(0, 0), {-35, 0}));
    // The cell's centre is at x = 135, so 35 to the left is exactly 100, the block's edge, which
    // still counts as column 0.
    EXPECT_EQ(grid->startCharacter(), &Cell(0, 0));
    events->PointerUp(0, WindowAt(Position(0, 0), {-35, 0}));
    events->PointerDown(0, WindowAt(Position(0, 0), {35, 0}));
    // 35 to the right is x = 170, where column 1 begins. Each cell holds its left edge but not its
    // right one, so no point belongs to two cells.
    EXPECT_EQ(grid->startCharacter(), &Cell(0, 1));
}

TEST_F(CharacterGridTest, SecondFingerChangesNothing) {
    ShowTenByTen();
    // Pointer 1 is used instead of 0, so the selection is seen to follow whichever pointer began
    // it.
    Down(1, Position(0, 0));
    Move(1, Position(0, 2));
    // Taken after the first finger's move, so any sound caused by the second finger would show as
    // a difference.
    const int sounds = Sounds("highlight");
    Down(2, Position(5, 5));
    Move(2, Position(7, 7));
    EXPECT_EQ(grid->selectingPointerId(), 1);
    EXPECT_EQ(grid->startCharacter(), &Cell(0, 0));
    EXPECT_EQ(grid->lastEndCharacter(), &Cell(0, 2));
    Up(2, Position(7, 7));
    // The release of pointer 2 must not end the selection that pointer 1 holds; only the release
    // of pointer 1 below may do so.
    EXPECT_TRUE(grid->isSelecting());
    EXPECT_EQ(Sounds("highlight"), sounds);
    Up(1, Position(0, 2));
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_EQ(grid->highlights().size(), 1u);
}

TEST_F(CharacterGridTest, FoundWordKeepsItsBarInTheSelectionColourAndFloatsItsName) {
    ShowTenByTen();
    Down(0, Position(0, 0));
    // The colour is drawn when the press begins and read here, because the bar left on the board
    // must carry that same colour after the release.
    const Color selectionColour = grid->selectingHighlight()->color();
    Move(0, Position(0, 2));
    Up(0, Position(0, 2));
    ASSERT_EQ(grid->highlights().size(), 1u);
    Image& bar = *grid->highlights()[0];
    EXPECT_EQ(bar.color(), selectionColour);
    // The bar's position is its middle, which for the three cells of CAT is the centre of the
    // second one.
    EXPECT_NEAR(bar.rectTransform().anchoredPosition().x, grid->CellCenter(Position(0, 1)).x, 1e-3);
    EXPECT_NEAR(bar.rectTransform().sizeDelta().x * bar.rectTransform().localScale().x, 2 * 70 + 70, 1e-3);
    EXPECT_EQ(Sounds("word-found"), 1);
    EXPECT_TRUE(list->wordListItems().at("CAT")->IsFound());
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Cell(0, c).IsHighlighted);
    EXPECT_FALSE(Cell(0, 3).IsHighlighted);

    ASSERT_EQ(FloatingLabels(), 1);
    GameObject* label = grid->gridOverlayContainer()->FindChild("found_word_floating_text");
    Text* text = label->GetComponent<Text>();
    EXPECT_EQ(text->text(), "CAT");
    const float y0 = label->rect().anchoredPosition().y;
    // The label starts on the middle of the word and rises from there, so this height is the base
    // for the next check.
    EXPECT_FLOAT_EQ(y0, grid->CellCenter(Position(0, 1)).y);
    Run(0.5f);
    // In half a second the label has climbed 37.5 units and lost half its alpha. A little after
    // one second in all it is gone.
    EXPECT_NEAR(label->rect().anchoredPosition().y, y0 + 37.5f, 1.0f);
    EXPECT_NEAR(text->color().a, 0.5f, 0.02f);
    Run(0.52f);
    EXPECT_EQ(FloatingLabels(), 0);
}

TEST_F(CharacterGridTest, WordSelectedBackwardsIsFoundAsTheBoardListsIt) {
    ShowTenByTen();
    Drag(0, Position(3, 9), Position(1, 9));  // GOD, read upwards
    ASSERT_EQ(grid->highlights().size(), 1u);
    EXPECT_TRUE(board->foundWords.count("DOG"));
    // The bar keeps the direction of the drag, upwards, while the found word and its label use the
    // board's own spelling.
    EXPECT_NEAR(grid->highlights()[0]->rectTransform().localRotation(), 90, 1e-3);
    EXPECT_EQ(grid->gridOverlayContainer()->FindChild("found_word_floating_text")->GetComponent<Text>()->text(), "DOG");
}

TEST_F(CharacterGridTest, FoundLettersKeepTheirColourUnderALaterSelection) {
    ShowTenByTen();
    Drag(0, Position(0, 0), Position(0, 2));  // CAT
    const Color highlighted = grid->letterHighlightedColor;
    const Color normal = grid->letterColor;
    Down(0, Position(0, 0));
    Move(0, Position(0, 4));
    for (int c = 0; c <= 4; ++c) EXPECT_EQ(LetterColor(0, c), highlighted) << c;
    // Only columns 0 and 1 are selected now. Column 2 stays lit because it belongs to the found
    // CAT, while 3 and 4 belong to no word and must change back.
    Move(0, Position(0, 1));  // the run shrinks: the cells it left return to normal
    for (int c = 0; c <= 2; ++c) EXPECT_EQ(LetterColor(0, c), highlighted) << c;
    EXPECT_EQ(LetterColor(0, 3), normal);
    EXPECT_EQ(LetterColor(0, 4), normal);
    Move(0, Position(0, 4));
    // The five letters are no word, so the release clears the selection's colour but has to leave
    // the three cells of CAT as they were.
    Up(0, Position(0, 4));
    for (int c = 0; c <= 2; ++c) EXPECT_EQ(LetterColor(0, c), highlighted) << c;
    EXPECT_EQ(LetterColor(0, 3), normal);
    EXPECT_EQ(LetterColor(0, 4), normal);
}

TEST_F(CharacterGridTest, SelectingAFoundWordAgainMarksNothing) {
    ShowTenByTen();
    Drag(0, Position(0, 0), Position(0, 2));
    // The second drag runs backwards, so the repeat must be recognised in either direction.
    Drag(0, Position(0, 2), Position(0, 0));
    EXPECT_EQ(grid->highlights().size(), 1u);
    EXPECT_EQ(Sounds("word-found"), 1);
}

TEST_F(CharacterGridTest, EachSelectionDrawsAFreshColour) {
    ShowTenByTen();
    std::set<std::string> colours;
    // The colour is drawn at random and may repeat, so only two different ones among twelve are
    // asked for. One cell is no word here, so no bars pile up.
    for (int i = 0; i < 12; ++i) {
        Down(0, Position(5, 5));
        colours.insert(grid->selectingHighlight()->color().ToHex());
        Up(0, Position(5, 5));
    }
    EXPECT_GT(colours.size(), 1u);
}

TEST_F(CharacterGridTest, InactiveBoardTakesNoPressAndAReleaseStillEndsTheSelection) {
    ShowTenByTen();
    game->SetActiveGameState(GameManager::GameState::None);
    Down(0, Position(0, 0));
    EXPECT_FALSE(grid->isSelecting());
    game->SetActiveGameState(GameManager::GameState::BoardActive);
    Down(0, Position(0, 0));
    Move(0, Position(0, 2));
    // The state changes in the middle of a selection: the move is dropped, so the end stays at
    // column 2.
    game->SetActiveGameState(GameManager::GameState::GeneratingBoard);
    Move(0, Position(0, 1));  // drags are ignored too
    EXPECT_EQ(grid->lastEndCharacter(), &Cell(0, 2));
    // The release must clear the pointer even on an inactive board. A pointer id left behind would
    // make the grid ignore later presses, as it does a second finger.
    Up(0, Position(0, 2));
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_EQ(grid->selectingPointerId(), -1);
    EXPECT_TRUE(board->foundWords.empty());  // the word went to no one
}

TEST_F(CharacterGridTest, RestoredBoardShowsItsBarsAndMarksAtOnceWithoutLabelsOrSounds) {
    auto b = TenByTen();
    // Found words and used hints are stored on the board before it is shown, which is how the grid
    // learns what to restore.
    b->foundWords = {"CAT", "DOG"};
    b->letterHintsUsed = {'E'};
    Show(b);
    EXPECT_EQ(grid->highlights().size(), 2u);
    EXPECT_TRUE(list->wordListItems().at("CAT")->IsFound());
    EXPECT_TRUE(list->wordListItems().at("DOG")->IsFound());
    EXPECT_FALSE(list->wordListItems().at("BE")->IsFound());
    // The board holds the letter E four times, and each occurrence gets its own mark.
    EXPECT_EQ(CountActive(grid->highlighLetterContainer(), "highligh_image_obj"), 4);
    EXPECT_EQ(FloatingLabels(), 0);
    EXPECT_TRUE(recorder.played().empty());
    EXPECT_TRUE(Cell(2, 9).IsHighlighted);
    // DOG runs down column 9 from row 1: its bar stands upright, centred on row 2.
    const RectTransform& bar = grid->highlights()[1]->rectTransform();
    // Only the upright position matters for a restored word, so a quarter turn either way is
    // accepted.
    EXPECT_NEAR(std::fabs(bar.localRotation()), 90, 1e-3);
    EXPECT_NEAR(bar.anchoredPosition().y, grid->CellCenter(Position(2, 9)).y, 1e-3);
    // A second later there is still no sound, so none was merely delayed.
    Run(1.0f);
    EXPECT_TRUE(recorder.played().empty());
}

TEST_F(CharacterGridTest, LetterHintMarksEveryOccurrenceAndNoneForAnAbsentLetter) {
    ShowTenByTen();
    grid->ShowLetterHint('e');  // letters match exactly: the board holds only upper case
    EXPECT_EQ(CountActive(grid->highlighLetterContainer(), "highligh_image_obj"), 0);
    grid->ShowLetterHint('E');
    EXPECT_EQ(CountActive(grid->highlighLetterContainer(), "highligh_image_obj"), 4);
    std::vector<Vec2> at;
    // Inactive children are marks waiting to be used again and must not be counted as positions.
    for (const auto& c : grid->highlighLetterContainer()->children())
        if (c->activeSelf()) {
            at.push_back(c->rect().anchoredPosition());
            // The mark is 100 units wide on a full cell, so a cell of 70 makes it about 58.3.
            EXPECT_FLOAT_EQ(c->rect().sizeDelta().x, 100 * 70.0f / 120.0f);
        }
    // The order of the marks is left open: each expected cell is looked for among all the
    // positions found.
    for (Position p : {Position(4, 4), Position(6, 0), Position(8, 1), Position(9, 9)})
        EXPECT_NE(std::find(at.begin(), at.end(), grid->CellCenter(p)), at.end()) << p.row << "," << p.col;
    grid->Clear();
    EXPECT_EQ(CountActive(grid->highlighLetterContainer(), "highligh_image_obj"), 0);
}

TEST_F(CharacterGridTest, WordHintRevealsTheWordInARandomColourWithItsLabel) {
    ShowTenByTen();
    grid->ShowWordHint("BE");
    ASSERT_EQ(grid->highlights().size(), 1u);
    // BE runs from (9, 0) to (8, 1), one row up and one column right, hence a positive angle.
    EXPECT_NEAR(grid->highlights()[0]->rectTransform().localRotation(), 45, 1e-3);  // up-right
    EXPECT_EQ(FloatingLabels(), 1);
    EXPECT_TRUE(Cell(8, 1).IsHighlighted);
    grid->ShowWordHint("NOPE");  // no placement: nothing happens
    // Both calls must cope with a word that has no place on the board, so the number of bars stays
    // at one.
    grid->SetWordFound("NOPE");
    EXPECT_EQ(grid->highlights().size(), 1u);
}

TEST_F(CharacterGridTest, WordWithASpaceEndsOnItsLastLetter) {
    // The grid holds "HOT DOG" as HOTDOG: seven characters, six cells.
    auto b = MakeBoard({"HOTDOG", "XXXXXX"}, {{"HOT DOG", 0, 0, 1, 0}});
    b->foundWords = {"HOT DOG"};
    Show(b);
    ASSERT_EQ(grid->highlights().size(), 1u);
    // The last cell is counted without the space. Counting it would put the end at column 6,
    // outside a grid whose columns run from 0 to 5.
    for (int c = 0; c < 6; ++c) EXPECT_TRUE(Cell(0, c).IsHighlighted);
    const float c = grid->currentCellSize();
    const RectTransform& bar = grid->highlights()[0]->rectTransform();
    // Six columns in 900 units would allow 150 each, so the cap of 120 applies and the bar is 5 *
    // 120 + 120 = 720 long.
    EXPECT_NEAR(bar.sizeDelta().x * bar.localScale().x, 5 * c + c, 1e-3);
    Run(2.0f);
    Drag(0, Position(0, 0), Position(0, 5));  // already found: no second bar
    EXPECT_EQ(grid->highlights().size(), 1u);
}

TEST_F(CharacterGridTest, EmptyHighlightColoursAreReportedAndBarsTurnWhite) {
    LogCapture log;
    // The colours are removed after the fixture has set up the grid, so the empty list is met when
    // a colour is needed, and white takes its place.
    grid->highlightColors.clear();
    ShowTenByTen();
    Down(0, Position(0, 0));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[CharacterGrid] Highlight Colors is empty."));
    EXPECT_EQ(grid->selectingHighlight()->color(), Color::White());
}

TEST_F(CharacterGridTest, CoverFadeStartsOneAndAHalfSecondsAfterTheBoardAndStopsAt169) {
    Show(TenByTen());
    Run(1.49f);
    // The fade begins 1.5 s after the board is shown. The checks at 1.49 and 1.51 s stand on
    // either side of that moment, and 5 is the first value after the start.
    EXPECT_EQ(game->m_nWordBottomCoverAlpha, 0);
    EXPECT_EQ(cover->color().a, 1);  // untouched so far
    Run(0.02f);
    EXPECT_EQ(game->m_nWordBottomCoverAlpha, 5);
    Run(2.0f);
    EXPECT_EQ(game->m_nWordBottomCoverAlpha, 169);
    // The counter is on a scale of 0 to 255, so the cover stops at an alpha of about 0.66 and
    // never becomes opaque again during the fade.
    EXPECT_FLOAT_EQ(cover->color().a, 169.0f / 255.0f);
    bool inTable = false;
    for (int i = 0; i < WordBottomCover::kColorCount; ++i) {
        const Color c = WordBottomCover::ColorAt(i);
        // Alpha is left out of the comparison because the fade has changed it; only red, green and
        // blue come from the table.
        inTable |= c.r == cover->color().r && c.g == cover->color().g && c.b == cover->color().b;
    }
    EXPECT_TRUE(inTable);
    // A new board starts the fade again from 0.
    Show(TenByTen());
    Run(1.52f);
    // A value of 5 instead of 169 shows that both the counter and the waiting time began again.
    EXPECT_EQ(game->m_nWordBottomCoverAlpha, 5);
}

TEST_F(CharacterGridTest, ANewSizeLaysTheBoardOutAgainWithItsBarsAndMarks) {
    ShowTenByTen();
    Drag(0, Position(0, 0), Position(0, 2));  // CAT
    grid->ShowLetterHint(U'E');
    ASSERT_EQ(grid->highlights().size(), 1u);
    // 600 / 10 gives cells of 60, half of the full 120, so letters and bars have to shrink with
    // them. The grid is told through Relayout once the new size is set.
    grid->gameObject().rect().SetSizeDelta({600, 600});
    grid->Relayout();
    EXPECT_FLOAT_EQ(grid->currentCellSize(), 60);
    EXPECT_FLOAT_EQ(grid->currentScale(), 0.5f);
    EXPECT_FLOAT_EQ(Cell(4, 4).characterText->rectTransform().localScale().x, 0.5f);
    const RectTransform& bar = grid->highlights()[0]->rectTransform();
    EXPECT_NEAR(bar.anchoredPosition().x, grid->CellCenter(Position(0, 1)).x, 1e-3);
    // The word keeps its cells but not its length: 2 * 60 + 60 = 180 units instead of 210.
    EXPECT_NEAR(bar.sizeDelta().x * bar.localScale().x, 2 * 60 + 60, 1e-3);
    // The marks of the letter hint sit on their cells' new centres.
    int onCentre = 0;
    for (const auto& mark : grid->highlighLetterContainer()->children()) {
        if (!mark->activeSelf() || mark->name() != "highligh_image_obj") continue;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                // Each mark is compared with all 100 centres. These lie 60 units apart, so a mark
                // can match at most one, and four marks in place add up to exactly four.
                const Vec2 d = mark->rect().anchoredPosition() - grid->CellCenter(Position(r, c));
                if (std::abs(d.x) < 1e-3 && std::abs(d.y) < 1e-3) ++onCentre;
            }
    }
    EXPECT_EQ(onCentre, 4);
    // A press lands on the cells at their new places.
    Drag(0, Position(1, 9), Position(3, 9));  // DOG
    // The pointer positions are taken from the new layout, so finding DOG shows that the hit test
    // uses it as well.
    EXPECT_TRUE(board->foundWords.count("DOG"));
}

// A fast swipe: its press, moves and release fall within one to three frames, with fewer moves
// than cells crossed (or none). It must select what a slow drag over the same cells selects.
struct SwipeEvent {
    enum Kind { Down, Move, Up, NextFrame } kind;
    // Has no effect for NextFrame, which only lets a frame pass; the tables give 0 there.
    float along;  // 0 = the start cell, 1 = the end cell
};
struct FastSwipe {
    const char* name;
    std::vector<SwipeEvent> events;
};
// An empty word marks a run that spells nothing, for which no bar is expected.
struct SwipeWord {
    const char* word;
    Position from, to;
};

// Lets a failing case be reported by its name instead of by the raw bytes of the struct.
void PrintTo(const FastSwipe& c, std::ostream* os) { *os << c.name; }

class CharacterGridFastSwipeTest : public PlayfieldFixture, public ::testing::WithParamInterface<FastSwipe> {
protected:
    // A straight line between two cell centres on screen. Halfway from (0, 0) to (0, 2) is the
    // centre of (0, 1); at 0.3 the point is 0.6 of a cell along, already inside (0, 1).
    Vec2 Along(Position a, Position b, float t) const {
        const Vec2 p = WindowAt(a), q = WindowAt(b);
        return p + (q - p) * t;
    }
};

TEST_P(CharacterGridFastSwipeTest, SelectsWhatASlowDragSelects) {
    Show(TenByTen());
    Run(2.5f);
    // CAT along a row, DOG down a column, BE up a diagonal, and a run that is no word.
    const SwipeWord words[] = {{"CAT", Position(0, 0), Position(0, 2)},
                               {"DOG", Position(1, 9), Position(3, 9)},
                               {"BE", Position(9, 0), Position(8, 1)},
                               {"", Position(5, 0), Position(5, 6)}};
    // All four swipes play on one board, so the expected number of bars grows with each word found
    // and must not grow for the last run.
    std::size_t bars = 0;
    for (const SwipeWord& w : words) {
        for (const SwipeEvent& e : GetParam().events) {
            const Vec2 at = Along(w.from, w.to, e.along);
            switch (e.kind) {
                case SwipeEvent::Down: events->PointerDown(0, at); break;
                case SwipeEvent::Move: events->PointerMove(0, at); break;
                case SwipeEvent::Up: events->PointerUp(0, at); break;
                case SwipeEvent::NextFrame: Steps(1); break;
            }
        }
        // One more frame passes before the checks, also for the cases that send everything within
        // a single frame.
        Steps(1);
        EXPECT_FALSE(grid->isSelecting()) << w.word;
        if (*w.word) {
            ++bars;
            EXPECT_TRUE(board->foundWords.count(w.word)) << w.word;
            EXPECT_TRUE(list->wordListItems().at(w.word)->IsFound()) << w.word;
        }
        EXPECT_EQ(grid->highlights().size(), bars) << w.word;
    }
    // The last swipe (no word) lit its run only while it lasted, as a slow drag does.
    for (int c = 0; c <= 6; ++c) EXPECT_EQ(Opaque(LetterColor(5, c)), Opaque(grid->letterColor)) << c;
}

using E = SwipeEvent;
// The first case sends no move at all, so its end cell can come only from the point of release. In
// the cases with moves that stop short, the release has to carry the selection on to the end.
INSTANTIATE_TEST_SUITE_P(
    WithinThreeFrames, CharacterGridFastSwipeTest,
    ::testing::Values(
        FastSwipe{"PressAndReleaseInOneFrame", {{E::Down, 0}, {E::Up, 1}}},
        FastSwipe{"PressMoveAndReleaseInOneFrame", {{E::Down, 0}, {E::Move, 0.5f}, {E::Up, 1}}},
        FastSwipe{"ReleaseInTheNextFrame", {{E::Down, 0}, {E::NextFrame, 0}, {E::Up, 1}}},
        FastSwipe{"MoveShortOfTheEndThenRelease", {{E::Down, 0}, {E::Move, 0.3f}, {E::NextFrame, 0}, {E::Up, 1}}},
        FastSwipe{"OneFrameEach", {{E::Down, 0}, {E::NextFrame, 0}, {E::Move, 0.5f}, {E::NextFrame, 0}, {E::Up, 1}}},
        FastSwipe{"MovesToTheEndThenReleaseThere",
                  {{E::Down, 0}, {E::Move, 0.6f}, {E::NextFrame, 0}, {E::Move, 1}, {E::NextFrame, 0}, {E::Up, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Letters beyond A to Z: each cell shows its one letter as UTF-8, a selection spells it letter by
// letter (backwards too), and the letter hint finds it.
struct UnicodeGridCase {
    const char* name;
    std::vector<std::string> rows;  // UTF-8
    const char* word;               // placed from (0, 0) along row 0, or down column 0
    bool down;
    // A single code point and not UTF-8 text, the same form in which the board keeps its letters.
    char32_t hint;
    int hintMarks;
};

void PrintTo(const UnicodeGridCase& c, std::ostream* os) { *os << c.name; }

class CharacterGridUnicodeTest : public PlayfieldFixture, public ::testing::WithParamInterface<UnicodeGridCase> {};

TEST_P(CharacterGridUnicodeTest, ShowsSelectsAndHintsWholeLetters) {
    const UnicodeGridCase& c = GetParam();
    // Counts letters and not bytes: the first case's word takes five bytes but fills four cells,
    // so its last cell is column 3.
    const int n = static_cast<int>(Board::LettersOf(c.word).size());
    Show(MakeBoard(c.rows, {{c.word, 0, 0, c.down ? 0 : 1, c.down ? 1 : 0}}));
    Run(2.5f);
    for (int r = 0; r < board->rows; ++r)
        for (int col = 0; col < board->cols; ++col)
            EXPECT_EQ(Cell(r, col).characterText->text(), utf8::Encode(board->boardCharacters[r][col])) << r << "," << col;

    // The drag below starts at this last cell and ends at the first, so the selection reads the
    // word backwards.
    const Position first(0, 0), last = c.down ? Position(n - 1, 0) : Position(0, n - 1);
    // The turning round is done on code points. Reversing the UTF-8 bytes would tear the two-byte
    // letters apart.
    std::u32string reversed = Board::LettersOf(c.word);
    std::reverse(reversed.begin(), reversed.end());
    Down(0, last);
    Move(0, first);
    EXPECT_EQ(selected->selectedWordText->text(), utf8::Encode(reversed));
    Up(0, first);
    ASSERT_EQ(grid->highlights().size(), 1u);
    // Although it was selected backwards, the word is stored and shown as the board lists it.
    EXPECT_TRUE(board->foundWords.count(c.word));
    EXPECT_EQ(grid->gridOverlayContainer()->FindChild("found_word_floating_text")->GetComponent<Text>()->text(), c.word);

    grid->ShowLetterHint(c.hint);
    EXPECT_EQ(CountActive(grid->highlighLetterContainer(), "highligh_image_obj"), c.hintMarks);
}

// Every grid holds the hinted letter twice. In the Greek case the second row also begins with the
// lower-case form of that letter, which must get no mark, so the count stays at 2.
INSTANTIATE_TEST_SUITE_P(
    Letters, CharacterGridUnicodeTest,
    ::testing::Values(UnicodeGridCase{"EAcute", {"CAF\xC3\x89", "\xC3\x89TEX"}, "CAF\xC3\x89", false, U'\u00C9', 2},
                      UnicodeGridCase{"NTilde", {"NXX", "IXX", "\xC3\x91XX", "O\xC3\x91X"}, "NI\xC3\x91O", true, U'\u00D1', 2},
                      UnicodeGridCase{"UDiaeresisAndOStroke", {"M\xC3\x9CHLE", "\xC3\x98\xC3\x9C\xC3\x98XX"}, "M\xC3\x9CHLE", false,
                                      U'\u00D8', 2},
                      UnicodeGridCase{"Greek", {"\xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91", "\xCE\xB1\xCE\x91XXX"},
                                      "\xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91", false, U'\u0391', 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
