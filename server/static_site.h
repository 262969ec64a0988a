#pragma once
// A folder served as a web site on the game server's origin (lumigrid-server --web DIR): the
// browser build of the game is served by the same server it then talks to, so the page needs no
// cross-origin set-up. Read-only GET/HEAD of regular files inside the folder; anything that would
// resolve outside it (.., encoded dots or slashes, links pointing out) and any dotfile or dot folder
// (.git, .env, .hidden) is refused as not found.
//
// Caching: a file whose name carries its content hash ("lumigrid.3f9a2c1d.wasm", written by make
// web) never changes under that name, so browsers keep it for a year without asking again; every
// other file (index.html, the manifest, the service worker) is asked for again on each visit and
// answered 304 when its ETag still matches. Every reply carries the page's security headers: a
// Content-Security-Policy that allows only this origin (and compiling WebAssembly), no framing.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/result.h"

namespace lg::server {

class StaticSite {
public:
    /// What to send back for one request.
    struct Reply {
        int status = 200;
        std::string contentType;
        std::shared_ptr<const std::string> body;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    /// Serves the folder root; fails when it is not a readable folder.
    static Result<StaticSite> Open(const std::string& root);

    /// The reply for a GET of target (path and query as sent; the query is ignored). "/" and
    /// folder paths serve their index.html. acceptsGzip: the client sent "Accept-Encoding: gzip",
    /// so a prepared "<file>.gz" beside the file is sent instead, marked as gzip. ifNoneMatch: the
    /// client's If-None-Match; 304 with no body when it names the reply's ETag. 404 for anything
    /// that is not a regular file inside the folder or is a dotfile, 400 for a malformed target.
    Reply Get(std::string_view target, bool acceptsGzip, std::string_view ifNoneMatch = {}) const;

    /// True when a client's Accept-Encoding value allows gzip.
    static bool AcceptsGzip(std::string_view acceptEncoding);
    /// The Content-Type for a file name, by its extension (application/octet-stream when unknown).
    static std::string_view ContentType(std::string_view path);
    /// The decoded path of a request target, or an error for %00, bad escapes, "." or ".."
    /// segments, backslashes or an encoded "/".
    static Result<std::string> DecodePath(std::string_view target);
    /// True for a file name that carries its content hash before the extension
    /// ("name.<8 to 64 hex digits>.ext"): such a file is sent as immutable.
    static bool IsContentHashed(std::string_view path);
    /// True when an If-None-Match value names etag (or is "*"); weak tags match too.
    static bool EtagMatches(std::string_view ifNoneMatch, std::string_view etag);
    /// The security headers every reply of the site carries.
    static const std::vector<std::pair<std::string, std::string>>& SecurityHeaders();

    const std::string& root() const { return root_; }

private:
    struct Cache;
    explicit StaticSite(std::string root);
    /// The file's bytes, read once and again only when its size or time changes (replies come
    /// from the server's I/O threads, which must not wait on the disk for every request).
    struct File {
        std::shared_ptr<const std::string> bytes;
        std::string etag;  // quoted, from the bytes
    };
    File Read(const std::string& path) const;

    std::string root_;  // canonical, no trailing slash
    std::shared_ptr<Cache> cache_;
};

}  // namespace lg::server
