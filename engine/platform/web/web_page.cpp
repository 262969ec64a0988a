#include "engine/platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <SDL.h>

#include <cmath>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"

namespace lg {
namespace {

struct LoopState {
    SdlPlatform* platform = nullptr;
    Engine* engine = nullptr;
    std::function<void()> onEnd;
    bool ended = false;
    // The browser's frames are paused while nothing is due; a timer or an event resumes them.
    bool sleeping = false;
    long timer = 0;
};

LoopState& Loop() {
    static LoopState state;
    return state;
}

// How long the last frames took inside the game (input, step, draw), for lumigrid_frame_stats.
struct FrameTimes {
    static constexpr int kKept = 600;
    double ms[kKept] = {};
    int count = 0;
    long long total = 0;
};

FrameTimes& Times() {
    static FrameTimes times;
    return times;
}

void Wake(void* = nullptr) {
    LoopState& s = Loop();
    if (!s.sleeping || s.ended) return;
    s.sleeping = false;
    if (s.timer) emscripten_clear_timeout(s.timer);
    s.timer = 0;
    emscripten_resume_main_loop();
}

// Input, a resize or any other event SDL queues resumes the frames at once.
int OnQueuedEvent(void*, SDL_Event*) {
    Wake();
    return 1;
}

// Nothing is due for longer than a couple of display frames: no frames until then or until input.
void SleepIfStill() {
    LoopState& s = Loop();
    const double idle = s.platform->IdleSeconds(*s.engine);
    if (!(idle > 1.0 / 30)) return;
    s.sleeping = true;
    s.platform->NoteSlept();
    emscripten_pause_main_loop();
    if (std::isfinite(idle)) s.timer = emscripten_set_timeout(Wake, idle * 1000.0, nullptr);
}

void OneFrame(void*) {
    LoopState& s = Loop();
    if (s.ended) return;
    const double start = emscripten_get_now();
    const bool goOn = s.platform->LoopFrame(*s.engine);
    FrameTimes& t = Times();
    t.ms[t.total % FrameTimes::kKept] = emscripten_get_now() - start;
    ++t.total;
    if (t.count < FrameTimes::kKept) ++t.count;
    if (goOn) {
        SleepIfStill();
        return;
    }
    s.ended = true;
    emscripten_cancel_main_loop();
    s.platform->EndLoop(*s.engine);
    if (s.onEnd) s.onEnd();
    EM_ASM({ if (Module['onGameEnded']) Module['onGameEnded'](); });
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    LoopState& s = Loop();
    if (!s.ended) s.platform->SetHidden(*s.engine, e->hidden != 0);
    Wake();
    return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void*) {
    LoopState& s = Loop();
    // The tab is closing or reloading: the pause hooks save now, while the page still runs.
    if (!s.ended) s.platform->SetHidden(*s.engine, true);
    return nullptr;  // no "leave this page?" question
}

bool UnderDataFolder(const std::string& path) {
    const std::string& root = WebPage::DataFolder();
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

bool NameMatches(const std::string& name, std::string_view pattern) {
    if (!pattern.empty() && pattern.back() == '*') {
        pattern.remove_suffix(1);
        return name.compare(0, pattern.size(), pattern) == 0;
    }
    return name == pattern;
}

void CollectObjects(const GameObject& g, std::string_view pattern, float screenHeight, Vec2 ratio, nlohmann::json& out) {
    if (!g.activeInHierarchy()) return;
    if (NameMatches(g.name(), pattern)) {
        const Rect r = RectTransformUtility::ScreenRect(g.rect());
        const Text* text = g.GetComponentInChildren<Text>();
        // Page coordinates: CSS pixels from the canvas's top-left corner (the canvas has ratio
        // pixels per CSS pixel).
        out.push_back({{"name", g.name()},
                       {"x", r.x / ratio.x},
                       {"y", (screenHeight - (r.y + r.height)) / ratio.y},
                       {"w", r.width / ratio.x},
                       {"h", r.height / ratio.y},
                       {"text", text ? text->text() : std::string()}});
    }
    for (const auto& c : g.children()) CollectObjects(*c, pattern, screenHeight, ratio, out);
}

SdlInput* PageInput() {
    LoopState& s = Loop();
    return s.platform && !s.ended ? &s.platform->input() : nullptr;
}

}  // namespace

// The page's test and tooling hook: every active object whose name matches (a trailing "*"
// matches a prefix), in hierarchy order, as a JSON array of {name, x, y, w, h, text} in page
// pixels, so a browser test taps what is really on screen with real pointer events.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumigrid_objects(const char* pattern) {
    static std::string reply;
    nlohmann::json out = nlohmann::json::array();
    if (Engine* e = Engine::CurrentOrNull()) {
        const float height = Canvas::screenSize().y;
        const Vec2 ratio = Loop().platform ? Loop().platform->pixelRatio() : Vec2(1, 1);
        for (Scene* s : e->scenes().LoadedScenes())
            for (const auto& root : s->roots()) CollectObjects(*root, pattern ? pattern : "", height, ratio, out);
    }
    reply = out.dump();
    return reply.c_str();
}

// Time spent in the game per frame over the last frames (at most 600): {frames, meanMs, p95Ms,
// maxMs}; "reset" starts the count again. For the page benchmark.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumigrid_frame_stats(int reset) {
    static std::string reply;
    FrameTimes& t = Times();
    std::vector<double> v(t.ms, t.ms + t.count);
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    nlohmann::json out = {{"frames", v.size()},
                          {"total", t.total},  // frames run since the start (none while asleep)
                          {"meanMs", v.empty() ? 0.0 : sum / static_cast<double>(v.size())},
                          {"p95Ms", v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * 95 / 100)]},
                          {"maxMs", v.empty() ? 0.0 : v.back()}};
    if (reset) t = FrameTimes{};
    reply = out.dump();
    return reply.c_str();
}

