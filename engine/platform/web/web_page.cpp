#include "engine/platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/platform/sdl/sdl_platform.h"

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

}  // namespace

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
