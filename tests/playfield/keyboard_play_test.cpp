// Keyboard play on the grid through the engine's input feed (what the SDL backend sends for the
// arrow keys, Space, Return and typed letters): a selection in each of the eight directions, the
// letter jump, the cancel, and a finger still selecting as before.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/event_system.h"
#include "playfield_fixture.h"

namespace lg {
namespace {

using namespace testing_playfield;

class KeyboardPlayTest : public PlayfieldFixture {
protected:
    void SetUp() override {
        Show(TenByTen());
        Run(2.5f);
        grid->checkSelectedWord = [this](const std::string& w) -> std::optional<std::string> {
            checked = w;
            return std::nullopt;
        };
    }
    void Key(UIKey k, int times = 1) {
        for (int i = 0; i < times; ++i) EventSystem::Get().KeyDown(k);
        engine.Step(kDt);
    }
    void Type(const char* text) {
        EventSystem::Get().TextInput(text);
        engine.Step(kDt);
    }
    /// From the first key on: the cursor at (5, 5).
    void CursorToTheMiddle() {
        Key(UIKey::Right);  // shows the cursor, at (0, 0)
        Key(UIKey::Right, 5);
        Key(UIKey::Down, 5);
        ASSERT_EQ(grid->KeyboardCursor(), Position(5, 5));
    }
    std::optional<std::string> checked;
};

struct Direction {
    const char* name;
    std::vector<UIKey> step;  // the keys of one step along the line
    int dr, dc;
};

class KeyboardDirections : public KeyboardPlayTest, public ::testing::WithParamInterface<Direction> {};

TEST_P(KeyboardDirections, SpaceThenArrowsThenReturnSelectsAlongTheLine) {
    CursorToTheMiddle();
    Key(UIKey::Space);
    EXPECT_TRUE(grid->isSelecting());
    for (int k = 0; k < 3; ++k)
        for (UIKey key : GetParam().step) Key(key);
    const Position end(5 + 3 * GetParam().dr, 5 + 3 * GetParam().dc);
    ASSERT_EQ(grid->lastEndCharacter()->GetPosition(), end);
    Key(UIKey::Return);
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_EQ(checked, grid->GetWord(Position(5, 5), end));
}

INSTANTIATE_TEST_SUITE_P(
    Eight, KeyboardDirections,
    ::testing::Values(Direction{"Up", {UIKey::Up}, -1, 0}, Direction{"UpRight", {UIKey::Up, UIKey::Right}, -1, 1},
                      Direction{"Right", {UIKey::Right}, 0, 1}, Direction{"DownRight", {UIKey::Down, UIKey::Right}, 1, 1},
                      Direction{"Down", {UIKey::Down}, 1, 0}, Direction{"DownLeft", {UIKey::Down, UIKey::Left}, 1, -1},
                      Direction{"Left", {UIKey::Left}, 0, -1}, Direction{"UpLeft", {UIKey::Up, UIKey::Left}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardPlayTest, TheFirstKeyShowsTheCursorAndALetterJumpsToTheNextCellWithIt) {
    EXPECT_EQ(grid->KeyboardCursorObject(), nullptr);
    Key(UIKey::Space);  // only shows where the cursor is
    ASSERT_NE(grid->KeyboardCursorObject(), nullptr);
    EXPECT_TRUE(grid->KeyboardCursorObject()->activeSelf());
    EXPECT_FALSE(grid->isSelecting());
    Type("d");  // the first D after (0, 0), reading on: the end of the second row
    EXPECT_EQ(grid->KeyboardCursor(), Position(1, 9));
    Type("d");
    EXPECT_EQ(grid->KeyboardCursor(), Position(4, 3));
    EXPECT_EQ(grid->KeyboardCursorObject()->rect().anchoredPosition(), grid->CellCenter(Position(4, 3)));
}

TEST_F(KeyboardPlayTest, CancellingDropsTheSelectionAndAFingerStillSelects) {
    CursorToTheMiddle();
    Key(UIKey::Space);
    Key(UIKey::Right, 2);
    EXPECT_TRUE(grid->CancelKeyboardSelection());
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_FALSE(grid->selectingHighlight()->gameObject().activeSelf());
    EXPECT_FALSE(checked.has_value());
    EXPECT_FALSE(grid->CancelKeyboardSelection()) << "nothing left to cancel";
    Drag(0, Position(0, 0), Position(0, 2));
    EXPECT_EQ(checked, "CAT");
}

}  // namespace
}  // namespace lg
