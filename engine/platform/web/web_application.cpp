#include "engine/platform/web/web_application.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/log.h"
#include "engine/platform/url_rule.h"

namespace lg {

bool WebApplication::OpenURL(const std::string& url) {
    if (!UrlRule::IsWebAddress(url)) {
        Log::Warning("[Application] Refused to open a non-web address: " + url);
        return false;
    }
    const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; }, url.c_str());
    // With noopener the browser hands back no window even when it opened one.
    (void)opened;
    return true;
}

std::string WebApplication::PageOrigin() {
    const char* text = emscripten_run_script_string("location.origin");
    return text ? text : "";
}

}  // namespace lg

namespace lg {

Vec2 WebApplication::CanvasCssSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1) {
        w = EM_ASM_DOUBLE({ return window.innerWidth; });
        h = EM_ASM_DOUBLE({ return window.innerHeight; });
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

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

}  // namespace lg
