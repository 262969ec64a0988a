/*
 * Answers the game's questions about window, browser, clipboard and language through SDL and child
 * processes. OpenURL records each web address it accepts and, unless launching is switched off,
 * starts an opener whose exit status waits in pending_. Poll, which has to be called repeatedly,
 * collects the finished ones, reports the failures and asks for another frame while an opener
 * still runs. The size methods work in pixels and fall back to the fixed offscreen size when there
 * is no window.
 */
#include "engine/platform/sdl/sdl_application.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/system/network_probe.h"
#include "engine/platform/system/url_opener.h"
#include "engine/platform/url_rule.h"

namespace lg {

SdlApplication::SdlApplication(SDL_Window* window, Vec2 offscreenSize) : window_(window), offscreenSize_(offscreenSize) {}

bool SdlApplication::OpenURL(const std::string& url) {
    if (!UrlRule::IsWebAddress(url)) {
        Log::Warning("Application", "Refused to open a non-web address: " + url);
        return false;
    }
    // Recorded before the launch, so openedUrls() also lists addresses whose opener then fails or
    // is never started.
    opened_.push_back(url);
    if (!launchBrowser_) return true;
    // The desktop's own opener (xdg-open) starts the player's browser; whether it managed is only
    // known when it ends, so it is watched.
    auto status = UrlOpener::OpenWatched(url, openerCommand_);
    // An opener that did not start has no exit status for Poll to find, so the failure is reported
    // here at once.
    if (!status.ok()) {
        Log::Warning("Application", "No browser opened " + url + ": " + status.error());
        Application::ReportLinkNotOpened(url);
        return false;
    }
    pending_.push_back({url, *status});
    return true;
}

void SdlApplication::Poll() {
    // Reported after the walk: a handler may open another link.
    std::vector<std::string> failed;
    // Only a running opener advances the iterator here; erase hands back the next entry, so each
    // finished opener is dropped and reported at most once.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const int code = it->status->load();
        if (code == ProcessLauncher::kRunning) {
            ++it;
            continue;
        }
        if (code != 0) {
            Log::Warning("Application", "No browser opened " + it->url + ": the opener ended with status " +
                         std::to_string(code));
            failed.push_back(it->url);
        }
        it = pending_.erase(it);
    }
    for (const std::string& url : failed) Application::ReportLinkNotOpened(url);
    // An opener still running is looked at again soon, even while the screen rests.
    if (!pending_.empty())
        if (Engine* engine = Engine::CurrentOrNull()) engine->RequestFrameIn(0.25);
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

float SdlApplication::pixelsPerPoint() const {
    if (!window_) return 1;
    // A high-density window (the page on a phone) has more pixels than points.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Vec2 pixels = screenSize();
    // Guards the division below. A window 400 points wide with 800 pixels gives 2.
    if (w <= 0 || pixels.x <= 0) return 1;
    return pixels.x / static_cast<float>(w);
}

Rect SdlApplication::safeArea() const {
    const Vec2 s = screenSize();
    return Rect(0, 0, s.x, s.y);
}

NetworkReachability SdlApplication::internetReachability() const {
    return NetworkProbe::Check(UrlOpener::HostOf(serverUrl_));
}

bool SdlApplication::SetClipboardText(const std::string& text) {
    // Kept even when SDL refuses the text, because ClipboardText returns this copy when SDL
    // reports no clipboard text.
    clipboard_ = text;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("Application", std::string("The clipboard is not available: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::vector<std::string> SdlApplication::PreferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the list with an entry whose language is null, and the country may be null: "en"
    // with "US" becomes "en-US", without a country it stays "en". The whole list is one
    // allocation, freed by one call.
    for (const SDL_Locale* l = locales; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : std::string()));
    SDL_free(locales);
    return out;
}

std::string SdlApplication::ClipboardText() const {
    if (!SDL_HasClipboardText()) return clipboard_;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool SdlApplication::IsFullscreen() const {
    // The flag covers two bits, one shared with SDL's plain fullscreen mode, so testing for
    // non-zero accepts either mode.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlApplication::SetFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlApplication::MoveToBackground() {
    if (window_) SDL_MinimizeWindow(window_);
}

}  // namespace lg
