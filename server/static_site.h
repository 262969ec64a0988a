#pragma once
// A folder served as a web site on the game server's origin (lumigrid-server --web DIR): the
// browser build of the game is served by the same server it then talks to, so the page needs no
// cross-origin set-up. Read-only GET/HEAD of regular files inside the folder; anything that would
// resolve outside it (.., encoded dots or slashes, links pointing out) is refused as not found.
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
    /// so a prepared "<file>.gz" beside the file is sent instead, marked as gzip. 404 for anything
    /// that is not a regular file inside the folder, 400 for a malformed target.
    Reply Get(std::string_view target, bool acceptsGzip) const;

    /// True when a client's Accept-Encoding value allows gzip.
    static bool AcceptsGzip(std::string_view acceptEncoding);
    /// The Content-Type for a file name, by its extension (application/octet-stream when unknown).
    static std::string_view ContentType(std::string_view path);
    /// The decoded path of a request target, or an error for %00, bad escapes, "." or ".."
    /// segments, backslashes or an encoded "/".
    static Result<std::string> DecodePath(std::string_view target);

    const std::string& root() const { return root_; }

private:
    struct Cache;
    explicit StaticSite(std::string root);
    /// The file's bytes, read once and again only when its size or time changes (replies come
    /// from the server's I/O threads, which must not wait on the disk for every request).
    std::shared_ptr<const std::string> Read(const std::string& path) const;

    std::string root_;  // canonical, no trailing slash
    std::shared_ptr<Cache> cache_;
};

}  // namespace lg::server
