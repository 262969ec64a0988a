/*
 * Feeds hand-built SDL events straight into SdlInput, with no window or SDL queue, and checks what
 * comes out. Handle and the Queue calls only store input; Dispatch later hands it to the sinks,
 * which Recorded appends to its lists for comparison. The back key takes another path: it is
 * polled with TakeBackKey instead of arriving through a sink. Tests that check positions set the
 * output size before the first event, since touch fractions need it to become pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_input.h"

namespace lg {
namespace {

// Motion and button events keep their coordinates in different members of the SDL_Event union, so
// the type decides which one is filled.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Collects what Dispatch delivers, one list per kind. Comparing a list therefore checks the order
// within that kind, not how different kinds were interleaved. The sinks capture this object, so it
// must outlive the Dispatch call that uses them.
struct Recorded {
    std::vector<PointerEvent> pointers;
    std::vector<std::string> texts;
    std::vector<EditKey> keys;
    std::vector<std::string> compositions;
    std::vector<std::string> replaced;
    SdlInput::Sinks Sinks() {
        // The sinks are filled by position: pointer, text, edit key, an unset fourth one,
        // composition, replacement. A new sink added in the middle would shift the ones after it.
        return {[this](const PointerEvent& p) { pointers.push_back(p); },
                [this](const std::string& t) { texts.push_back(t); }, [this](EditKey k) { keys.push_back(k); }, nullptr,
                [this](const std::string& t) { compositions.push_back(t); },
                [this](const std::string& t) { replaced.push_back(t); }};
    }
};

TEST(SdlInputTest, MouseIsPointerZeroInWindowPixelsAndMovesCollapse) {
    SdlInput in;
    in.SetOutputSize({540, 960});
    in.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    in.Handle(Mouse(SDL_MOUSEMOTION, 11, 21));
    in.Handle(Mouse(SDL_MOUSEMOTION, 30, 40));
    in.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 40));
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    // SDL marks mouse events that it makes up from touches with this id. Without the filter one
    // tap would act as both a finger and the mouse.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    in.Handle(synthetic);  // a touch's mouse echo is not a second pointer
    Recorded r;
    in.Dispatch(r.Sinks());
    // Five events went in and three come out: the two moves merge into one holding the latest
    // position, (30, 40), and the synthetic press is dropped.
    ASSERT_EQ(r.pointers.size(), 3u);
    EXPECT_EQ(r.pointers[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(r.pointers[0].position, Vec2(10, 20));
    EXPECT_EQ(r.pointers[1].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(r.pointers[1].position, Vec2(30, 40));
    EXPECT_EQ(r.pointers[2].kind, PointerEvent::Kind::Up);
    for (const auto& p : r.pointers) EXPECT_EQ(p.pointerId, 0);
    // Dispatch empties the queue, so a second call would not deliver the same events again.
    EXPECT_EQ(in.queued(), 0u);
}

struct DensityCase {
    float ratio;
};

class SdlInputDensity : public ::testing::TestWithParam<DensityCase> {};

// On a high-density window the mouse arrives in window points and the output is in pixels: the
// pointer lands on the same pixel the finger would (touches come as fractions of the output).
TEST_P(SdlInputDensity, MouseAndTouchLandOnTheSameOutputPixel) {
    const float k = GetParam().ratio;
    SdlInput in;
    // At ratio 2 the output is 780 by 1688 pixels. The mouse point (100, 200) is scaled to (200,
    // 400), and the finger's 100/390 of 780 and 200/844 of 1688 give the same pixel.
    in.SetOutputSize({390 * k, 844 * k});
    in.SetPointScale({k, k});
    in.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    in.Handle(Finger(SDL_FINGERDOWN, 7, 100.0f / 390, 200.0f / 844));
    Recorded r;
    in.Dispatch(r.Sinks());
    ASSERT_EQ(r.pointers.size(), 2u);
    EXPECT_EQ(r.pointers[0].position, Vec2(100 * k, 200 * k));
    // The finger's position goes through a float division and back, so it is compared with a
    // tolerance.
    EXPECT_NEAR(r.pointers[1].position.x, 100 * k, 0.01f);
    EXPECT_NEAR(r.pointers[1].position.y, 200 * k, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ratios, SdlInputDensity, ::testing::Values(DensityCase{1}, DensityCase{2}, DensityCase{3}),
                         [](const auto& info) { return "x" + std::to_string(static_cast<int>(info.param.ratio)); });

TEST(SdlInputTest, TheHostsTextBoxArrivesInOrderWithTheRest) {
    SdlInput in;
    in.QueueReplaceText("Zo");
    in.QueueEditKey(EditKey::Enter);
    in.QueueReplaceText("Zoë 42");
    Recorded r;
    in.Dispatch(r.Sinks());
    EXPECT_EQ(r.replaced, (std::vector<std::string>{"Zo", "Zoë 42"}));
    EXPECT_EQ(r.keys, (std::vector<EditKey>{EditKey::Enter}));
}

TEST(SdlInputTest, FingersGetSmallStableIdsThatAreReused) {
    SdlInput in;
    in.SetOutputSize({500, 1000});
    in.Handle(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
    in.Handle(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    // Motion and release are matched to the press by SDL's finger id, so both still report pointer
    // 1. The id becomes free only after the release has used it.
    in.Handle(Finger(SDL_FINGERMOTION, 987654321, 0.6f, 0.25f));
    in.Handle(Finger(SDL_FINGERUP, 987654321, 0.6f, 0.25f));
    in.Handle(Finger(SDL_FINGERDOWN, 7, 0.2f, 0.2f));  // takes the freed id 1
    Recorded r;
    in.Dispatch(r.Sinks());
    ASSERT_EQ(r.pointers.size(), 5u);
    EXPECT_EQ(r.pointers[0].pointerId, 1);
    // Half of 500 and a quarter of 1000.
    EXPECT_EQ(r.pointers[0].position, Vec2(250, 250));
    EXPECT_EQ(r.pointers[1].pointerId, 2);
    EXPECT_EQ(r.pointers[2].pointerId, 1);
    EXPECT_EQ(r.pointers[3].pointerId, 1);
    EXPECT_EQ(r.pointers[3].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(r.pointers[4].pointerId, 1);
}

TEST(SdlInputTest, EscapeIsTheBackKeyOncePerPress) {
    SdlInput in;
    in.Handle(Key(SDLK_ESCAPE));
    // The held key repeats before anyone has taken the first press, and still just one take
    // succeeds. Taking the back key also clears it.
    in.Handle(Key(SDLK_ESCAPE, true));
    EXPECT_TRUE(in.TakeBackKey());
    EXPECT_FALSE(in.TakeBackKey());
    in.Handle(Key(SDLK_AC_BACK));
    EXPECT_TRUE(in.TakeBackKey());
}

TEST(SdlInputTest, TypedTextAndEditingKeysKeepTheirOrder) {
    SdlInput in;
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text holds a two-byte UTF-8 character, which has to reach the sink unsplit. SDL_strlcpy
    // limits the copy to the event's fixed buffer and terminates it.
    SDL_strlcpy(t.text.text, "h\xC3\xA9", sizeof(t.text.text));
    in.Handle(t);
    in.Handle(Key(SDLK_BACKSPACE));
    in.Handle(Key(SDLK_RETURN));
    in.Handle(Key(SDLK_a));  // letters arrive as text, not keys
    Recorded r;
    in.Dispatch(r.Sinks());
    EXPECT_EQ(r.texts, (std::vector<std::string>{"h\xC3\xA9"}));
    EXPECT_EQ(r.keys, (std::vector<EditKey>{EditKey::Backspace, EditKey::Enter}));
}

TEST(SdlInputTest, AnInputMethodsCompositionArrivesBeforeItsText) {
    SdlInput in;
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "\xE3\x81\xAB", sizeof(e.edit.text));
    in.Handle(e);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "\xE4\xBA\x8C", sizeof(t.text.text));
    in.Handle(t);
    // The same event is sent again with its text emptied, as when a composition ends. It must be
    // passed on and not dropped, or the receiver would keep showing the old composition.
    e.edit.text[0] = '\0';
    in.Handle(e);
    Recorded r;
    in.Dispatch(r.Sinks());
    EXPECT_EQ(r.compositions, (std::vector<std::string>{"\xE3\x81\xAB", ""}));
    EXPECT_EQ(r.texts, (std::vector<std::string>{"\xE4\xBA\x8C"}));
}

}  // namespace
}  // namespace lg
