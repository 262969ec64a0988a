/*
 * Turns a request target into a complete reply from one folder on disk. Get runs the target
 * through DecodePath and HasDotSegment, has InsideRoot resolve links and confirm that the file
 * lies under root_, then picks the plain file or its packed ".gz" neighbour and fetches the bytes
 * with Read. Read keeps bytes and tags in a cache behind a mutex, and replies share those bytes
 * instead of copying them. Open has to come first: the containment check relies on the canonical
 * root it produces, without a trailing slash.
 */
#include "server/static_site.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace lg::server {
namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The canonical path when it is a regular file inside root (links resolved), else empty.
std::string InsideRoot(const std::string& root, const std::string& relative) {
    std::error_code ec;
    // canonical resolves links and fails on a path that does not exist. A relative part that
    // itself begins with a slash, as from "//etc/x", replaces root when joined, so the prefix test
    // below is what turns it down.
    const fs::path resolved = fs::canonical(fs::path(root) / relative, ec);
    if (ec) return {};
    const std::string s = resolved.string();
    // A bare prefix is not enough: with root /srv/web, the path /srv/web2/a starts with the same
    // characters but has '2' where the slash must be. The length test comes first so that
    // s[root.size()] exists.
    if (s.size() <= root.size() || s.compare(0, root.size(), root) != 0 || s[root.size()] != '/') return {};
    // Folders stop here, so a target that names a folder without the final slash is not found;
    // only "/docs/" leads to docs/index.html.
    if (!fs::is_regular_file(resolved, ec)) return {};
    return s;
}

std::shared_ptr<const std::string> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it still comes back as an empty string
    // and not as null.
    ss << in.rdbuf();
    if (in.bad()) return nullptr;
    return std::make_shared<const std::string>(ss.str());
}

void AddSecurityHeaders(StaticSite::Reply& r) {
    for (const auto& h : StaticSite::SecurityHeaders()) r.headers.push_back(h);
}

StaticSite::Reply Plain(int status, std::string text) {
    StaticSite::Reply r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = std::make_shared<const std::string>(std::move(text));
    AddSecurityHeaders(r);
    return r;
}

// A strong validator from the bytes themselves (64-bit FNV-1a): the same build gives the same tag
// on every server, and a rebuilt file a new one whatever its time stamp says.
std::string EtagOf(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(h));
    return text;
}

bool IsHex(char c) { return HexValue(c) >= 0; }

// "." or ".." are refused earlier; any other segment starting with a dot is a hidden file or folder.
bool HasDotSegment(std::string_view path) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (path[i] == '/' && path[i + 1] == '.') return true;
    return false;
}

}  // namespace

struct StaticSite::Cache {
    struct Entry {
        fs::file_time_type time;
        std::uintmax_t size = 0;
        std::shared_ptr<const std::string> bytes;
        std::string etag;
    };
    std::mutex mutex;
    std::map<std::string, Entry> files;
};

StaticSite::StaticSite(std::string root) : root_(std::move(root)), cache_(std::make_shared<Cache>()) {}

StaticSite::File StaticSite::Read(const std::string& path) const {
    std::error_code ec1, ec2;
    // The stamp is taken before the bytes are read. If the file changes in between, the entry
    // carries the older stamp, and the new time or size makes the next call read again.
    const auto time = fs::last_write_time(path, ec1);
    const auto size = fs::file_size(path, ec2);
    if (ec1 || ec2) return {};
    {
        std::lock_guard lock(cache_->mutex);
        const auto it = cache_->files.find(path);
        if (it != cache_->files.end() && it->second.time == time && it->second.size == size)
            return {it->second.bytes, it->second.etag};
    }
    // The lock is not held during the disk read, so a slow file does not hold up hits on others.
    // Two threads may read the same file at once; the later one overwrites the entry.
    auto bytes = ReadWhole(path);
    if (!bytes) return {};
    std::string etag = EtagOf(*bytes);
    std::lock_guard lock(cache_->mutex);
    // Replacing an entry does not disturb replies still being sent, as each holds its own
    // shared_ptr to the old bytes.
    cache_->files[path] = Cache::Entry{time, size, bytes, etag};
    return {bytes, etag};
}

