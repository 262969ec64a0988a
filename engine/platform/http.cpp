/*
 * Turns game requests into shared HttpTransfer objects, hands them to the current backend and
 * watches them until they finish. Get and PostForm go through Send, which supplies the configured
 * base URL, then SendTo, which checks the path; GetFrom joins at SendTo with its own base, and
 * GetAddress takes a whole URL under stricter host rules. A refused request comes back already
 * done with an error and never reaches the backend. Poll, run by an engine hook, drives the
 * backend, drops finished transfers and times out silent ones. Settings, backend and waiting list
 * share one HttpState.
 */
#include "engine/platform/http.h"
#include "engine/core/platform.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_http.h"


namespace lg {

namespace {

struct HttpState {
    std::unique_ptr<HttpBackend> backend = std::make_unique<HeadlessHttp>();
    std::string baseUrl;
    bool serverExpected = false;
    float timeout = Http::kDefaultTimeoutSeconds;
    // Transfers handed to the backend and not finished, with the frame time they were sent at.
    std::vector<std::pair<std::shared_ptr<HttpTransfer>, double>> waiting;
};

// Engine time, not wall-clock time. Without an engine both ends of a wait read 0, so no positive
// limit ever runs out.
double Now() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time() : 0.0;
}

// The state hangs off the current platform, so what a call sees depends on which platform is
// current at that moment.
HttpState& State() { return Platform::Current().Get<HttpState>(); }

// error() and text() return references, so an empty handle needs a string that outlives the call.
const std::string kEmpty;

bool HasControlOrSpace(std::string_view s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F) return true;
    return false;
}

std::shared_ptr<HttpTransfer> MakeTransfer(HttpTransfer::Method method, std::string_view path) {
    auto t = std::make_shared<HttpTransfer>();
    t->method = method;
    t->path = std::string(path);
    return t;
}

}  // namespace

// The first outcome wins. A backend may report a reply after Poll has timed the transfer out, and
// that late call must not change what a waiting routine has already read.
void HttpTransfer::Finish(int httpStatus, std::string replyText, std::string errorText) {
    if (done) return;
    status = httpStatus;
    text = std::move(replyText);
    error = std::move(errorText);
    done = true;
}

const std::string& HttpRequest::error() const { return transfer_ ? transfer_->error : kEmpty; }
const std::string& HttpRequest::text() const { return transfer_ ? transfer_->text : kEmpty; }

// Assigning destroys the old backend. The waiting list is left alone: entries finished by that
// destruction drop out on the next Poll.
void Http::SetBackend(std::unique_ptr<HttpBackend> backend) {
    State().backend = backend ? std::move(backend) : std::make_unique<HeadlessHttp>();
}

HttpBackend& Http::backend() { return *State().backend; }

void Http::ResetBackend() { SetBackend(nullptr); }

void Http::SetBaseUrl(std::string_view url) {
    std::string& base = State().baseUrl;
    // Cleared before any check, so a refused address leaves no server set instead of the previous
    // one.
    base.clear();
    const bool http = url.starts_with("http://") || url.starts_with("https://");
    if (url.empty()) return;
    if (!http || HasControlOrSpace(url)) {
        Log::Warning("[Http] Not a server address: " + std::string(url));
        return;
    }
    while (url.ends_with('/')) url.remove_suffix(1);
    base = std::string(url);
}

const std::string& Http::baseUrl() { return State().baseUrl; }

void Http::SetServerExpected(bool expected) { State().serverExpected = expected; }

bool Http::serverExpected() { return State().serverExpected; }

bool Http::IsSafePath(std::string_view path) {
    // A second slash right after the first is refused because "//host" reads as a host, not a
    // path. A lone "/" is refused too.
    if (path.size() < 2 || path[0] != '/' || path[1] == '/') return false;
    if (path.find("..") != std::string_view::npos) return false;
    // The unsigned type matters: std::isalnum is undefined for negative char values. "?", "%" and
    // ":" all fail here, so a path can carry neither a query nor an escape.
    for (unsigned char c : path)
        if (!(std::isalnum(c) || c == '/' || c == '_' || c == '-' || c == '.' || c == '~')) return false;
    return true;
}

// Works byte by byte, so a UTF-8 character becomes several escapes. "a b&" gives "a+b%26": "&" is
// 0x26, high nibble 2, low nibble 6. The "+" for a space is the form rule, not the one for URL
// paths.
std::string Http::UrlEncode(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string Http::EncodeForm(const std::vector<HttpField>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name and value adds "=", so a non-empty string reliably means
        // that a field came before.
        if (!out.empty()) out.push_back('&');
        out += UrlEncode(name);
        out.push_back('=');
        out += UrlEncode(value);
    }
    return out;
}

HttpRequest Http::Get(std::string_view path) { return Send(MakeTransfer(HttpTransfer::Method::Get, path)); }

