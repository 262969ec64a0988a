#pragma once
// Headless HTTP: no network. Replies are scripted per path; every request is recorded so tests can
// read what was sent. A transfer finishes on the poll `delayPolls` frames after it was started
// (1: the next frame's input phase), unless held.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/http.h"

namespace lg {

/// A scripted reply: an HTTP status and body, or a transport error when `error` is set.
struct HttpFakeReply {
    int status = 200;
    std::string body;
    std::string error;
};

class HeadlessHttp : public HttpBackend {
public:
    ~HeadlessHttp() override;
    void Start(std::shared_ptr<HttpTransfer> transfer) override;
    void Poll() override;

    /// Scripts the reply to every later request of this path.
    void SetReply(const std::string& path, HttpFakeReply reply) { replies_[path] = std::move(reply); }
    void ClearReplies() { replies_.clear(); }

    /// Every request started, oldest first.
    const std::vector<std::shared_ptr<HttpTransfer>>& requests() const { return requests_; }
    /// The requests of one path, oldest first.
    std::vector<std::shared_ptr<HttpTransfer>> RequestsTo(const std::string& path) const;
    /// Transfers started but not finished.
    int pendingCount() const { return static_cast<int>(pending_.size()); }

    /// Asked first when a transfer finishes (a fake server with state); nullopt falls back to the
    /// scripted replies.
    std::function<std::optional<HttpFakeReply>(const HttpTransfer&)> responder;
    /// Polls a transfer waits before it finishes.
    int delayPolls = 1;
    /// While true nothing finishes (a slow server).
    bool hold = false;

private:
    struct Pending {
        std::shared_ptr<HttpTransfer> transfer;
        int pollsLeft;
    };
    std::map<std::string, HttpFakeReply> replies_;
    std::vector<std::shared_ptr<HttpTransfer>> requests_;
    std::vector<Pending> pending_;
};

}  // namespace lg
