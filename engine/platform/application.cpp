/*
 * Answers the game's platform calls from an AppState fetched from the current Platform, and hands
 * what depends on the host to a backend. The device id and secret are files inside the data
 * folder: each is read on first request, cached, and dropped from the cache when the folder
 * changes. Input that may come from outside, such as addresses and package names, is checked here
 * before it reaches the backend. The back key and the network signal are flags that the host sets
 * and the game reads.
 */
#include "engine/platform/application.h"
#include "engine/core/platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/platform/preferences.h"
#include "engine/platform/url_rule.h"

namespace lg {
namespace {

struct AppState {
    std::unique_ptr<ApplicationBackend> backend;
    std::string dataPath;
    std::string restrictedPath;  // the data folder whose permissions were tightened
    std::string deviceId;
    std::string deviceSecret;
    // Tells a secret that does not exist from one not looked up yet, since deviceSecret is empty
    // in both cases.
    bool deviceSecretRead = false;
    std::function<bool(std::string_view)> deviceIdCheck;
    bool keepAwake = false;
    bool backKey = false;
    int targetFrameRate = -1;
};

AppState& State() {
    return Platform::Current().Get<AppState>();
}

bool DefaultDeviceIdCheck(std::string_view id) {
    if (id.size() < 10 || id.size() > 128) return false;
    // A space (0x20) is refused as well. Bytes from 0x80 up fail on either kind of char: they are
    // negative where it is signed and above 0x7E where it is not.
    for (char c : id)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/lumigrid; with
// neither variable the folder is relative to the working directory.
std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/lumigrid";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/lumigrid";
    return "./lumigrid-data";
}

/// Bytes from the system's CSPRNG (getentropy: getrandom on Linux, the browser's crypto in the
/// page), at most 256 at a time.
bool FillSecureRandom(unsigned char* out, std::size_t size) {
    while (size > 0) {
        // getentropy refuses requests above 256 bytes, so 600 would go as 256, 256 and 88. When a
        // later chunk fails, out is already partly filled and must not be used.
        const std::size_t chunk = size < 256 ? size : 256;
        if (getentropy(out, chunk) != 0) return false;
        out += chunk;
        size -= chunk;
    }
    return true;
}

std::string SecretFile() { return Application::persistentDataPath() + "/device_secret"; }

}  // namespace

void Application::SetBackend(std::unique_ptr<ApplicationBackend> backend) { State().backend = std::move(backend); }

// The reference holds until SetBackend replaces the backend, which destroys the old one.
ApplicationBackend& Application::backend() {
    AppState& s = State();
    if (!s.backend) s.backend = std::make_unique<HeadlessApplication>();
    return *s.backend;
}

const std::string& Application::persistentDataPath() {
    AppState& s = State();
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    // The folder holds the player's device id (their only login), progress and settings: the
    // owner's alone, including what an older version left readable.
    if (s.restrictedPath != s.dataPath) {
        // Remembered only on success, so a failed attempt is repeated at the next call.
        if (RestrictToOwner(s.dataPath)) s.restrictedPath = s.dataPath;
    } else {
        MakeDirectories(s.dataPath);
    }
    return s.dataPath;
}

// The id and secret belong to the old folder, so both are forgotten and read again from the new
// one. restrictedPath can stay: it no longer matches a different dataPath, which makes the next
// persistentDataPath() tighten the new folder. An empty path brings the default back.
void Application::SetPersistentDataPath(std::string path) {
    State().dataPath = std::move(path);
    State().deviceId.clear();
    State().deviceSecret.clear();
    State().deviceSecretRead = false;
}

// Set this before the first deviceUniqueIdentifier() call: the check runs only on an id read from
// the file, not on a cached one. An empty function restores the default rule.
void Application::SetDeviceIdCheck(std::function<bool(std::string_view)> usable) {
    State().deviceIdCheck = std::move(usable);
}

// Tries the cached id, then the file, then makes a new one. A missing file leaves problem empty
// and goes straight to a new id; a refused or unreadable one has to be moved aside first.
std::string Application::deviceUniqueIdentifier() {
    AppState& s = State();
    if (!s.deviceId.empty()) return s.deviceId;
    const std::string file = persistentDataPath() + "/device_id";
    ReadFailure why = ReadFailure::None;
    auto r = ReadTextFile(file, kMaxDeviceIdFileBytes, &why);
    std::string problem;
    if (r.ok()) {
        std::string_view id = *r;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ' || id.back() == '\t'))
            id.remove_suffix(1);
        const auto& usable = s.deviceIdCheck ? s.deviceIdCheck : DefaultDeviceIdCheck;
        if (usable(id)) return s.deviceId = std::string(id);
        problem = "it is not an id the server accepts";
    } else if (why != ReadFailure::Missing) {
        problem = r.error();
    }
    // The server may hold the player's record under the old id, so it is never overwritten: it is
    // kept aside for the player (or support) to restore, and a new id is made only then.
    bool mayWrite = true;
    if (!problem.empty()) {
        if (auto moved = KeepCorruptFileAside(file); moved.ok()) {
            Log::Warning("Application", "The device id cannot be used (" + problem + "); kept it as " + *moved +
                         " and made a new one");
        } else {
            Log::Error("Application", "The device id cannot be used (" + problem + ") nor moved aside (" +
                       moved.error() + "); using a new one for this run only");
            // The old file is still in place and writing would replace it, so the new id lives in
            // memory alone.
            mayWrite = false;
        }
    }
    // A guessable id would let anyone act as this player; the system's CSPRNG makes it.
    unsigned char bytes[16];
    // Nothing is cached on this path, so the caller gets an empty id and the next call tries
    // again.
    if (!FillSecureRandom(bytes, sizeof bytes)) {
        Log::Error("Application", "The system gave no randomness for the device id");
        return {};
    }
    static const char* kHex = "0123456789abcdef";
    std::string id;
    // High half first: 0x4f becomes "4f". The 16 bytes give 32 digits, within the 10 to 128 of the
    // default check.
    for (const unsigned char b : bytes) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 15]);
    }
    // A failed write is logged but does not stop the run: the id is still cached and returned.
    if (mayWrite)
        if (auto st = WriteFileAtomic(file, id + "\n", 0600); !st.ok()) Log::Error("Application", st.error());
    return s.deviceId = id;
}