bool Http::IsFetchableAddress(std::string_view url) {
    if (HasControlOrSpace(url)) return false;
    bool secure = false;
    if (url.starts_with("https://")) {
        secure = true;
        url.remove_prefix(8);
    } else if (url.starts_with("http://")) {
        url.remove_prefix(7);
    } else {
        return false;
    }
    // The authority ends at the first "/", "?" or "#"; without one, find_first_of gives npos and
    // substr keeps the rest.
    const std::string_view authority = url.substr(0, url.find_first_of("/?#"));
    // "http://127.0.0.1@elsewhere/" names elsewhere: a user part is never taken.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    if (secure) return true;
    std::string_view host = authority;
    // An IPv6 host contains colons, so its brackets mark the end: "[::1]:8080" gives "[::1]".
    // Other hosts are cut at the port colon.
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 in dotted form: four numbers of at most three digits, the first 127.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    std::size_t digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 3) return false;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

HttpRequest Http::GetAddress(std::string_view url) {
    auto t = MakeTransfer(HttpTransfer::Method::Get, url);
    if (!IsFetchableAddress(url)) {
        t->Finish(0, "", "refused address: " + std::string(url));
        return HttpRequest(std::move(t));
    }
    t->url = std::string(url);
    EnsurePolled();
    // Listed before Start, so a backend that finishes at once is still handled: the next Poll just
    // removes the entry.
    State().waiting.emplace_back(t, Now());
    State().backend->Start(t);
    return HttpRequest(std::move(t));
}

HttpRequest Http::PostForm(std::string_view path, std::vector<HttpField> fields) {
    auto t = MakeTransfer(HttpTransfer::Method::PostForm, path);
    // The body is encoded first because the next line moves the fields away.
    t->body = EncodeForm(fields);
    t->fields = std::move(fields);
    return Send(std::move(t));
}

HttpRequest Http::GetFrom(std::string_view baseUrl, std::string_view path) {
    auto t = MakeTransfer(HttpTransfer::Method::Get, path);
    const bool http = baseUrl.starts_with("http://") || baseUrl.starts_with("https://");
    // The path is appended to this base, so a "?" or "#" in it would swallow the path into a query
    // or fragment, and an "@" would turn the text before it into a user part.
    if (!http || HasControlOrSpace(baseUrl) || baseUrl.find_first_of("?#@") != std::string_view::npos) {
        t->Finish(0, "", "refused address: " + std::string(baseUrl));
        return HttpRequest(std::move(t));
    }
    while (baseUrl.ends_with('/')) baseUrl.remove_suffix(1);
    return SendTo(std::string(baseUrl), std::move(t));
}

HttpRequest Http::Send(std::shared_ptr<HttpTransfer> t) {
    const std::string& base = State().baseUrl;
    // The game talks to its own server only: a bare path is all a caller can name.
    if (base.empty()) {
        t->Finish(0, "", "no game server configured");
        return HttpRequest(std::move(t));
    }
    return SendTo(base, std::move(t));
}

HttpRequest Http::SendTo(const std::string& base, std::shared_ptr<HttpTransfer> t) {
    if (!IsSafePath(t->path)) {
        t->Finish(0, "", "refused address: " + t->path);
        return HttpRequest(std::move(t));
    }
    t->url = base + t->path;
    EnsurePolled();
    State().waiting.emplace_back(t, Now());
    State().backend->Start(t);
    return HttpRequest(std::move(t));
}

void Http::Poll() {
    HttpState& s = State();
    // The backend runs before the time-out check, so a reply that arrives on the very frame the
    // limit is reached still counts.
    s.backend->Poll();
    const double now = Now();
    const float limit = s.timeout;
    // With a limit of 10, a transfer sent at 3.0 fails on the first poll at 13.0 or later. The
    // entry is removed either way, but handles keep the transfer alive through their own shared
    // pointers.
    std::erase_if(s.waiting, [now, limit](const auto& w) {
        if (w.first->done) return true;
        if (limit <= 0 || now - w.second < static_cast<double>(limit)) return false;
        // The backend may still finish it later; a finished transfer ignores that.
        w.first->Finish(0, "", "timed out after " + std::to_string(static_cast<int>(limit)) + " s");
        return true;
    });
    // A transfer in flight is looked at every frame: its answer lands as soon as it comes.
    if (!s.waiting.empty())
        if (Engine* e = Engine::CurrentOrNull()) e->RequestFrame();
}

// Poll reads the limit afresh, so a change also applies to transfers already waiting.
void Http::SetTimeout(float seconds) { State().timeout = seconds; }
float Http::timeout() { return State().timeout; }

// Without a current engine no hook is installed, and transfers move only when Http::Poll is called
// directly.
void Http::EnsurePolled() {
    if (Engine* engine = Engine::CurrentOrNull()) engine->EnsurePollHook("http", [] { Http::Poll(); });
}

}  // namespace lg
