#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>
#endif

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/picture_decoder.h"
#include "engine/platform/sdl/sdl_application.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace lg {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

// A quit signal asks for a clean quit at the next frame. A step that never ends (a load gone
// wrong) must not keep the process alive: if the quit is not done within the grace time, the
// watchdog alarm ends the process with the signal's status.
volatile std::sig_atomic_t g_quitGraceSeconds = 5;

extern "C" void OnQuitWatchdog(int) { _exit(128 + (g_quitSignal ? g_quitSignal : SIGALRM)); }

extern "C" void OnQuitSignal(int sig) {
    if (!g_quitSignal) ::alarm(static_cast<unsigned>(g_quitGraceSeconds));
    g_quitSignal = sig;
}

void InstallQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    struct sigaction wd {};
    wd.sa_handler = OnQuitWatchdog;
    sigemptyset(&wd.sa_mask);
    sigaction(SIGALRM, &wd, nullptr);
}

// The signalled quit went through the quit hooks: no need for the watchdog any more.
void QuitDone() {
    if (g_quitSignal) ::alarm(0);
}

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
// Mesa's GL driver, loaded with the first GL context, holds blocks for the life of the process
// in its own globals, and closing the display unloads it. Once unloaded, LeakSanitizer no longer
// sees those globals and reports the blocks as leaks, from a module it cannot name. Keeping the
// driver loaded to the end lets it see where they are held. Leak checking itself stays on.
void KeepGlDriverLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium")))
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    // Opened outside the walk (the loader's lock is held during it); the handles stay open.
    for (const std::string& d : drivers) (void)dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace

bool SdlPlatform::QuitSignalled() { return g_quitSignal != 0; }

bool SdlPlatform::DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

Result<std::unique_ptr<SdlPlatform>> SdlPlatform::Create(const SdlPlatformConfig& config) {
    using R = Result<std::unique_ptr<SdlPlatform>>;
    // Our own handlers turn SIGINT/SIGTERM into a clean quit, with or without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // The software renderer shows its picture straight through the window system (shared memory
    // on X11), not through a GL texture it would upload and draw whole at each present.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    g_quitGraceSeconds = static_cast<std::sig_atomic_t>(std::max(config.quitGraceSeconds, 1u));
    InstallQuitSignals();
    g_quitSignal = 0;
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    const int w = std::max(config.width, 1), h = std::max(config.height, 1);
    if (config.offscreen) {
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return R::Fail(std::string("SDL_Init: ") + SDL_GetError());
        p->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!p->surface_) return R::Fail(std::string("cannot make an offscreen surface: ") + SDL_GetError());
        p->sdlRenderer_ = SDL_CreateSoftwareRenderer(p->surface_);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return R::Fail(std::string("SDL_Init: ") + SDL_GetError());
        // SDL starts with text input on; a text field turns it on when it takes focus.
        SDL_StopTextInput();
        p->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!p->window_) return R::Fail(std::string("cannot open a window: ") + SDL_GetError());
        // A window manager may resize the window to no more than --window allows.
        SDL_SetWindowMaximumSize(p->window_, Application::kMaxWindowSide, Application::kMaxWindowSide);
        Uint32 flags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        p->sdlRenderer_ = SDL_CreateRenderer(p->window_, -1, flags);
        if (!p->sdlRenderer_) p->sdlRenderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
        KeepGlDriverLoaded();
        // The game keeps the screen awake while it runs.
        SDL_DisableScreenSaver();
    }
    if (!p->sdlRenderer_) return R::Fail(std::string("cannot make a renderer: ") + SDL_GetError());
    if (SDL_RendererInfo info; !config.offscreen && SDL_GetRendererInfo(p->sdlRenderer_, &info) == 0 && info.name)
        Log::Info("SdlPlatform", std::string("Drawing with the ") + info.name + " renderer");
    p->renderer_ = std::make_unique<SdlRenderer>(p->sdlRenderer_);
    p->hostTextInput_ = config.hostTextInput;
    p->largestArea_ = static_cast<long long>(w) * h;

    const Vec2 appSize(static_cast<float>(w), static_cast<float>(h));
    std::unique_ptr<SdlApplication> app = config.makeApplication ? config.makeApplication(p->window_, appSize)
                                                                 : std::make_unique<SdlApplication>(p->window_, appSize);
    p->application_ = app.get();
    if (config.offscreen) app->SetLaunchBrowser(false);
    Application::SetBackend(std::move(app));
    // Downloaded pictures (notices, profile photos) decode through SDL_image here and in the page.
    PictureDecoder::SetBackend(std::make_unique<SdlPictureDecoder>());

    if (config.audio) {
        auto audio = SdlAudio::Open();
        Audio::SetOutputAvailable(audio.ok());
        if (audio.ok()) {
            Audio::SetBackend(std::move(*audio));
            p->ownsAudio_ = true;
        } else {
            Log::Warning("SdlPlatform", audio.error() + "; sound is off");
        }
    }
    return p;
}

