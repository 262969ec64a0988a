#pragma once
// Application services the game asks the platform for: data folder, quit, open URL, frame rate,
// keep awake, back key, safe area, device id, network reachability. A backend provides them; the
// headless backend (the default) is what tests run with.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace lg {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
enum class RuntimePlatform { Linux = 0, Android = 1, IPhone = 2, Windows = 3, OSX = 4 };

/// What a platform backend implements.
class ApplicationBackend {
public:
    virtual ~ApplicationBackend() = default;
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void SetKeepAwake(bool keepAwake) = 0;
    virtual Vec2 screenSize() const = 0;
    virtual Rect safeArea() const = 0;
    /// Screen pixels per point (a CSS pixel in the page, a window point on the desktop): how
    /// large a finger is in pixels. Above 1 on a dense display.
    virtual float pixelsPerPoint() const { return 1; }
    virtual NetworkReachability internetReachability() const = 0;
    /// Sends the app to the background (Android's back-at-home); desktop backends minimise.
    virtual void MoveToBackground() {}
    /// True where the game may switch itself to fullscreen and back (a window, a browser that
    /// allows it); the settings popup shows its fullscreen button only then.
    virtual bool CanToggleFullscreen() const { return false; }
    virtual bool IsFullscreen() const { return false; }
    virtual void SetFullscreen(bool /*on*/) {}
    /// Once per frame, on the main thread: reports links whose opener has failed since.
    virtual void Poll() {}
    /// Puts text on the system clipboard; false when the platform has none. The default keeps it
    /// in memory, so that headless runs and tests can read it back.
    virtual bool SetClipboardText(const std::string& text) {
        clipboard_ = text;
        return true;
    }
    /// The clipboard's text, or empty.
    virtual std::string ClipboardText() const { return clipboard_; }
    /// The player's languages as the system orders them ("de-AT", "en_GB", "fr"); the first is
    /// the most preferred. Empty when the platform does not say.
    virtual std::vector<std::string> PreferredLocales() const { return {}; }
    /// Starts fetching a content package that is not installed with the game (the page fetches
    /// a language's package when the player chooses it); its files appear under the content
    /// folder when it has arrived. False where every package is installed already (desktop).
    virtual bool FetchContentPackage(const std::string& /*name*/) { return false; }

protected:
    std::string clipboard_;
};

/// Static facade over the active backend.
class Application {
public:
    /// The widest and tallest window the game makes or lets a window manager resize it to: a
    /// frame of this size already takes hundreds of megabytes of pictures.
    static constexpr int kMaxWindowSide = 8192;
    static void SetBackend(std::unique_ptr<ApplicationBackend> backend);
    static ApplicationBackend& backend();

    /// Folder for the save file, preferences and other data; created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// A random id made once per data folder and kept there: 128 bits from the system's CSPRNG.
    /// A stored id the usable-id check accepts is kept as it is; one it refuses (or a file that is
    /// too large or not a file) is moved aside like a damaged save, logged, and only then replaced
    /// by a new one.
    static std::string deviceUniqueIdentifier();
    /// The rule a stored id must meet to be kept (the game passes the server's); by default any
    /// id of 10 to 128 printable ASCII characters.
    static void SetDeviceIdCheck(std::function<bool(std::string_view)> usable);
    /// The most bytes of the device id file that are read: an id is short.
    static constexpr std::size_t kMaxDeviceIdFileBytes = 1024;
    /// The secret the game server handed out for this device, kept beside the id (owner-only);
    /// empty when there is none yet.
    static std::string deviceSecret();
    /// Keeps the device secret (written atomically, owner-only); false when it cannot be written.
    static bool SetDeviceSecret(const std::string& secret);

    /// Ends the main loop after the current frame (quit hooks run first).
    static void Quit();
    /// Opens a web page in the browser; any address but http(s) is refused (UrlRule) and logged.
    /// A page that could not be opened (no opener, or it failed, also later) is reported to the
    /// link-not-opened handler, so that the player can be told.
    static bool OpenURL(const std::string& url);
    using LinkNotOpened = std::function<void(const std::string& url)>;
    static void SetLinkNotOpenedHandler(LinkNotOpened handler);
    /// Called by backends on the main thread.
    static void ReportLinkNotOpened(const std::string& url);
    /// The backend's per-frame work (the platform's main loop calls it).
    static void Poll();
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    /// True keeps the screen from dimming.
    static void SetKeepAwake(bool keepAwake);
    static bool keepAwake();
    static Vec2 screenSize();
    static Rect safeArea();
    static float pixelsPerPoint();
    static NetworkReachability internetReachability();
    static RuntimePlatform platform();
    static void MoveToBackground();
    static bool CanToggleFullscreen();
    static bool IsFullscreen();
    static void SetFullscreen(bool on);

    /// The host saw the network come back (a browser's online event): whoever holds reports for
    /// the server tries it now rather than at its next retry. Take reads and clears the signal.
    static void SignalNetworkReturned();
    static bool TakeNetworkReturned();
    /// Copies text to the clipboard (the system's, or the page's through navigator.clipboard).
    static bool SetClipboardText(const std::string& text);
    static std::string ClipboardText();
    static std::vector<std::string> PreferredLocales();
    /// See ApplicationBackend::FetchContentPackage; a name is lower-case letters and '-' only.
    static bool FetchContentPackage(const std::string& name);

    /// The back key (Escape, Android back) went down this frame; the platform sets it each frame.
    static bool backKeyDown();
    static void SetBackKeyDown(bool down);
};

}  // namespace lg