// The page's hidden text box (page.js): its whole value after each input event, composed and
// accented letters included, and the keys that end an edit.
extern "C" EMSCRIPTEN_KEEPALIVE void lumigrid_text_replace(const char* text) {
    if (SdlInput* in = PageInput()) in->QueueReplaceText(text ? text : "");
}

extern "C" EMSCRIPTEN_KEEPALIVE void lumigrid_text_key(int key) {
    SdlInput* in = PageInput();
    if (!in) return;
    if (key == 0) in->QueueEditKey(EditKey::Enter);
    else in->QueueBackKey();
}

// A wheel with Ctrl from page.js, which takes it before SDL (which would drop the Ctrl of a
// trackpad's pinch: browsers report one as a Ctrl wheel with no key pressed). CSS pixels from the
// canvas's top-left corner; steps y up.
extern "C" EMSCRIPTEN_KEEPALIVE void lumigrid_ctrl_wheel(double x, double y, double steps) {
    SdlInput* in = PageInput();
    if (!in) return;
    const Vec2 ratio = Loop().platform->pixelRatio();
    in->QueueScroll({static_cast<float>(x) * ratio.x, static_cast<float>(y) * ratio.y}, {0, static_cast<float>(steps)}, true);
}

// The browser says the network is back: held reports go to the server now.
extern "C" EMSCRIPTEN_KEEPALIVE void lumigrid_network_returned() { Application::SignalNetworkReturned(); }

const std::string& WebPage::DataFolder() {
    static const std::string folder = "/data";
    return folder;
}

void WebPage::PersistWrites() {
    SetFileWrittenHook([](const std::string& path) {
        if (UnderDataFolder(path)) FlushStorage();
    });
}

void WebPage::FlushStorage() { EM_ASM({ lumigridFlushData(); }); }

void WebPage::ShowTextBox(bool on, const std::string& text) {
    EM_ASM({
        var page = Module['lumigridPage'];
        if (page && page.textBox) page.textBox(!!$0, UTF8ToString($1));
    }, on ? 1 : 0, text.c_str());
}

void WebPage::RunMainLoop(SdlPlatform& platform, Engine& engine, std::function<void()> onEnd) {
    LoopState& s = Loop();
    s.platform = &platform;
    s.engine = &engine;
    s.onEnd = std::move(onEnd);
    s.ended = false;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
    platform.BeginLoop(engine);
    SDL_AddEventWatch(OnQueuedEvent, nullptr);
    // 0 fps: the browser's animation frames; no simulated infinite loop, main() returns normally.
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 0);
}

}  // namespace lg
