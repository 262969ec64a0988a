/*
 * Runs HTTP transfers side by side on one curl multi handle without blocking the caller. Start
 * configures an easy handle and files it in running_; data then moves only while Poll is called,
 * which also collects the finished transfers. A transfer ends with a call to Finish, whether it
 * completes, fails to start or is cancelled by the destructor, and an empty error text there means
 * success.
 */
#include "engine/platform/curl/curl_http.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <vector>

namespace lg {

namespace {
/// What the write callback fills: the body, and whether it stopped at the reply limit.
struct ReplySink {
    std::string body;
    bool tooLarge = false;
};
}  // namespace

// Held by unique_ptr so that its address survives the move into running_: curl keeps raw pointers
// to reply, postData and errorBuffer until the easy handle is gone.
struct CurlHttp::Running {
    std::shared_ptr<HttpTransfer> transfer;
    ReplySink reply;
    std::string postData;  // curl reads the form from here for the whole transfer
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    // Taking fewer bytes than offered makes curl abort the transfer with a write error; tooLarge
    // lets Poll tell that case apart. A body of exactly kMaxReplyBytes still passes.
    if (sink->body.size() + size * count > Http::kMaxReplyBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, size * count);
    return size * count;
}

void GlobalInit() {
    // curl's global setup has to precede other curl calls, and several CurlHttp objects share it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttp::CurlHttp(long timeoutSeconds, long connectTimeoutSeconds)
    : timeoutSeconds_(timeoutSeconds), connectTimeoutSeconds_(connectTimeoutSeconds) {
    GlobalInit();
    multi_ = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Easy handles must leave the multi handle before it is cleaned up. Finishing each transfer
    // keeps its owner from waiting for a reply that cannot come.
    for (auto& [easy, run] : running_) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        run->transfer->Finish(0, "", "request cancelled");
    }
    running_.clear();
    if (multi) curl_multi_cleanup(multi);
}

void CurlHttp::Start(std::shared_ptr<HttpTransfer> transfer) {
    // If curl_multi_init failed, multi_ is null and each Start ends here, with Finish called
    // before Start returns.
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        transfer->Finish(0, "", "could not start a transfer");
        return;
    }
    auto run = std::make_unique<Running>();
    run->transfer = std::move(transfer);
    HttpTransfer& t = *run->transfer;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    // Plain web addresses only, and no redirects: every request stays on the configured server.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeoutSeconds_);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &run->reply);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, run->errorBuffer);
    if (t.method == HttpTransfer::Method::PostForm) {
        run->postData = t.body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, run->postData.c_str());
        // With the size given, curl does not look for a terminating zero, so a zero byte in the
        // form would not cut it short.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(run->postData.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        run->transfer->Finish(0, "", "could not start a transfer");
        return;
    }
    running_[easy] = std::move(run);
}

void CurlHttp::Poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi || running_.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);  // does what is ready now; never waits
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied now because msg is no longer valid after curl_multi_remove_handle.
        const CURLcode code = msg->data.result;
        auto found = running_.find(easy);
        curl_multi_remove_handle(multi, easy);
        if (found == running_.end()) {
            curl_easy_cleanup(easy);
            continue;
        }
        // Taken out of running_ before Finish is called, so the map no longer lists a transfer
        // that is over.
        std::unique_ptr<Running> run = std::move(found->second);
        running_.erase(found);
        long status = 0;
        // Has to be read before the cleanup frees the handle; it stays 0 when no response arrived.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(easy);
        if (run->reply.tooLarge) {
            // Said as what it is, not as curl's "Failure writing output to destination".
            run->transfer->Finish(static_cast<int>(status), "",
                                  "the reply is larger than " + std::to_string(Http::kMaxReplyBytes) + " bytes");
        } else if (code != CURLE_OK) {
            // curl does not fill the buffer for every error; it starts zeroed, so an empty one
            // falls back to the general text.
            std::string error = run->errorBuffer[0] ? run->errorBuffer : curl_easy_strerror(code);
            run->transfer->Finish(static_cast<int>(status), std::move(run->reply.body), std::move(error));
        } else if (status < 200 || status >= 300) {
            // Redirects land here too, as they are not followed: a 302 ends with its body and
            // "HTTP status 302".
            run->transfer->Finish(static_cast<int>(status), std::move(run->reply.body),
                                  "HTTP status " + std::to_string(status));
        } else {
            run->transfer->Finish(static_cast<int>(status), std::move(run->reply.body), "");
        }
    }
}

}  // namespace lg