SdlPlatform::~SdlPlatform() {
    if (ownsAudio_) Audio::SetBackend(nullptr);
    // The application backend may point at the window; give Application the headless one back.
    Application::SetBackend(nullptr);
    PictureDecoder::ResetBackend();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

Vec2 SdlPlatform::size() const { return renderer_->outputSize(); }

Vec2 SdlPlatform::pixelRatio() const {
    if (!window_) return {1, 1};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Vec2 out = size();
    if (w <= 0 || h <= 0 || out.x <= 0 || out.y <= 0) return {1, 1};
    return {out.x / static_cast<float>(w), out.y / static_cast<float>(h)};
}

void SdlPlatform::SetTextInput(bool on) {
    if (on == textInput_) return;
    textInput_ = on;
    if (hostTextInput_) {
        EventSystem* es = EventSystem::current();
        GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
        const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
        hostTextInput_(on, field ? field->text() : std::string());
        return;
    }
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void SdlPlatform::Attach(Engine& engine) {
    inputHook_ = engine.AddHook(FramePhase::Input, [this] {
        input_.SetOutputSize(size());
        input_.SetPointScale(pixelRatio());
        input_.Dispatch(sinks_);
    });
    renderHook_ = engine.AddHook(FramePhase::Render, [this, &engine] {
        framePending_ = false;
        if (!rendering_) return;
        if (redrawDue_ || redrawEveryFrame_) renderer_->MarkLost();
        const bool changed = !changeCheck_ || changeCheck_();
        if (!changed && !redrawDue_ && !redrawEveryFrame_) return;  // the screen shows it already
        redrawDue_ = false;
        // Something moved: it may move on, so look again next frame.
        if (changed) engine.RequestFrame();
        renderer_->Clear(clear_);
        if (drawer_) drawer_(*renderer_);
        renderer_->Flush();
        framePending_ = true;
    });
}

void SdlPlatform::Detach(Engine& engine) {
    engine.RemoveHook(inputHook_);
    engine.RemoveHook(renderHook_);
    inputHook_ = renderHook_ = 0;
}

void SdlPlatform::SetPaused(Engine& engine, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Audio::backend().SetPaused(paused);
    engine.SendApplicationPause(paused);
}

void SdlPlatform::PollEvents(Engine& engine) {
    SDL_Event e;
    input_.SetOutputSize(size());
    input_.SetPointScale(pixelRatio());
    while (SDL_PollEvent(&e)) {
        if (input_.Handle(e)) continue;
        if (e.type == SDL_QUIT) {
            engine.RequestQuit();
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                // Unmapped (hidden) is in the background too, like minimised, on any window manager.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
                case SDL_WINDOWEVENT_CLOSE: engine.RequestQuit(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(e.window.data1, e.window.data2); break;
                default: break;
            }
            switch (e.window.event) {
                // What the window showed is gone or has another size: draw it again.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    redrawDue_ = true;
                    engine.RequestFrame();
                    break;
                default: break;
            }
        }
    }
    if (QuitSignalled()) engine.RequestQuit();
    Application::Poll();
    SetPaused(engine, minimized_ || unfocused_ || hidden_);
    const bool back = input_.TakeBackKey();
    // While a text field is being edited, Escape (or a phone's back key) ends the edit, as it
    // closes a phone's keyboard; it does not also go back a screen or quit at home.
    EventSystem* events = EventSystem::current();
    if (back && textInput_ && events && events->wantsTextInput()) {
        events->KeyDown(UIKey::Escape);
        Application::SetBackKeyDown(false);
    } else {
        Application::SetBackKeyDown(back);
    }
}

void SdlPlatform::Resized(int width, int height) {
    // Not every window manager keeps to the maximum size.
    const int cap = Application::kMaxWindowSide;
    if (window_ && (width > cap || height > cap)) {
        Log::Info("SdlPlatform", "Window resized to " + std::to_string(width) + "x" + std::to_string(height) +
                  ", kept at " + std::to_string(std::min(width, cap)) + "x" + std::to_string(std::min(height, cap)));
        width = std::min(width, cap);
        height = std::min(height, cap);
        SDL_SetWindowSize(window_, width, height);
    }
    const long long area = static_cast<long long>(std::max(width, 1)) * std::max(height, 1);
    // What was made for a much larger window is let go at once rather than when it next idles out.
    if (area * 4 < largestArea_) {
        renderer_->ReleaseSizedResources();
        Log::Info("SdlPlatform", "Window shrank to " + std::to_string(width) + "x" + std::to_string(height) +
                  "; the pictures made for the larger size are let go");
        largestArea_ = area;
    }
    largestArea_ = std::max(largestArea_, area);
}

void SdlPlatform::Present() {
    if (!framePending_) return;
    framePending_ = false;
    renderer_->EndFrame();
    if (window_) SDL_RenderPresent(sdlRenderer_);
    ++presents_;
    if (presentHook_) presentHook_();
}

double SdlPlatform::IdleSeconds(const Engine& engine) const {
    if (fixedDt_ > 0 || engine.quitRequested() || QuitSignalled()) return 0;
    return engine.SecondsUntilNextFrame();
}

void SdlPlatform::WaitForEvent(double seconds) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    // In slices, so a quit signal (which need not interrupt SDL's wait) is seen within a quarter second.
    constexpr double kSlice = 0.25;
    while (!QuitSignalled()) {
        const double left = seconds - static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
        if (left <= 0) return;
        const int ms = static_cast<int>(std::ceil(std::min(left, kSlice) * 1000.0));
        if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;  // an event waits in the queue
    }
}

void SdlPlatform::SetHidden(Engine& engine, bool hidden) {
    hidden_ = hidden;
    SetPaused(engine, minimized_ || unfocused_ || hidden_);
}

void SdlPlatform::BeginLoop(Engine& engine) {
    Attach(engine);
    frameStart_ = SDL_GetPerformanceCounter();
}

bool SdlPlatform::LoopFrame(Engine& engine) {
    if (engine.quitRequested()) return false;
    PollEvents(engine);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - frameStart_) / static_cast<double>(freq);
    float dt = 0;
    if (fixedDt_ > 0) {
        dt = fixedDt_;
    } else if (slept_) {
        // The loop slept on purpose: the clock moves on by all of it, and the frame itself is an
        // ordinary one, so an animation that input starts now does not jump.
        const double step = std::min(elapsed, 1.0 / 60.0);
        engine.AdvanceClock(elapsed - step);
        dt = static_cast<float>(step);
    } else {
        // A stall (a debugger, a slow disk, a tab in the background) must not turn into one giant step.
        dt = std::min(static_cast<float>(elapsed), 0.1f);
    }
    slept_ = false;
    frameStart_ = now;
    rendering_ = !minimized_;
    Audio::backend().Pump();
    engine.Step(dt);
    Present();
    return !engine.quitRequested();
}

