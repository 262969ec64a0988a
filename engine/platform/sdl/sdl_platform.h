#pragma once
// The SDL platform: a resizable window (or an offscreen surface with the software renderer when
// there is no display), the renderer, input, sound, and the main loop that steps the engine in
// real time at the target frame rate. A frame whose picture equals the last one shown is neither
// drawn nor presented, and when the engine says nothing is due the loop sleeps until input
// arrives or the next due time (the clock then moves on by the time slept). Minimising or losing focus sends the pause hooks (true, then
// false on return); closing the window, SIGINT or SIGTERM sends the quit hooks and ends the loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_renderer.h"

struct SDL_Window;
struct SDL_Surface;

namespace lg {

class Engine;
class SdlApplication;

struct SdlPlatformConfig {
    std::string title = "Lumigrid";
    int width = 540;
    int height = 960;
    /// Renders to a surface with the software renderer: no window, no display needed.
    bool offscreen = false;
    /// Opens the sound device (headless audio is kept when false or when there is none).
    bool audio = true;
    bool vsync = false;
    /// After SIGINT or SIGTERM the quit hooks have this long to run (at least a second); a step
    /// that does not end in time is cut short by ending the process with the signal's status.
    unsigned quitGraceSeconds = 5;
    /// Makes the application backend (a host such as the browser adds services of its own);
    /// empty: the desktop's SdlApplication.
    std::function<std::unique_ptr<SdlApplication>(SDL_Window*, Vec2)> makeApplication;
    /// Shows or hides the host's own text box while a text field is edited (the page's hidden
    /// input, which brings up a phone's keyboard); empty: SDL's text input. Called with the
    /// field's text when editing starts.
    std::function<void(bool on, const std::string& text)> hostTextInput;
};

class SdlPlatform {
public:
    static Result<std::unique_ptr<SdlPlatform>> Create(const SdlPlatformConfig& config);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    SdlInput& input() { return input_; }
    /// The application backend installed for this platform (owned by Application).
    SdlApplication& application() { return *application_; }
    bool offscreen() const { return window_ == nullptr; }
    /// Output size in pixels.
    Vec2 size() const;
    /// Output pixels per window point (above 1 on a high-density display that SDL reports).
    Vec2 pixelRatio() const;

    /// What draws a frame: called in the engine's render phase, after the clear.
    void SetDrawer(std::function<void(SdlRenderer&)> drawer) { drawer_ = std::move(drawer); }
    /// Says whether this frame's picture differs from the last one drawn (called in the render
    /// phase before the drawer). Unset, every frame differs and is drawn and presented.
    void SetChangeCheck(std::function<bool()> changed) { changeCheck_ = std::move(changed); }
    /// Called after each present (tests and benchmarks count and time the frames shown).
    void SetPresentHook(std::function<void()> hook) { presentHook_ = std::move(hook); }
    std::int64_t presents() const { return presents_; }
    /// Every frame by this much game time, whatever the clock says (0: real time).
    void SetFixedStep(float dt) { fixedDt_ = dt; }
    /// After a frame: how long the loop may sleep before the next one, in seconds (0: go on at
    /// the frame rate; infinity: until input). A fixed step never sleeps.
    double IdleSeconds(const Engine& engine) const;
    /// The host let the loop sleep after this frame: the next frame moves the clock on by all
    /// the time that passed, so waits end on time.
    void NoteSlept() { slept_ = true; }
    /// Where input goes: called in the engine's input phase with the queued events.
    void SetInputSinks(SdlInput::Sinks sinks) { sinks_ = std::move(sinks); }
    void SetClearColor(Color c) {
        clear_ = c;
        redrawDue_ = true;
    }
    /// Asks the window for text input (a text field took focus) or stops it.
    void SetTextInput(bool on);

    /// Steps the engine in real time until it is asked to quit (or after maxFrames frames, when
    /// positive). Returns the process exit code. A positive fixedDt steps every frame by that much
    /// game time instead of the time the frame took (whole-program tests on a loaded machine).
    int Run(Engine& engine, int maxFrames = 0, float fixedDt = 0);
    /// The same loop, one frame per call, for a host that owns the loop (the browser calls back
    /// once per display frame): BeginLoop once, LoopFrame each frame until it returns false (the
    /// engine asked to quit), then EndLoop, which sends the quit hooks.
    void BeginLoop(Engine& engine);
    bool LoopFrame(Engine& engine);
    void EndLoop(Engine& engine);
    /// The host hid or showed the game (a browser tab in the background): sends the pause hooks
    /// at once, since a hidden page may get no further frames.
    void SetHidden(Engine& engine, bool hidden);

    /// Steps `frames` frames of fixed dt as fast as possible and returns the last frame's pixels.
    Result<RgbaPixels> RunFrames(Engine& engine, int frames, float dt);

    /// True once SIGINT or SIGTERM arrived (the loop then quits cleanly).
    static bool QuitSignalled();
    /// True when a window could be shown: an X or Wayland display is named, or SDL_VIDEODRIVER
    /// picks a driver explicitly.
    static bool DisplayAvailable();

private:
    SdlPlatform() = default;
    void Attach(Engine& engine);
    void Detach(Engine& engine);
    /// Reads the SDL event queue; returns false when the loop must end.
    void PollEvents(Engine& engine);
    void SetPaused(Engine& engine, bool paused);
    void Present();
    /// Sleeps up to `seconds` (infinity: no limit) or until an event is queued or a quit signal comes.
    void WaitForEvent(double seconds);
    float fixedDt_ = 0;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    struct SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlApplication* application_ = nullptr;
    SdlInput input_;
    SdlInput::Sinks sinks_;
    std::function<void(SdlRenderer&)> drawer_;
    std::function<bool()> changeCheck_;
    std::function<void()> presentHook_;
    std::int64_t presents_ = 0;
    bool framePending_ = false;  // drawn this frame, to be presented
    bool redrawDue_ = true;      // the window lost what it showed (exposed, resized, restored)
    bool redrawEveryFrame_ = false;
    bool slept_ = false;
    Color clear_ = Color::Black();
    bool minimized_ = false;
    bool unfocused_ = false;
    bool paused_ = false;
    bool hidden_ = false;
    /// The largest window area (pixels) since the caches were last let go.
    long long largestArea_ = 0;
    void Resized(int width, int height);
    std::uint64_t frameStart_ = 0;
    bool ownsAudio_ = false;
    bool rendering_ = true;
    bool textInput_ = false;
    std::function<void(bool, const std::string&)> hostTextInput_;
    int inputHook_ = 0;
    int renderHook_ = 0;
};

}  // namespace lg