std::string Application::deviceSecret() {
    AppState& s = State();
    if (s.deviceSecretRead) return s.deviceSecret;
    // Set before the read, so a missing or unreadable file is tried once and then answered as
    // empty until SetDeviceSecret or a change of folder.
    s.deviceSecretRead = true;
    // A secret is 64 hex digits; anything far larger is not one.
    if (auto r = ReadTextFile(SecretFile(), 1024); r.ok()) {
        std::string secret = *r;
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
        s.deviceSecret = secret;
    }
    return s.deviceSecret;
}

bool Application::SetDeviceSecret(const std::string& secret) {
    AppState& s = State();
    // The file comes first: if it cannot be written, the cache is left alone and deviceSecret()
    // does not report a secret that would be gone after a restart. The newline added here is
    // trimmed again on reading.
    if (auto st = WriteFileAtomic(SecretFile(), secret + "\n", 0600); !st.ok()) {
        Log::Error("Application", st.error());
        return false;
    }
    s.deviceSecret = secret;
    s.deviceSecretRead = true;
    return true;
}

void Application::Quit() {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestQuit();
}

namespace {
struct LinkState {
    Application::LinkNotOpened handler;
};

Application::LinkNotOpened& LinkHandler() { return Platform::Current().Get<LinkState>().handler; }
}  // namespace

void Application::SetLinkNotOpenedHandler(LinkNotOpened handler) { LinkHandler() = std::move(handler); }

void Application::ReportLinkNotOpened(const std::string& url) {
    // Without a handler the report is dropped; calling an empty std::function would throw.
    if (LinkHandler()) LinkHandler()(url);
}

void Application::Poll() { backend().Poll(); }

bool Application::OpenURL(const std::string& url) {
    // Addresses often come from server replies: whatever the backend, only web pages open.
    if (!UrlRule::IsWebAddress(url)) {
        Log::Warning("Application", "Refused to open a non-web address: " + url);
        return false;
    }
    return backend().OpenURL(url);
}

void Application::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
    // With no engine running, only the stored value changes.
    if (Engine* e = Engine::CurrentOrNull()) e->SetTargetFrameRate(fps);
}

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::SetKeepAwake(bool keepAwake) {
    State().keepAwake = keepAwake;
    backend().SetKeepAwake(keepAwake);
}

bool Application::keepAwake() { return State().keepAwake; }
Vec2 Application::screenSize() { return backend().screenSize(); }
Rect Application::safeArea() { return backend().safeArea(); }
float Application::pixelsPerPoint() {
    const float p = backend().pixelsPerPoint();
    // A backend that reports zero, a negative number or NaN counts as 1, so callers can divide by
    // the result.
    return p > 0 ? p : 1.0f;
}
NetworkReachability Application::internetReachability() { return backend().internetReachability(); }
namespace {
// One flag for the whole process, unlike the state above, which hangs on the current Platform.
bool g_networkReturned = false;
}  // namespace

void Application::SignalNetworkReturned() { g_networkReturned = true; }

// The first caller gets the signal and later ones see false until the next. Several signals before
// a Take count as one.
bool Application::TakeNetworkReturned() {
    const bool returned = g_networkReturned;
    g_networkReturned = false;
    return returned;
}

bool Application::CanToggleFullscreen() { return backend().CanToggleFullscreen(); }
bool Application::IsFullscreen() { return backend().IsFullscreen(); }
void Application::SetFullscreen(bool on) { backend().SetFullscreen(on); }
RuntimePlatform Application::platform() { return RuntimePlatform::Linux; }
void Application::MoveToBackground() { backend().MoveToBackground(); }
bool Application::SetClipboardText(const std::string& text) { return backend().SetClipboardText(text); }
std::string Application::ClipboardText() { return backend().ClipboardText(); }
std::vector<std::string> Application::PreferredLocales() { return backend().PreferredLocales(); }
bool Application::FetchContentPackage(const std::string& name) {
    // It becomes part of an address: nothing but a plain name goes out.
    if (name.empty() || name.size() > 32) return false;
    // "de-at" passes, while "de_AT" stops at the underscore. Dots, slashes and percent signs fail
    // too, so a name cannot alter the rest of the address.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
    return backend().FetchContentPackage(name);
}
// Reading does not clear the flag, so several readers in one frame see the same press; it lasts
// until the platform sets it again.
bool Application::backKeyDown() { return State().backKey; }
void Application::SetBackKeyDown(bool down) { State().backKey = down; }

}  // namespace lg