void SdlPlatform::EndLoop(Engine& engine) {
    engine.SendApplicationQuit();
    QuitDone();
    Detach(engine);
}

int SdlPlatform::Run(Engine& engine, int maxFrames, float fixedDt) {
    fixedDt_ = fixedDt;
    BeginLoop(engine);
    int frames = 0;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    while (LoopFrame(engine)) {
        if (maxFrames > 0 && ++frames >= maxFrames) break;
        // Frame limiter: sleep away what is left of this frame (a minimised window idles at 10 fps).
        const int fps = minimized_ ? 10 : (engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60);
        const double frameTime = 1.0 / fps;
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / static_cast<double>(freq);
        // A counted run (--frames) steps every frame as it always did.
        const double idle = maxFrames > 0 ? 0 : IdleSeconds(engine);
        if (idle > frameTime) {
            WaitForEvent(idle - spent);
            slept_ = true;
        } else if (spent < frameTime) {
            SDL_Delay(static_cast<Uint32>((frameTime - spent) * 1000.0));
        }
    }
    EndLoop(engine);
    return 0;
}

Result<RgbaPixels> SdlPlatform::RunFrames(Engine& engine, int frames, float dt) {
    Attach(engine);
    rendering_ = true;
    redrawEveryFrame_ = true;  // a capture draws each frame as the window would, whatever changed
    Result<RgbaPixels> last = Result<RgbaPixels>::Fail("no frame was drawn");
    const int n = std::max(frames, 1);
    for (int i = 0; i < n && !engine.quitRequested(); ++i) {
        PollEvents(engine);
        minimized_ = unfocused_ = false;  // a capture run draws every frame whatever the window does
        SetPaused(engine, false);
        Audio::backend().Pump();
        engine.Step(dt);
        if (i == n - 1 || engine.quitRequested()) last = renderer_->ReadPixels();
        Present();
    }
    // The end of a capture run is a quit like a window close: the same hooks write what they keep.
    engine.SendApplicationQuit();
    QuitDone();
    Detach(engine);
    redrawEveryFrame_ = false;
    return last;
}

}  // namespace lg
