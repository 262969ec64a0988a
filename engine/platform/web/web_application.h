#pragma once
// Application services in a browser page: addresses open in a new tab, the game's server is the
// page's own origin with its path prefix (reachability: web_system.cpp), the safe area comes from
// the page's env(safe-area-inset-*), and fullscreen is the browser's.
//
// The page hands the game nothing from its address but the known page parameters that page.js
// reads and validates (PageParameter); options never come from the address.
#include <optional>
#include <string>

#include "engine/platform/sdl/sdl_application.h"

namespace lg {

class WebApplication : public SdlApplication {
public:
    using SdlApplication::SdlApplication;

    /// Opens http and https addresses in a new tab (without handing it this page); refuses
    /// anything else.
    bool OpenURL(const std::string& url) override;
    /// A page cannot send itself to the background.
    void MoveToBackground() override {}
    /// The window less the page's safe-area insets (a phone's notch and home bar), in pixels.
    Rect safeArea() const override;
    bool CanToggleFullscreen() const override;
    bool IsFullscreen() const override;
    void SetFullscreen(bool on) override;
    /// navigator.clipboard (kept in memory too: the page reads it back only through a paste).
    bool SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override { return clipboard_; }
    /// Adds the package's loader script (NAME.js, under the page's hashed name) to the page.
    bool FetchContentPackage(const std::string& name) override;

    /// The game server's address: the page's origin and the folder it was served from
    /// ("https://example.com/game" for https://example.com/game/ or /game/index.html).
    static std::string PageServerUrl();
    /// A known page parameter as page.js validated it, or nothing when the address has none (or
    /// an invalid one).
    static std::optional<std::string> PageParameter(const std::string& name);
    /// The size the page lays the game's canvas out at, in CSS pixels (the window starts at it and
    /// follows it when the page resizes).
    static Vec2 CanvasCssSize();
    /// Canvas pixels per CSS pixel: the display's density, capped at kMaxPixelRatio.
    static float PixelRatio();
    static constexpr float kMaxPixelRatio = 3.0f;
};

}  // namespace lg
