#include "engine/platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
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
};

LoopState& Loop() {
    static LoopState state;
    return state;
}

void OneFrame(void*) {
    LoopState& s = Loop();
    if (s.ended) return;
    if (s.platform->LoopFrame(*s.engine)) return;
    s.ended = true;
    emscripten_cancel_main_loop();
    s.platform->EndLoop(*s.engine);
    if (s.onEnd) s.onEnd();
    EM_ASM({ if (Module['onGameEnded']) Module['onGameEnded'](); });
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    LoopState& s = Loop();
    if (!s.ended) s.platform->SetHidden(*s.engine, e->hidden != 0);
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

void CollectObjects(const GameObject& g, std::string_view pattern, float screenHeight, nlohmann::json& out) {
    if (!g.activeInHierarchy()) return;
    if (NameMatches(g.name(), pattern)) {
        const Rect r = RectTransformUtility::ScreenRect(g.rect());
        const Text* text = g.GetComponentInChildren<Text>();
        // Page coordinates: CSS pixels from the canvas's top-left corner.
        out.push_back({{"name", g.name()},
                       {"x", r.x},
                       {"y", screenHeight - (r.y + r.height)},
                       {"w", r.width},
                       {"h", r.height},
                       {"text", text ? text->text() : std::string()}});
    }
    for (const auto& c : g.children()) CollectObjects(*c, pattern, screenHeight, out);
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
        for (Scene* s : e->scenes().LoadedScenes())
            for (const auto& root : s->roots()) CollectObjects(*root, pattern ? pattern : "", height, out);
    }
    reply = out.dump();
    return reply.c_str();
}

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

void WebPage::RunMainLoop(SdlPlatform& platform, Engine& engine, std::function<void()> onEnd) {
    LoopState& s = Loop();
    s.platform = &platform;
    s.engine = &engine;
    s.onEnd = std::move(onEnd);
    s.ended = false;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
    platform.BeginLoop(engine);
    // 0 fps: the browser's animation frames; no simulated infinite loop, main() returns normally.
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 0);
}

}  // namespace lg
