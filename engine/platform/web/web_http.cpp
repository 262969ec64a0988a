#include "engine/platform/web/web_http.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace lg {

// Freed in exactly one place: Poll once completed, the destructor if completed but not yet polled,
// Complete if the backend is gone, or Start if the fetch did not begin.
struct WebHttp::Pending {
    WebHttp* owner = nullptr;  // null once the backend is gone: the reply is then dropped
    std::shared_ptr<HttpTransfer> transfer;
    std::string body;          // the form, kept alive while the page sends it
    bool completed = false;
    int status = 0;
    std::string text;
    std::string error;
};

namespace {

void Complete(emscripten_fetch_t* fetch, bool ok) {
    auto* p = static_cast<WebHttp::Pending*>(fetch->userData);
    p->completed = true;
    p->status = fetch->status;
    if (fetch->numBytes > Http::kMaxReplyBytes) {
        // The page holds it all already; the game takes no more than the curl build does.
        p->error = "reply too large";
    } else {
        if (fetch->data && fetch->numBytes > 0) p->text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (!ok || fetch->status < 200 || fetch->status >= 300) {
            // Status 0 is no reply at all (refused, offline, timed out); the browser's status text
            // for it is no reason ("Not Found" for a refused connection).
            if (fetch->status == 0)
                p->error = "could not reach the server";
            else
                p->error = "HTTP status " + std::to_string(fetch->status);
        }
    }
    emscripten_fetch_close(fetch);
    if (!p->owner) delete p;
}

void OnSuccess(emscripten_fetch_t* fetch) { Complete(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Complete(fetch, false); }

}  // namespace

WebHttp::WebHttp(int timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {}

WebHttp::~WebHttp() {
    for (Pending* p : running_) {
        if (!p->completed) {
            // The transfer is finished here because Complete will only free the record, not report
            // to the game.
            p->transfer->Finish(0, "", "request cancelled");
            p->owner = nullptr;  // the page still calls back once; that frees it
        } else {
            delete p;
        }
    }
}

void WebHttp::Start(std::shared_ptr<HttpTransfer> transfer) {
    auto* p = new Pending;
    p->owner = this;
    p->transfer = std::move(transfer);
    const bool post = p->transfer->method == HttpTransfer::Method::PostForm;
    p->body = p->transfer->body;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds_) * 1000ul;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.userData = p;
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (post) {
        // The header list alternates names and values and ends with a null pointer.
        attr.requestHeaders = kFormHeaders;
        attr.requestData = p->body.data();
        attr.requestDataSize = p->body.size();
    }
    running_.push_back(p);
    if (!emscripten_fetch(&attr, p->transfer->url.c_str())) {
        // The record was appended just above, so the last entry is this one.
        running_.pop_back();
        p->transfer->Finish(0, "", "could not start a transfer");
        delete p;
    }
}

void WebHttp::Poll() {
    // Walk a snapshot: finishing a transfer may start another one.
    std::vector<Pending*> done;
    for (Pending* p : running_)
        if (p->completed) done.push_back(p);
    if (done.empty()) return;
    // Completed records leave the list before any Finish runs, so a Start made from inside one
    // appends to a list nobody is walking.
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](Pending* p) { return p->completed; }),
                   running_.end());
    for (Pending* p : done) {
        p->transfer->Finish(p->status, std::move(p->text), std::move(p->error));
        delete p;
    }
}

}  // namespace lg
