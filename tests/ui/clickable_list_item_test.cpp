/*
 * Taps a list item through the event system and checks what its click callback receives, and what
 * is logged when the callback or the button is missing. Each test makes one item on a fresh canvas
 * and steps the engine once so that the item starts. The tap then lands on the spot where the item
 * was placed.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine_ui/ui_test_util.h"
#include "src/ui/clickable_list_item.h"

namespace lg {
namespace {

using testing_ui::MakeBox;
using testing_ui::MakeCanvas;
using testing_ui::W;

class ClickableListItemTest : public ::testing::Test {
protected:
    ClickableListItemTest() : canvas(MakeCanvas(engine)) {}
    ClickableListItem& MakeItem(const char* name, bool withButton) {
        GameObject& g = MakeBox(canvas, name, {540, 960}, {300, 100});
        if (withButton) g.AddComponent<Button>();
        return g.AddComponent<ClickableListItem>();
    }
    void Tap() {
        // Press and release at the point where MakeItem centres its box, which together make a
        // click.
        EventSystem::Get().PointerDown(0, W(540, 960));
        EventSystem::Get().PointerUp(0, W(540, 960));
    }
    // Must stay above canvas, because the constructor builds the canvas from it.
    Engine engine;
    GameObject& canvas;
};

TEST_F(ClickableListItemTest, AClickPassesIndexAndData) {
    ClickableListItem& item = MakeItem("Letter", true);
    item.Index = 4;
    item.Data = 'Q';
    std::vector<std::pair<int, char>> got;
    // any_cast needs the exact stored type: Data was set from a char, so asking for an int would
    // throw.
    item.OnListItemClicked = [&](int index, const std::any& data) { got.emplace_back(index, std::any_cast<char>(data)); };
    engine.Step(0.02f);
    Tap();
    EXPECT_EQ(got, (std::vector<std::pair<int, char>>{{4, 'Q'}}));
}

TEST_F(ClickableListItemTest, AClickWithoutACallbackWarnsWithTheObjectsName) {
    LogCapture log;
    MakeItem("LonelyRow", true);
    engine.Step(0.02f);
    Tap();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[ClickableListItem] OnListItemClicked has not been set on object LonelyRow"));
}

TEST_F(ClickableListItemTest, AnElementWithoutAButtonIsReportedWhenItStarts) {
    LogCapture log;
    MakeItem("NoButtonRow", false);
    // Adding the item logs nothing, because the button is looked for only once the item starts.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    engine.Step(0.02f);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[ClickableListItem] There is no Button component on object NoButtonRow"));
}

TEST_F(ClickableListItemTest, AListenerMayReplaceTheCallbackWhileItRuns) {
    ClickableListItem& item = MakeItem("Row", true);
    int calls = 0;
    item.Data = std::string("first");
    item.OnListItemClicked = [&](int, const std::any& data) {
        ++calls;
        EXPECT_EQ(std::any_cast<std::string>(data), "first");
        // Data is checked before this line replaces it, and the next line clears the callback that
        // is still running. The item has to cope with both during the call.
        item.Data = std::string("second");
        item.OnListItemClicked = nullptr;
    };
    engine.Step(0.02f);
    Tap();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(item.OnListItemClicked);
}

}  // namespace
}  // namespace lg