Result<StaticSite> StaticSite::Open(const std::string& root) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(root, ec);
    if (ec || !fs::is_directory(canonical, ec))
        return Result<StaticSite>::Fail("web folder " + root + " is not a folder" + (ec ? ": " + ec.message() : ""));
    std::string s = canonical.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    if (s == "/") return Result<StaticSite>::Fail("refusing to serve the whole file system as a web folder");
    return StaticSite(std::move(s));
}

Result<std::string> StaticSite::DecodePath(std::string_view target) {
    using R = Result<std::string>;
    // The query is cut off before decoding, so an escaped question mark stays part of the name:
    // "/a%3Fb?v=1" becomes "/a?b".
    const std::size_t q = target.find_first_of("?#");
    const std::string_view raw = target.substr(0, q);
    if (raw.empty() || raw.front() != '/') return R::Fail("not an absolute path");
    std::string path;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '%') {
            // Both digits must be there: "/%4" fails because i + 2 is 3, the length. lo is read
            // only when hi was valid, which keeps its index in range. "%2e" gives 2 * 16 + 14 =
            // 46, a dot.
            const int hi = i + 2 < raw.size() ? HexValue(raw[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(raw[i + 2]) : -1;
            if (lo < 0) return R::Fail("bad escape");
            c = static_cast<char>(hi * 16 + lo);
            // An encoded slash would smuggle a separator past the segment check.
            if (c == '/' || c == '\0') return R::Fail("encoded separator or NUL");
            // Skips the two digits, so the result is not decoded a second time: "%252e" ends as
            // the literal text "%2e".
            i += 2;
        }
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return R::Fail("backslash or control character");
        path += c;
    }
    // No "." or ".." segment, however it was written.
    std::size_t start = 0;
    // The segments come from the decoded path, so "/%2e%2e/x" is seen as "/../x"; whole segments
    // are compared, so "/a..b" passes.
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string_view seg =
            std::string_view(path).substr(start, (end == std::string::npos ? path.size() : end) - start);
        if (seg == "." || seg == "..") return R::Fail("dot segment");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return path;
}

bool StaticSite::AcceptsGzip(std::string_view acceptEncoding) {
    const std::string v = Lower(acceptEncoding);
    std::size_t start = 0;
    // Walks the comma-separated items. For "br, GZip;q=0.5" the first gives the name "br" and no
    // match; the second gives "gzip" with the parameter "q=0.5", which is above zero, so the
    // answer is true.
    while (start < v.size()) {
        std::size_t end = v.find(',', start);
        if (end == std::string::npos) end = v.size();
        std::string item = v.substr(start, end - start);
        const std::size_t semi = item.find(';');
        std::string name = item.substr(0, semi);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        bool refused = false;
        if (semi != std::string::npos) {
            std::string params = item.substr(semi + 1);
            params.erase(0, params.find_first_not_of(" \t"));
            // "gzip;q=0": the client refuses it.
            if (params.rfind("q=", 0) == 0) refused = std::strtod(params.c_str() + 2, nullptr) <= 0.0;
        }
        if ((name == "gzip" || name == "x-gzip" || name == "*") && !refused) return true;
        start = end + 1;
    }
    return false;
}

std::string_view StaticSite::ContentType(std::string_view path) {
    struct Kind {
        std::string_view ext, type;
    };
    static constexpr Kind kKinds[] = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"}, {".wasm", "application/wasm"},
        {".data", "application/octet-stream"}, {".json", "application/json"},
        {".css", "text/css; charset=utf-8"}, {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"}, {".ico", "image/x-icon"}, {".webmanifest", "application/manifest+json"},
    };
    const std::string lower = Lower(path);
    for (const Kind& k : kKinds)
        if (EndsWith(lower, k.ext)) return k.type;
    return "application/octet-stream";
}

bool StaticSite::IsContentHashed(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    const std::size_t ext = name.rfind('.');
    // A name such as ".wasm" has ext at 0; stopping here keeps ext - 1 from wrapping round in the
    // next search.
    if (ext == std::string_view::npos || ext == 0) return false;
    const std::size_t dot = name.rfind('.', ext - 1);
    if (dot == std::string_view::npos || dot == 0) return false;
    // For "lumigrid.3f9a2c1d.wasm", dot is 8 and ext is 17, so 8 characters from index 9 are
    // taken. Plain digits are hex as well: "data.12345678.json" counts as hashed and is sent as
    // immutable.
    const std::string_view hash = name.substr(dot + 1, ext - dot - 1);
    if (hash.size() < 8 || hash.size() > 64) return false;
    for (char c : hash)
        if (!IsHex(c)) return false;
    return true;
}

