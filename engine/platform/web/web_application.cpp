#include "engine/platform/web/web_application.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/url_rule.h"

namespace lg {
namespace {

// Strings from the page: page.js keeps what it read in Module.lumigridPage.
EM_JS(char*, lg_page_server_url, (), {
    var page = Module['lumigridPage'];
    return stringToNewUTF8(page && page.serverUrl ? page.serverUrl : location.origin);
});

EM_JS(char*, lg_page_parameter, (const char* name), {
    var page = Module['lumigridPage'];
    var key = UTF8ToString(name);
    if (!page || !page.parameters || !Object.prototype.hasOwnProperty.call(page.parameters, key)) return 0;
    return stringToNewUTF8(String(page.parameters[key]));
});

EM_JS(void, lg_safe_area_insets, (double* out), {
    var page = Module['lumigridPage'];
    var v = page && page.safeAreaInsets ? page.safeAreaInsets() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = v[i] || 0;
});

EM_JS(int, lg_fullscreen_state, (), {
    var page = Module['lumigridPage'];
    return page && page.fullscreenState ? page.fullscreenState() : 0;
});

EM_JS(void, lg_set_fullscreen, (int on), {
    var page = Module['lumigridPage'];
    if (page && page.setFullscreen) page.setFullscreen(!!on);
});

// A content package's loader (made by emscripten's file packager) adds its files to the running
// game's file system; the page maps its name to this build's hashed file. Asked once per name.
EM_JS(int, lg_fetch_content_package, (const char* name), {
    var file = UTF8ToString(name) + '.js';
    // Only a package of this build: the page knows each by its hashed name.
    if (!Module['locateFile'] || Module['locateFile'](file, '') === file) return 0;
    Module['lumigridPackages'] = Module['lumigridPackages'] || {};
    if (Module['lumigridPackages'][file]) return 1;
    Module['lumigridPackages'][file] = true;
    var script = document.createElement('script');
    script.src = Module['locateFile'] ? Module['locateFile'](file, '') : file;
    script.async = true;
    document.body.appendChild(script);
    return 1;
});

std::string Take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

}  // namespace

bool WebApplication::OpenURL(const std::string& url) {
    if (!UrlRule::IsWebAddress(url)) {
        Log::Warning("Application", "Refused to open a non-web address: " + url);
        return false;
    }
    const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; }, url.c_str());
    // With noopener the browser hands back no window even when it opened one.
    (void)opened;
    return true;
}

Rect WebApplication::safeArea() const {
    const Vec2 s = screenSize();
    double css[4] = {0, 0, 0, 0};  // top, right, bottom, left
    lg_safe_area_insets(css);
    const float k = PixelRatio();
    const float top = static_cast<float>(css[0]) * k, right = static_cast<float>(css[1]) * k;
    const float bottom = static_cast<float>(css[2]) * k, left = static_cast<float>(css[3]) * k;
    // y from the bottom, as the safe area is measured.
    return Rect(left, bottom, std::max(0.0f, s.x - left - right), std::max(0.0f, s.y - top - bottom));
}

bool WebApplication::CanToggleFullscreen() const { return lg_fullscreen_state() != 0; }
bool WebApplication::IsFullscreen() const { return lg_fullscreen_state() == 2; }
void WebApplication::SetFullscreen(bool on) { lg_set_fullscreen(on ? 1 : 0); }

std::string WebApplication::PageServerUrl() { return Take(lg_page_server_url()); }

std::optional<std::string> WebApplication::PageParameter(const std::string& name) {
    char* text = lg_page_parameter(name.c_str());
    if (!text) return std::nullopt;
    return Take(text);
}

Vec2 WebApplication::CanvasCssSize() {
    double w = 0, h = 0;
    // A failed query or a side under one pixel gives no usable layout size, so both sides are then
    // taken from the browser window.
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1) {
        w = EM_ASM_DOUBLE({ return window.innerWidth; });
        h = EM_ASM_DOUBLE({ return window.innerHeight; });
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool WebApplication::FetchContentPackage(const std::string& name) { return lg_fetch_content_package(name.c_str()) != 0; }

bool WebApplication::SetClipboardText(const std::string& text) {
    clipboard_ = text;
    // Allowed only in answer to a click or key, which is when the game copies.
    const int started = EM_ASM_INT({
        if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
        navigator.clipboard.writeText(UTF8ToString($0)).catch(function(e) { console.warn('clipboard: ' + e); });
        return 1;
    }, text.c_str());
    return started != 0;
}

float WebApplication::PixelRatio() {
    // Capped by the page's own emscripten_get_device_pixel_ratio (web_library.js), which SDL
    // sizes the canvas by.
    return static_cast<float>(emscripten_get_device_pixel_ratio());
}

}  // namespace lg
