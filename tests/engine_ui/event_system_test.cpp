/*
 * Feeds pointer and text input straight into the EventSystem and checks which objects get which
 * events, and in what order. Boxes on a canvas carry a Recorder that writes name:event:pointer
 * entries through a global pointer into the fixture's log, so one list shows the order across
 * objects. Pointer events are delivered inside the call that reports them, which is why the
 * pointer tests compare the log without stepping the engine. Hit testing is also checked directly
 * through Raycast and RaycastAll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "ui_test_util.h"

namespace lg {
namespace {

using testing_ui::MakeBox;
using testing_ui::MakeCanvas;
using testing_ui::W;

// Has to be set before a Recorder gets an event, since Add writes through it without a null check.
// The fixture does that in SetUp.
std::vector<std::string>* g_log = nullptr;

// Takes both the click and the drag interfaces, so a press that turns into a drag shows up as
// begin, drag and end entries with the click missing.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }
    void Add(const char* what, const PointerEventData& e) {
        // The name is that of the object holding the Recorder, which need not be the object that
        // was hit: an event may have climbed to it from a child.
        g_log->push_back(gameObject().name() + ":" + what + ":" + std::to_string(e.pointerId));
    }
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(EventSystemTest, TopmostTargetTakesTheClick) {
    GameObject& canvas = MakeCanvas(engine);
    MakeBox(canvas, "below", {500, 500}, {200, 200}).AddComponent<Recorder>();
    MakeBox(canvas, "above", {550, 550}, {200, 200}).AddComponent<Recorder>();
    EventSystem& es = EventSystem::Get();
    // Boxes are placed by their centre, so "below" spans 400 to 600 and "above" 450 to 650. This
    // point lies in both, and the later sibling wins.
    es.PointerDown(0, W(560, 560));
    es.PointerUp(0, W(560, 560));
    es.PointerDown(0, W(420, 420));  // only the lower box is there
    es.PointerUp(0, W(420, 420));
    EXPECT_EQ(log, (std::vector<std::string>{"above:down:0", "above:up:0", "above:click:0", "below:down:0",
                                             "below:up:0", "below:click:0"}));
}

TEST_F(EventSystemTest, NonBlockingGroupLetsThePointerThrough) {
    GameObject& canvas = MakeCanvas(engine);
    MakeBox(canvas, "below", {500, 500}, {200, 200}).AddComponent<Recorder>();
    GameObject& overlay = MakeBox(canvas, "overlay", {500, 500}, {400, 400});
    overlay.AddComponent<Recorder>();
    CanvasGroup& group = overlay.AddComponent<CanvasGroup>();
    // The overlay still covers the lower box and still has its handlers, but the pointer now
    // passes through the whole group.
    group.SetBlocksRaycasts(false);
    EventSystem& es = EventSystem::Get();
    es.PointerDown(0, W(500, 500));
    es.PointerUp(0, W(500, 500));
    // Counts from the next press on, with no step needed in between.
    group.SetBlocksRaycasts(true);
    es.PointerDown(0, W(500, 500));
    es.PointerUp(0, W(500, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"below:down:0", "below:up:0", "below:click:0", "overlay:down:0",
                                             "overlay:up:0", "overlay:click:0"}));
}

TEST_F(EventSystemTest, TwoPointersAtOnceStayApart) {
    GameObject& canvas = MakeCanvas(engine);
    MakeBox(canvas, "left", {200, 500}, {200, 200}).AddComponent<Recorder>();
    MakeBox(canvas, "right", {800, 500}, {200, 200}).AddComponent<Recorder>();
    EventSystem& es = EventSystem::Get();
    // Each pointer id keeps its own press and drag state: the second pointer clicks while the
    // first is in the middle of a drag.
    es.PointerDown(1, W(200, 500));
    es.PointerDown(2, W(800, 500));
    // The move that crosses the threshold sends both begin and the first drag.
    es.PointerMove(1, W(200, 560));  // past the drag threshold
    es.PointerUp(2, W(800, 500));
    es.PointerMove(1, W(200, 580));
    // The box spans 400 to 600, so this release is still over it. It gives up and end but no
    // click, because the press had become a drag.
    es.PointerUp(1, W(200, 580));
    EXPECT_EQ(log, (std::vector<std::string>{"left:down:1", "right:down:2", "left:begin:1", "left:drag:1",
                                             "right:up:2", "right:click:2", "left:drag:1", "left:up:1",
                                             "left:end:1"}));
}

TEST_F(EventSystemTest, ButtonUnderNonInteractableGroupDoesNotClick) {
    GameObject& canvas = MakeCanvas(engine);
    GameObject& b = MakeBox(canvas, "button", {500, 500}, {200, 200});
    int clicks = 0;
    b.AddComponent<Button>().onClick().AddListener([&] { ++clicks; });
    // The group sits on the canvas, not on the button: what it sets reaches down to the objects
    // below it. The single click counted at the end comes from the press made before it was
    // switched off.
    CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
    EventSystem& es = EventSystem::Get();
    es.PointerDown(0, W(500, 500));
    es.PointerUp(0, W(500, 500));
    group.SetInteractable(false);
    es.PointerDown(0, W(500, 500));
    es.PointerUp(0, W(500, 500));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NegativePointerIdIsRefused) {
    MakeCanvas(engine);
    // Must exist before the call, so that the error is logged while it captures.
    LogCapture capture;
    EventSystem::Get().PointerDown(-1, W(1, 1));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "[EventSystem] Pointer ids start at 0; ignoring pointer -1"));
    EXPECT_FALSE(EventSystem::Get().IsPointerDown(-1));
}

TEST_F(EventSystemTest, HandlersAreFoundUpTheParentsAndTurnedTargetsHitByShape) {
    GameObject& canvas = MakeCanvas(engine);
    GameObject& row = MakeBox(canvas, "row", {500, 500}, {400, 40});
    row.AddComponent<Recorder>();
    row.rect().SetLocalRotation(90);  // now 40 wide and 400 tall
    GameObject& icon = row.CreateChild("icon");
    icon.rect().SetSizeDelta({20, 20});
    // Raycast returns the object that was hit, here the icon, and does not look for handlers.
    // Delivery then climbs from it to the nearest parent that has them, so the log names the row.
    icon.AddComponent<Image>();  // a target without handlers: the row takes its events
    GameObject& label = row.CreateChild("label");
    label.AddComponent<Image>().SetRaycastTarget(false);  // not a pointer target at all
    EventSystem& es = EventSystem::Get();
    EXPECT_EQ(EventSystem::Raycast({500, 500}), &icon);
    // After the turn the row reaches 200 up and down from its centre but only 20 to each side. A
    // point 180 above the centre hits, and one 180 to the side misses.
    EXPECT_EQ(EventSystem::Raycast({500, 680}), &row);
    EXPECT_EQ(EventSystem::Raycast({680, 500}), nullptr) << "outside the turned row";
    es.PointerDown(3, W(500, 500));
    es.PointerUp(3, W(500, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"row:down:3", "row:up:3", "row:click:3"}));
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    GameObject& front = MakeCanvas(engine, "front");
    // The other canvas is created later, so this test would not pass if creation order alone
    // decided which is on top.
    front.GetComponent<Canvas>()->SetSortingOrder(10);
    GameObject& back = engine.CreateObject("back");
    back.AddComponent<Canvas>();
    GameObject& popup = MakeBox(front, "popup", {500, 500}, {100, 100});
    MakeBox(back, "screen", {500, 500}, {100, 100});
    EXPECT_EQ(EventSystem::Raycast({500, 500}), &popup);
    std::vector<GameObject*> all;
    EventSystem::RaycastAll({500, 500}, &all);
    ASSERT_EQ(all.size(), 2u);
    // The list runs from the topmost target down, so the box on the lower canvas comes second.
    EXPECT_EQ(all[1]->name(), "screen");
}

TEST_F(EventSystemTest, SmallMovesStayAPressAndCancelEndsWithoutClick) {
    GameObject& canvas = MakeCanvas(engine);
    MakeBox(canvas, "box", {500, 500}, {300, 300}).AddComponent<Recorder>();
    EventSystem& es = EventSystem::Get();
    es.SetPixelDragThreshold(10);
    es.PointerDown(0, W(500, 500));
    es.PointerMove(0, W(505, 505));  // under the threshold
    es.PointerUp(0, W(505, 505));
    es.PointerDown(1, W(500, 500));
    es.PointerMove(1, W(500, 530));
    // A cancel in the middle of a drag still sends up and then end, so a handler that began
    // something gets to finish it, and the pointer no longer counts as down.
    es.PointerCancel(1);
    EXPECT_EQ(log, (std::vector<std::string>{"box:down:0", "box:up:0", "box:click:0", "box:down:1", "box:begin:1",
                                             "box:drag:1", "box:up:1", "box:end:1"}));
    EXPECT_FALSE(es.IsPointerDown(1));
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClickButStillAnUp) {
    GameObject& canvas = MakeCanvas(engine);
    MakeBox(canvas, "a", {200, 200}, {100, 100}).AddComponent<Recorder>();
    MakeBox(canvas, "b", {800, 800}, {100, 100}).AddComponent<Recorder>();
    EventSystem& es = EventSystem::Get();
    // Keeps the long move from becoming a drag, so the missing click can only come from the place
    // of release. The up goes to "a", where the press began, and "b" hears nothing.
    es.SetPixelDragThreshold(10000);  // no drag at all
    es.PointerDown(0, W(200, 200));
    es.PointerMove(0, W(800, 800));
    es.PointerUp(0, W(800, 800));
    EXPECT_EQ(log, (std::vector<std::string>{"a:down:0", "a:up:0"}));
}

class KeyRecorder : public Component, public IKeyboardHandler {
public:
    void OnEnable() override { EventSystem::AddKeyboardHandler(*this, *this); }
    bool OnKeyboardKey(UIKey key, char32_t letter) override {
        // The cast to char is enough for the plain letters typed here. A key that is neither a
        // letter nor a space is kept as "?", so an unexpected one makes the comparison fail.
        keys.push_back(key == UIKey::Letter ? std::string(1, static_cast<char>(letter)) : key == UIKey::Space ? "space" : "?");
        return true;
    }
    std::vector<std::string> keys;
};

// Of the typed text, a, b and c arrive as capital letters and the blank as a space, while return,
// tab, delete and backspace are dropped. The literal is split before its c because a hex escape
// takes every hex digit that follows, and \x08c would be read as one character.
TEST_F(EventSystemTest, TypedTextReachesKeyboardPlayAsLettersAndSpacesButNoControlCharacters) {
    MakeCanvas(engine);
    KeyRecorder& keys = engine.CreateObject("keys").AddComponent<KeyRecorder>();
    engine.Step(0.01f);
    // A browser types Return (and Backspace, Tab...) as characters too, after the key itself.
    EventSystem::Get().TextInput("a\r b\t\x7f\x08" "c");
    EXPECT_EQ(keys.keys, (std::vector<std::string>{"A", "space", "B", "C"}));
}

}  // namespace
}  // namespace lg
