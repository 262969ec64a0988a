#pragma once
// Application services in a browser page: addresses open in a new tab, and the game's server is
// the origin that served the page (reachability: web_system.cpp).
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
    /// navigator.clipboard (kept in memory too: the page reads it back only through a paste).
    bool SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override { return clipboard_; }

    /// "http://host:port" of the page, the address of the game server.
    static std::string PageOrigin();
    /// The size the page lays the game's canvas out at, in CSS pixels (the window starts at it and
    /// follows it when the page resizes).
    static Vec2 CanvasCssSize();
};

}  // namespace lg
