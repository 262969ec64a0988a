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

std::vector<std::string>* g_log = nullptr;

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
    group.SetBlocksRaycasts(false);
    EventSystem& es = EventSystem::Get();
    es.PointerDown(0, W(500, 500));
    es.PointerUp(0, W(500, 500));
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
    es.PointerDown(1, W(200, 500));
    es.PointerDown(2, W(800, 500));
    es.PointerMove(1, W(200, 560));  // past the drag threshold
    es.PointerUp(2, W(800, 500));
    es.PointerMove(1, W(200, 580));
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
    LogCapture capture;
    EventSystem::Get().PointerDown(-1, W(1, 1));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "[EventSystem] Pointer ids start at 0; ignoring pointer -1"));
    EXPECT_FALSE(EventSystem::Get().IsPointerDown(-1));
}

}  // namespace
}  // namespace lg
