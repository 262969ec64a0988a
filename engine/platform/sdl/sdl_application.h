#pragma once
// Application services on a desktop with SDL: the window's size and safe area (the whole window),
// the browser for web addresses, network reachability, keep-awake via the screen saver, minimise.
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/system/process_launcher.h"

struct SDL_Window;

namespace lg {

class SdlApplication : public ApplicationBackend {
public:
    /// window may be null (offscreen runs); size is then the offscreen surface's.
    SdlApplication(SDL_Window* window, Vec2 offscreenSize);

    /// Opens http and https addresses in the browser (xdg-open, no shell); refuses anything else.
    bool OpenURL(const std::string& url) override;
    void SetKeepAwake(bool keepAwake) override;
    Vec2 screenSize() const override;
    Rect safeArea() const override;
    float pixelsPerPoint() const override;
    NetworkReachability internetReachability() const override;
    void MoveToBackground() override;
    bool CanToggleFullscreen() const override { return window_ != nullptr; }
    bool IsFullscreen() const override;
    void SetFullscreen(bool on) override;
    /// Reports openers that ended without opening their page.
    void Poll() override;
    bool SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    /// SDL_GetPreferredLocales: the desktop's language settings, the browser's navigator.languages.
    std::vector<std::string> PreferredLocales() const override;

    /// The game server's address; a loopback server is always reachable.
    void SetServerUrl(std::string url) { serverUrl_ = std::move(url); }
    /// When false, OpenURL only records the address (screenshots and tests open no browser).
    void SetLaunchBrowser(bool launch) { launchBrowser_ = launch; }
    const std::vector<std::string>& openedUrls() const { return opened_; }
    /// Runs this command (the address added last) instead of the desktop's opener (tests).
    void SetOpenerCommand(std::vector<std::string> command) { openerCommand_ = std::move(command); }
    /// Openers still running.
    std::size_t pendingOpeners() const { return pending_.size(); }

private:
    struct Pending {
        std::string url;
        ProcessLauncher::ExitStatus status;
    };
    std::vector<Pending> pending_;
    std::vector<std::string> openerCommand_;
    SDL_Window* window_;
    Vec2 offscreenSize_;
    std::string serverUrl_;
    bool launchBrowser_ = true;
    std::vector<std::string> opened_;
};

}  // namespace lg
