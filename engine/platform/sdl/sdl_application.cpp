#include "engine/platform/sdl/sdl_application.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/system/network_probe.h"
#include "engine/platform/system/url_opener.h"
#include "engine/platform/url_rule.h"

namespace lg {

SdlApplication::SdlApplication(SDL_Window* window, Vec2 offscreenSize) : window_(window), offscreenSize_(offscreenSize) {}

bool SdlApplication::OpenURL(const std::string& url) {
    if (!UrlRule::IsWebAddress(url)) {
        Log::Warning("[Application] Refused to open a non-web address: " + url);
        return false;
    }
    opened_.push_back(url);
    if (!launchBrowser_) return true;
    if (auto st = UrlOpener::Open(url); !st.ok()) {
        Log::Warning("[Application] " + st.error());
        return false;
    }
    return true;
}

void SdlApplication::SetKeepAwake(bool keepAwake) {
    if (keepAwake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

Vec2 SdlApplication::screenSize() const {
    if (!window_) return offscreenSize_;
    // In pixels, as the canvases lay out (a high-density window has more pixels than points).
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Rect SdlApplication::safeArea() const {
    const Vec2 s = screenSize();
    return Rect(0, 0, s.x, s.y);
}

NetworkReachability SdlApplication::internetReachability() const {
    return NetworkProbe::Check(UrlOpener::HostOf(serverUrl_));
}

bool SdlApplication::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlApplication::SetFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlApplication::MoveToBackground() {
    if (window_) SDL_MinimizeWindow(window_);
}

}  // namespace lg
