/*
 * Plays the server for HTTP requests: Start records a transfer and queues it, and Poll counts the
 * queue down and finishes what is due. The answer is chosen when a transfer finishes, not when it
 * starts, first by the responder and then by path, so a reply scripted in between still applies.
 */
#include "engine/platform/headless/headless_http.h"

namespace lg {

HeadlessHttp::~HeadlessHttp() {
    for (auto& p : pending_) p.transfer->Finish(0, "", "request cancelled");
}

void HeadlessHttp::Start(std::shared_ptr<HttpTransfer> transfer) {
    requests_.push_back(transfer);
    pending_.push_back({std::move(transfer), delayPolls});
}

void HeadlessHttp::Poll() {
    // Holding also stops the countdown: a transfer with two polls left still has two when hold
    // ends.
    if (hold) return;
    // Finishing may not start new transfers (that happens in routines), but walk a snapshot anyway.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A delay of 2 goes to 1 on the first poll and finishes on the second; 0 and 1 both finish
        // on the first.
        if (--it->pollsLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        std::optional<HttpFakeReply> answer = responder ? responder(*p.transfer) : std::nullopt;
        if (!answer) {
            auto found = replies_.find(p.transfer->path);
            if (found == replies_.end()) {
                p.transfer->Finish(0, "", "no reply scripted for " + p.transfer->path);
                continue;
            }
            answer = found->second;
        }
        const HttpFakeReply& r = *answer;
        std::string error = r.error;
        if (error.empty() && (r.status < 200 || r.status >= 300)) error = "HTTP status " + std::to_string(r.status);
        // A transport error reports status 0 whatever status was scripted, while a plain 404 keeps
        // 404 and gets the text "HTTP status 404".
        p.transfer->Finish(r.error.empty() ? r.status : 0, r.body, error);
    }
}

std::vector<std::shared_ptr<HttpTransfer>> HeadlessHttp::RequestsTo(const std::string& path) const {
    std::vector<std::shared_ptr<HttpTransfer>> out;
    for (const auto& r : requests_)
        if (r->path == path) out.push_back(r);
    return out;
}

}  // namespace lg