bool StaticSite::EtagMatches(std::string_view ifNoneMatch, std::string_view etag) {
    std::size_t start = 0;
    while (start < ifNoneMatch.size()) {
        std::size_t end = ifNoneMatch.find(',', start);
        if (end == std::string_view::npos) end = ifNoneMatch.size();
        std::string_view item = ifNoneMatch.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        // If-None-Match compares weakly: W/"x" matches "x".
        if (item.rfind("W/", 0) == 0) item.remove_prefix(2);
        if (item == "*" || (!item.empty() && item == etag)) return true;
        start = end + 1;
    }
    return false;
}

// Without 'unsafe-inline', browsers also block inline scripts and styles, so a page served here
// must keep both in files of their own. The list is built once and the reference stays valid
// between calls.
const std::vector<std::pair<std::string, std::string>>& StaticSite::SecurityHeaders() {
    // Only this origin: the page's own scripts, styles, pictures, manifest, service worker and
    // requests to the game server it came from; WebAssembly may be compiled, nothing else evaluated;
    // no page may frame it.
    static const std::vector<std::pair<std::string, std::string>> kHeaders = {
        {"Content-Security-Policy",
         "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
         "connect-src 'self'; media-src 'self' blob:; font-src 'self'; worker-src 'self'; manifest-src 'self'; "
         "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
        {"X-Frame-Options", "DENY"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "same-origin"},
    };
    return kHeaders;
}

StaticSite::Reply StaticSite::Get(std::string_view target, bool acceptsGzip, std::string_view ifNoneMatch) const {
    auto decoded = DecodePath(target);
    if (!decoded.ok()) return Plain(400, "Bad request path\n");
    if (HasDotSegment(*decoded)) return Plain(404, "Not found\n");
    std::string relative = decoded->substr(1);
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    const std::string file = InsideRoot(root_, relative);
    if (file.empty()) return Plain(404, "Not found\n");

    Reply r;
    // Type and caching follow the resolved file, so a link is judged by its target's name, and a
    // packed reply keeps the type of the plain file.
    r.contentType = std::string(ContentType(file));
    // A hashed name is one build's file for ever; any other name is asked for again on every
    // visit, so a rebuilt game is never mixed with a cached older part.
    r.headers.emplace_back("Cache-Control",
                           IsContentHashed(file) ? "public, max-age=31536000, immutable" : "no-cache");
    AddSecurityHeaders(r);
    // Sent with the plain version too: a shared cache must know that the answer depends on
    // Accept-Encoding, or it could give gzip bytes to a client that cannot unpack them.
    if (!EndsWith(file, ".gz")) r.headers.emplace_back("Vary", "Accept-Encoding");
    File body;
    if (acceptsGzip && !EndsWith(file, ".gz")) {
        const std::string packed = InsideRoot(root_, relative + ".gz");
        std::error_code ec1, ec2;
        // Only a packed copy at least as new as the file: a stale one would serve an old build.
        if (!packed.empty() && fs::last_write_time(packed, ec1) >= fs::last_write_time(file, ec2) && !ec1 && !ec2) {
            // If this read fails, no gzip header has been added yet and the plain file is used
            // below.
            body = Read(packed);
            if (body.bytes) {
                r.headers.emplace_back("Content-Encoding", "gzip");
                // The packed bytes differ from the plain ones: their own tag.
                body.etag.insert(body.etag.size() - 1, "-gz");
            }
        }
    }
    if (!body.bytes) body = Read(file);
    if (!body.bytes) return Plain(404, "Not found\n");
    r.headers.emplace_back("ETag", body.etag);
    // The tag is that of the version chosen above, so a client that holds the gzip copy but now
    // asks for the plain one gets the full body.
    if (!ifNoneMatch.empty() && EtagMatches(ifNoneMatch, body.etag)) {
        r.status = 304;
        // An empty string, not a null pointer: every reply from Get has a body that can be
        // dereferenced.
        r.body = std::make_shared<const std::string>();
        return r;
    }
    r.body = std::move(body.bytes);
    return r;
}

}  // namespace lg::server
