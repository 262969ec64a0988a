// Zoom of big boards: which boards zoom, its limits, hit tests through the zoom at every cell of
// a 20 x 20 board for a table of zooms and pans, pinch and two-finger pan through the real
// EventSystem, Ctrl+wheel, and the bars, the keyboard cursor and a selection's edge pan following
// the zoom. The engine steps with a fixed frame time throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "playfield_fixture.h"
#include "src/playfield/grid_zoom.h"

namespace lg {
namespace {

using namespace testing_playfield;

constexpr int kSide = 20;

/// 20 x 20: CAT along row 0 ending in the top-right corner, DOG up column 0 from the bottom-left
/// corner; the rest filler that spells nothing.
std::shared_ptr<Board> TwentyByTwenty() {
    std::vector<std::string> rows(kSide, std::string(kSide, 'Q'));
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) rows[r][c] = static_cast<char>('H' + (r * 3 + c * 5) % 9);  // H..P
    rows[0].replace(17, 3, "CAT");
    rows[19][0] = 'D';
    rows[18][0] = 'O';
    rows[17][0] = 'G';
    return MakeBoard(rows, {{"CAT", 0, 17, 1, 0}, {"DOG", 19, 0, 0, -1}});
}

class GridZoomTest : public PlayfieldFixture {
protected:
    void ShowBig() {
        Show(TwentyByTwenty());
        Run(3.5f);  // the letters' wave
        zoom = grid->zoom();
        ASSERT_NE(zoom, nullptr);
        // 900 x 700 units over 20 rows: 35-unit cells, one unit a pixel and a point here.
        ASSERT_FLOAT_EQ(grid->currentCellSize(), 35);
        const auto check = grid->checkSelectedWord;
        grid->checkSelectedWord = [this, check](const std::string& w) {
            checked.push_back(w);
            return check(w);
        };
    }
    float S() const { return grid->currentCellSize(); }
    /// A cell's centre (plus an offset) in the zoom's frame at the fit, worked out from the board's
    /// size alone: the block of cells is centred on the grid.
    Vec2 Content(Position cell, Vec2 offset = {0, 0}) const {
        const float s = S();
        const int rows = board->rows, cols = board->cols;
        return Vec2{(cell.col + 0.5f) * s - cols * s / 2, rows * s / 2 - (cell.row + 0.5f) * s} + offset;
    }
    /// Where a point of the zoom's frame at the fit shows on screen now.
    Vec2 Screen(Vec2 content) const {
        const RectTransform& r = grid->gameObject().rect();
        const Vec2 centre = RectTransformUtility::LocalPointToScreenPoint(r, r.rect().center());
        return centre + (content * zoom->zoom() + zoom->pan()) * r.canvasScaleFactor();
    }
    Vec2 Window(Vec2 content) const { return EventSystem::ScreenToWindow(Screen(content)); }
    bool ShownInView(Vec2 content) const {
        const Vec2 p = content * zoom->zoom() + zoom->pan();
        return std::abs(p.x) < 450 - 0.5f && std::abs(p.y) < 350 - 0.5f;
    }
    void Wheel(Vec2 content, float steps, bool ctrl) {
        events->Scroll(Window(content), {0, steps}, ctrl);
        engine.Step(kDt);
    }
    /// A finger's event; then a frame, unless more events come in the same frame (two fingers
    /// moving arrive one after the other within a frame, as the platform delivers them).
    void Finger(int id, Vec2 window, char what, bool thenStep = true) {
        if (what == 'd') events->PointerDown(id, window);
        else if (what == 'm') events->PointerMove(id, window);
        else events->PointerUp(id, window);
        if (thenStep) engine.Step(kDt);
    }
    /// Sets the zoom, then the pan as a share (-1..1 on each axis) of how far it may go.
    void ZoomTo(float z, Vec2 share) {
        zoom->Reset();
        zoom->ZoomAbout(z, {0, 0});
        const Vec2 span{std::max(0.0f, (kSide * S() * zoom->zoom() - 900) / 2),
                        std::max(0.0f, (kSide * S() * zoom->zoom() - 700) / 2)};
        zoom->PanBy(Vec2{share.x * span.x, share.y * span.y} - zoom->pan());
        engine.Step(kDt);
    }

