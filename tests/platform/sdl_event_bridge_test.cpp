/*
 * Pushes events into SDL's own queue, runs frames on an offscreen window and checks what the
 * toolkit's widgets did with them. The fixture connects the platform's input sinks to the bridge
 * and builds a canvas with one button whose listener counts clicks. Events pushed, or text queued,
 * before RunFrames are delivered during those frames, so the expectations come after a run. SDL's
 * y grows downwards while the canvas's grows upwards, so a point low in the window has a large SDL
 * y.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/sdl/sdl_event_bridge.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "platform/offscreen_config.h"

namespace lg {
namespace {

// SDL mouse and touch events reach toolkit buttons through the bridge, in the frame's input phase.
class SdlEventBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = SdlPlatform::Create(testing_platform::OffscreenConfig(540, 960));
        ASSERT_TRUE(p.ok()) << p.error();
        platform = std::move(*p);
        platform->SetInputSinks(SdlEventBridge::Sinks(*platform));
        Canvas::SetScreenSize({540, 960});
        GameObject& root = engine.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        // A button in the lower-left quarter of the window.
        GameObject& b = root.CreateChild("Button");
        // Anchors are fractions of the parent with y up, and a zero size delta adds no margin, so
        // the button covers x 0 to 270 and SDL y 480 to 960 of the 540 by 960 window.
        b.rect().SetAnchors({0, 0}, {0.5f, 0.5f});
        b.rect().SetSizeDelta({0, 0});
        b.AddComponent<Image>();
        b.AddComponent<Button>().onClick().AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        // Objects go while the platform still exists. The screen size is static state, so it is
        // put back or later tests would inherit this window's size.
        engine.DestroyAll();
        platform.reset();
        Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution);
    }
    // SDL_PushEvent copies the event into the queue, so the address of a by-value parameter is
    // enough.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event MouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 555;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    Engine engine;
    std::unique_ptr<SdlPlatform> platform;
    int clicks = 0;
};

TEST_F(SdlEventBridgeTest, MouseClickOnTheButtonClicksIt) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 800));  // y down: near the bottom of the window
    Push(MouseButton(SDL_MOUSEBUTTONUP, 102, 801));
    platform->RunFrames(engine, 2, 1.0f / 60);
    EXPECT_EQ(clicks, 1);
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));  // top of the window: nothing there
    Push(MouseButton(SDL_MOUSEBUTTONUP, 100, 100));
    platform->RunFrames(engine, 2, 1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlEventBridgeTest, TouchTapClicksWithAFingerId) {
    // Finger positions are fractions of the window: 0.25 of 540 is x 135 and 0.9 of 960 is y 864,
    // which is inside the button.
    Push(Finger(SDL_FINGERDOWN, 0.25f, 0.9f));
    platform->RunFrames(engine, 1, 1.0f / 60);
    ASSERT_NE(EventSystem::current(), nullptr);
    EXPECT_TRUE(EventSystem::current()->IsPointerDown(1)) << "the first finger is pointer 1";
    Push(Finger(SDL_FINGERUP, 0.25f, 0.9f));
    platform->RunFrames(engine, 1, 1.0f / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::current()->IsPointerDown(1));
}

// The page's own text box reports its whole value: it replaces the field's text through the
// field's rules, composed and accented letters included.
TEST_F(SdlEventBridgeTest, TheHostsTextReplacesTheFocusedFieldsText) {
    GameObject& f = engine.CreateObject("Canvas2").CreateChild("field");
    f.AddComponent<Image>();
    f.rect().SetAnchors({0.5f, 0.5f}, {1, 1});
    f.rect().SetSizeDelta({0, 0});
    InputField& field = f.AddComponent<InputField>();
    Text& text = f.CreateChild("text").AddComponent<Text>();
    field.SetTextComponent(&text);
    field.SetCharacterLimit(8);
    field.SetText("PLAYER42");
    platform->RunFrames(engine, 1, 1.0f / 60);
    EventSystem::Get().SetSelectedGameObject(&f);
    ASSERT_TRUE(field.isFocused());

    platform->input().QueueReplaceText("Zoë 42");
    platform->RunFrames(engine, 1, 1.0f / 60);
    EXPECT_EQ(field.text(), "Zoë 42");
    platform->input().QueueReplaceText("Zoë 42 and more");
    platform->RunFrames(engine, 1, 1.0f / 60);
    // The limit counts characters, not bytes: the kept text has eight characters but nine UTF-8
    // bytes, because ë takes two.
    EXPECT_EQ(field.text(), "Zoë 42 a") << "the field's character limit holds";
    platform->input().QueueReplaceText("");
    platform->RunFrames(engine, 1, 1.0f / 60);
    EXPECT_EQ(field.text(), "");
}

}  // namespace
}  // namespace lg
