#pragma once
// Real HTTP through a libcurl multi handle on the main thread: Start adds an easy handle, Poll
// (once per frame) drives every transfer without waiting and finishes the completed ones. Curl
// headers stay in the .cpp.
#include <map>
#include <memory>

#include "engine/platform/http.h"

namespace lg {

class CurlHttp : public HttpBackend {
public:
    /// timeoutSeconds bounds a whole transfer, so a silent server cannot hold a request forever.
    explicit CurlHttp(long timeoutSeconds = 15, long connectTimeoutSeconds = 5);
    ~CurlHttp() override;  ///< Unfinished transfers fail with "request cancelled".
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Start(std::shared_ptr<HttpTransfer> transfer) override;
    void Poll() override;

    int pendingCount() const { return static_cast<int>(running_.size()); }

private:
    struct Running;
    void* multi_ = nullptr;  // CURLM*
    long timeoutSeconds_;
    long connectTimeoutSeconds_;
    std::map<void*, std::unique_ptr<Running>> running_;  // by CURL* easy handle
};

}  // namespace lg