    GridZoom* zoom = nullptr;
    std::vector<std::string> checked;
};

TEST_F(GridZoomTest, ABoardWithSmallCellsZoomsUpToACellOf64Points) {
    ShowBig();
    EXPECT_TRUE(zoom->zoomable());
    EXPECT_FLOAT_EQ(zoom->CellPoints(), 35);
    EXPECT_FLOAT_EQ(zoom->zoomLimit(), 64.0f / 35.0f);
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
}

TEST_F(GridZoomTest, ABoardThatFitsComfortablyNeverZooms) {
    Show(TenByTen());  // 70-unit cells
    Run(2.5f);
    zoom = grid->zoom();
    EXPECT_FALSE(zoom->zoomable());
    events->Scroll(WindowAt(Position(5, 5)), {0, 3}, true);
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
    // Two fingers: the first keeps its selection, even on its first cell, as on any board.
    Down(1, Position(2, 2));
    events->PointerDown(2, WindowAt(Position(6, 6)));
    events->PointerMove(2, WindowAt(Position(8, 8)));
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
    EXPECT_EQ(grid->selectingPointerId(), 1);
    EXPECT_EQ(grid->startCharacter(), &Cell(2, 2));
}

TEST_F(GridZoomTest, ADenseScreenCountsInPointsSoTheSameBoardZoomsThere) {
    auto dense = std::make_unique<HeadlessApplication>();
    dense->density = 2.5f;  // a phone: 70 pixels are 28 points
    Application::SetBackend(std::move(dense));
    Show(TenByTen());
    Run(2.5f);
    EXPECT_TRUE(grid->zoom()->zoomable());
    EXPECT_FLOAT_EQ(grid->zoom()->zoomLimit(), 64.0f / 28.0f);
    // Back on a plain screen, the next frame finds the cells comfortable again.
    Application::SetBackend(std::make_unique<HeadlessApplication>());
    engine.Step(kDt);
    EXPECT_FALSE(grid->zoom()->zoomable());
}

TEST_F(GridZoomTest, TheZoomStaysBetweenTheFitAndItsLimit) {
    ShowBig();
    Wheel(Content(Position(3, 3)), 20, true);
    EXPECT_FLOAT_EQ(zoom->zoom(), zoom->zoomLimit());
    Wheel(Content(Position(3, 3)), -20, true);
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
    EXPECT_FLOAT_EQ(zoom->pan().x, 0);
    EXPECT_FLOAT_EQ(zoom->pan().y, 0);
}

TEST_F(GridZoomTest, CtrlWheelZoomsAboutThePointerAndTheWheelAlonePansOnlyAZoomedGrid) {
    ShowBig();
    Wheel(Content(Position(5, 5)), 1, false);  // at the fit the wheel does nothing
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
    const Vec2 at = Content(Position(5, 5), {4, -3});
    const Vec2 window = Window(at);
    Wheel(at, 2, true);  // far enough for the board to be wider than the grid
    EXPECT_FLOAT_EQ(zoom->zoom(), 1.25f * 1.25f);
    // The point under the pointer stayed under it.
    EXPECT_NEAR(Window(at).x, window.x, 0.01f);
    EXPECT_NEAR(Window(at).y, window.y, 0.01f);
    EXPECT_EQ(grid->GetCharacterItemAtPosition(EventSystem::WindowToScreen(window)), &Cell(5, 5));
    const Vec2 pan = zoom->pan();
    Wheel(Content(Position(10, 10)), 1, false);  // up: what lies above comes into view
    EXPECT_NEAR(zoom->pan().y, pan.y - S() * 1.25f * 1.25f, 0.01f);
    EXPECT_FLOAT_EQ(zoom->pan().x, pan.x);
}

struct HitCase {
    const char* name;
    float zoom;  // 0: the limit
    Vec2 panShare;
};

class GridZoomHits : public GridZoomTest, public ::testing::WithParamInterface<HitCase> {};

// Every cell, at its centre and near the four corners of its hit square: a point shown on the
// grid hits the cell drawn there, a point beyond the grid's edge hits nothing; a press on each
// cell's centre through the EventSystem starts the selection there.
TEST_P(GridZoomHits, EveryCellShownIsHitWhereItIsDrawn) {
    ShowBig();
    const HitCase& c = GetParam();
    ZoomTo(c.zoom > 0 ? c.zoom : 10.0f, c.panShare);
    const float e = 0.45f * S();
    const Vec2 offsets[] = {{0, 0}, {-e, -e}, {e, -e}, {-e, e}, {e, e}};
    int shown = 0;
    for (int r = 0; r < kSide; ++r)
        for (int col = 0; col < kSide; ++col) {
            const Position cell(r, col);
            for (const Vec2& o : offsets) {
                const Vec2 content = Content(cell, o);
                CharacterGridItem* hit = grid->GetCharacterItemAtPosition(Screen(content));
                if (ShownInView(content)) {
                    ASSERT_EQ(hit, &Cell(r, col)) << "cell (" << r << ", " << col << ") offset " << o.x << ", " << o.y;
                } else {
                    ASSERT_EQ(hit, nullptr) << "hidden cell (" << r << ", " << col << ") offset " << o.x << ", " << o.y;
                }
            }
            if (!ShownInView(Content(cell))) continue;
            ++shown;
            events->PointerDown(1, Window(Content(cell)));
            ASSERT_EQ(grid->startCharacter(), &Cell(r, col)) << "press on (" << r << ", " << col << ")";
            events->PointerUp(1, Window(Content(cell)));
        }
    EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ZoomsAndPans, GridZoomHits,
    ::testing::Values(HitCase{"Fit", 1, {0, 0}}, HitCase{"OneAndAHalfCentred", 1.5f, {0, 0}},
                      HitCase{"OneAndAHalfTopLeft", 1.5f, {1, -1}}, HitCase{"OneAndAHalfBottomRight", 1.5f, {-1, 1}},
                      HitCase{"LimitTopRight", 0, {-1, -1}}, HitCase{"LimitBottomLeft", 0, {1, 1}},
                      HitCase{"LimitOffCentre", 0, {0.37f, -0.61f}}, HitCase{"JustAboveTheFit", 1.02f, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridZoomTest, SpreadingTwoFingersZoomsAboutThemAndSelectsNothing) {
    ShowBig();
    const Vec2 a = Content(Position(9, 8)), b = Content(Position(9, 12));
    Finger(1, Window(a), 'd');
    EXPECT_TRUE(grid->isSelecting());  // one finger selects, as ever
    Finger(2, Window(b), 'd');
    EXPECT_FALSE(grid->isSelecting());  // the second, while the first is still on its cell, pinches
    EXPECT_TRUE(zoom->pinching());
    const Vec2 contentAtMid = (a + b) / 2;
    // The second finger moves out to half as far again from the first.
    const Vec2 wa = Window(a), wb = Window(b);
    Finger(2, wa + (wb - wa) * 1.5f, 'm');
    EXPECT_NEAR(zoom->zoom(), 1.5f, 1e-4f);
    // The content that lay between the fingers lies between them still.
    const Vec2 midNow = (wa + wa + (wb - wa) * 1.5f) / 2;
    EXPECT_NEAR(Window(contentAtMid).x, midNow.x, 0.01f);
    EXPECT_NEAR(Window(contentAtMid).y, midNow.y, 0.01f);
    // Much further: the limit.
    Finger(2, wa + (wb - wa) * 6.0f, 'm');
    EXPECT_FLOAT_EQ(zoom->zoom(), zoom->zoomLimit());
    Finger(2, wa + (wb - wa) * 6.0f, 'u');
    EXPECT_FALSE(zoom->pinching());
    // The finger left behind selects nothing as it moves on and lifts.
    Finger(1, Window(Content(Position(9, 3))), 'm');
    EXPECT_FALSE(grid->isSelecting());
    Finger(1, Window(Content(Position(9, 3))), 'u');
    EXPECT_TRUE(checked.empty());
    // A new finger selects again.
    Finger(3, Window(Content(Position(9, 9))), 'd');
    EXPECT_TRUE(grid->isSelecting());
    Finger(3, Window(Content(Position(9, 9))), 'u');
}

TEST_F(GridZoomTest, TwoFingersDraggedTogetherPanAZoomedGrid) {
    ShowBig();
    ZoomTo(1.5f, {0, 0});
    const Vec2 a = Window(Content(Position(8, 8))), b = Window(Content(Position(11, 11)));
    Finger(1, a, 'd');
    Finger(2, b, 'd');
    const Vec2 move{30, -40};  // window pixels: right and up
    Finger(1, a + move, 'm', false);
    Finger(2, b + move, 'm');
    EXPECT_NEAR(zoom->zoom(), 1.5f, 1e-4f);
    EXPECT_NEAR(zoom->pan().x, 30, 0.01f);
    EXPECT_NEAR(zoom->pan().y, 40, 0.01f);  // the frame's y points up
    Finger(1, a + move, 'u');
    Finger(2, b + move, 'u');
    EXPECT_TRUE(checked.empty());
    EXPECT_FALSE(grid->isSelecting());
}

TEST_F(GridZoomTest, PinchingInAtTheFitStaysThereAndPanningStopsAtTheBoardsEdge) {
    ShowBig();
    const Vec2 a = Window(Content(Position(5, 5))), b = Window(Content(Position(14, 14)));
    Finger(1, a, 'd');
    Finger(2, b, 'd');
    Finger(2, (a + b) / 2 + Vec2{10, 10}, 'm');
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
    EXPECT_FLOAT_EQ(zoom->pan().x, 0);
    Finger(2, b, 'm');  // back out to 1.0 before spreading further
    Finger(2, a + (b - a) * 1.4f, 'm');
    ASSERT_GT(zoom->zoom(), 1.2f);
    // Dragged far to the right: the board's left edge stops at the grid's.
    Finger(1, a + Vec2{2000, 0}, 'm', false);
    Finger(2, a + (b - a) * 1.4f + Vec2{2000, 0}, 'm');
    const float span = (kSide * S() * zoom->zoom() - 900) / 2;
    EXPECT_NEAR(zoom->pan().x, std::max(0.0f, span), 0.01f);
}

TEST_F(GridZoomTest, ASelectionThatLeftItsFirstCellKeepsGoingWhenASecondFingerLands) {
    ShowBig();
    Finger(1, Window(Content(Position(4, 4))), 'd');
    Finger(1, Window(Content(Position(4, 6))), 'm');
    Finger(2, Window(Content(Position(12, 12))), 'd');
    Finger(2, Window(Content(Position(15, 15))), 'm');
    EXPECT_FALSE(zoom->pinching());
    EXPECT_FLOAT_EQ(zoom->zoom(), 1);
    EXPECT_EQ(grid->lastEndCharacter(), &Cell(4, 6));
    Finger(2, Window(Content(Position(15, 15))), 'u');
    EXPECT_TRUE(grid->isSelecting());
    Finger(1, Window(Content(Position(4, 6))), 'u');
    EXPECT_EQ(checked, (std::vector<std::string>{grid->GetWord(Position(4, 4), Position(4, 6))}));
}

TEST_F(GridZoomTest, AFoundWordsBarLiesOverItsCellsAtAnyZoom) {
    ShowBig();
    ZoomTo(1.5f, {-1, -1});  // the top-right corner in view
    const Vec2 p = Content(Position(0, 17)), q = Content(Position(0, 19));
    Finger(1, Window(p), 'd');
    Finger(1, Window(q), 'm');
    Finger(1, Window(q), 'u');
    ASSERT_EQ(checked, (std::vector<std::string>{"CAT"}));
    ASSERT_EQ(grid->highlights().size(), 1u);
    const Image& bar = *grid->highlights()[0];
    auto barCentre = [&] {
        const RectTransform& r = bar.rectTransform();
        return RectTransformUtility::LocalPointToScreenPoint(r, r.rect().center());
    };
    auto expectOverCells = [&] {
        const Vec2 mid = (Screen(p) + Screen(q)) / 2;
        EXPECT_NEAR(barCentre().x, mid.x, 0.01f);
        EXPECT_NEAR(barCentre().y, mid.y, 0.01f);
        const Rect screen = RectTransformUtility::ScreenRect(bar.rectTransform());
        EXPECT_NEAR(screen.width, 3 * S() * zoom->zoom(), 0.01f);  // three cells long
    };
    expectOverCells();
    Wheel(Content(Position(2, 15)), -1, true);
    ASSERT_LT(zoom->zoom(), 1.5f);
    expectOverCells();
}

TEST_F(GridZoomTest, TheKeyboardCursorPansAZoomedGridToStayInView) {
    ShowBig();
    ZoomTo(10, {1, -1});  // the top-left corner in view
    EventSystem::Get().KeyDown(UIKey::Right);  // shows the cursor at (0, 0)
    for (int i = 0; i < 19; ++i) EventSystem::Get().KeyDown(UIKey::Right);
    for (int i = 0; i < 19; ++i) EventSystem::Get().KeyDown(UIKey::Down);
    engine.Step(kDt);
    ASSERT_EQ(grid->KeyboardCursor(), Position(19, 19));
    // The corner cell comes in whole (it then lies against the grid's corner).
    const float half = S() / 2 * 0.95f;
    for (const Vec2 corner : {Vec2{-half, -half}, Vec2{half, half}})
        EXPECT_TRUE(ShownInView(Content(Position(19, 19), corner)));
    // The cursor is drawn in the zoomed layer, over its cell.
    const RectTransform& r = grid->KeyboardCursorObject()->rect();
    const Vec2 drawn = RectTransformUtility::LocalPointToScreenPoint(r, r.rect().center());
    EXPECT_NEAR(drawn.x, Screen(Content(Position(19, 19))).x, 0.01f);
    EXPECT_NEAR(drawn.y, Screen(Content(Position(19, 19))).y, 0.01f);
}

TEST_F(GridZoomTest, AWordHintBringsItsWordIntoAZoomedView) {
    ShowBig();
    ZoomTo(10, {1, -1});  // the top-left corner in view; CAT lies in the top-right one
    ASSERT_FALSE(ShownInView(Content(Position(0, 19))));
    grid->ShowWordHint("CAT");
    engine.Step(kDt);
    for (int col = 17; col <= 19; ++col) EXPECT_TRUE(ShownInView(Content(Position(0, col)))) << col;
}

TEST_F(GridZoomTest, AFingerSelectingNearTheEdgeOfAZoomedGridPansOnAndSelectsFurther) {
    ShowBig();
    ZoomTo(1.5f, {0, 0});
    const Position start(10, 10);
    Finger(1, Window(Content(start)), 'd');
    // Held just inside the right edge of the grid, on the start's row.
    const RectTransform& r = grid->gameObject().rect();
    const Vec2 rightEdge = RectTransformUtility::LocalPointToScreenPoint(r, {r.rect().xMax() - 20, r.rect().center().y});
    const Vec2 hold{EventSystem::ScreenToWindow(rightEdge).x, Window(Content(start)).y};
    Finger(1, hold, 'm');
    const int endBefore = grid->lastEndCharacter()->Col;
    const float panBefore = zoom->pan().x;
    // A finger that only passes the edge (or ends a word there) moves nothing.
    Run(0.3f);
    EXPECT_FLOAT_EQ(zoom->pan().x, panBefore);
    EXPECT_EQ(grid->lastEndCharacter()->Col, endBefore);
    Run(0.2f);
    EXPECT_LT(zoom->pan().x, panBefore);
    EXPECT_GT(grid->lastEndCharacter()->Col, endBefore);
    EXPECT_EQ(grid->lastEndCharacter()->Row, start.row);
    // On to the board's right edge, and no further.
    Run(3.0f);
    EXPECT_EQ(grid->lastEndCharacter()->Col, kSide - 1);
    EXPECT_NEAR(zoom->pan().x, -(kSide * S() * 1.5f - 900) / 2, 0.01f);
    Finger(1, hold, 'u');
    EXPECT_EQ(checked.size(), 1u);
}

}  // namespace
}  // namespace lg
