#pragma once
// HTTP in the browser through emscripten's fetch: the page's own fetch/XHR does the transfer, its
// completion is queued, and Poll (once per frame) finishes the queued transfers, so a reply reaches
// the game in the same frame phase as with the desktop backend. Emscripten headers stay in the .cpp.
#include <memory>
#include <vector>

#include "engine/platform/http.h"

namespace lg {

class WebHttp : public HttpBackend {
public:
    /// timeoutSeconds bounds a whole transfer, so a silent server cannot hold a request forever.
    explicit WebHttp(int timeoutSeconds = 15);
    ~WebHttp() override;  ///< Unfinished transfers fail with "request cancelled".
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;

    void Start(std::shared_ptr<HttpTransfer> transfer) override;
    void Poll() override;

    /// One transfer in the page's hands; public only for the fetch callbacks.
    struct Pending;

private:
    int timeoutSeconds_;
    std::vector<Pending*> running_;
};

}  // namespace lg
