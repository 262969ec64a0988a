#pragma once
// A small blocking HTTP/1.1 client for the server tests: plain sockets with time limits, replies
// parsed by Beast. HttpClient keeps one connection alive across requests like the game's client;
// RawSocket sends exact bytes, for the tests of malformed, slow and pipelined requests.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>

namespace lg::server::test {

/// One reply as received.
struct HttpReply {
    int status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool keepAlive = true;

    /// The first header of that name (any case), or "".
    std::string get_header_value(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (boost::beast::iequals(key, name)) return value;
        }
        return {};
    }
    bool has_header(std::string_view name) const {
        for (const auto& h : headers) {
            if (boost::beast::iequals(h.first, name)) return true;
        }
        return false;
    }
};

/// A reply, or nothing when none came (connection failed, closed or timed out).
class HttpResult {
public:
    HttpResult() = default;
    explicit HttpResult(HttpReply reply) : reply_(std::move(reply)) {}
    explicit operator bool() const { return reply_.has_value(); }
    const HttpReply* operator->() const { return &*reply_; }
    const HttpReply& operator*() const { return *reply_; }

private:
    std::optional<HttpReply> reply_;
};

/// Raises this process's open-file limit as far as allowed; returns the limit in force.
inline long RaiseFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    return static_cast<long>(files.rlim_cur);
}

/// A blocking TCP connection to a loopback port, each wait bounded.
class RawSocket {
public:
    RawSocket() = default;
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;
    RawSocket(RawSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}
    RawSocket& operator=(RawSocket&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
            pending_ = std::move(other.pending_);
        }
        return *this;
    }
    ~RawSocket() { Close(); }

    /// Connects to 127.0.0.1:port, from the given loopback source address when not null.
    bool Connect(int port, const char* from = nullptr) {
        Close();
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return false;
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from, &local.sin_addr);
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return Fail();
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return Fail();
        return true;
    }
    bool Open() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        pending_.clear();
    }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    /// Reads one reply within timeoutMs; nothing when the connection ends or time runs out.
    /// head: the reply is to a HEAD request (no body follows its headers).
    HttpResult ReadReply(int timeoutMs, bool head = false) {
        namespace http = boost::beast::http;
        http::response_parser<http::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        parser.header_limit(64 * 1024);
        parser.skip(head);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (!pending_.empty()) {
                boost::beast::error_code ec;
                const std::size_t used = parser.put(boost::asio::buffer(pending_), ec);
                pending_.erase(0, used);
                if (ec && ec != http::error::need_more) return {};
                if (parser.is_done()) break;
                if (used > 0 && !pending_.empty()) continue;
            }
            char buf[16384];
            const ssize_t n = ReadSome(buf, sizeof buf, deadline);
            timedOut_ = n < 0 && errno == ETIMEDOUT;
            if (n == 0 && parser.got_some() && !parser.is_done()) {
                boost::beast::error_code ec;
                parser.put_eof(ec);
                if (!ec && parser.is_done()) break;
            }
            if (n <= 0) return {};
            pending_.append(buf, static_cast<std::size_t>(n));
        }
        HttpReply reply;
        const auto& res = parser.get();
        reply.status = static_cast<int>(res.result_int());
        reply.body = res.body();
        reply.keepAlive = res.keep_alive();
        for (const auto& field : res) {
            reply.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        return HttpResult(std::move(reply));
    }

    /// True when the server ends the connection within timeoutMs (bytes it still sends before
    /// that are read and dropped).
    bool ClosedWithin(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char buf[4096];
        for (;;) {
            const ssize_t n = ReadSome(buf, sizeof buf, deadline);
            if (n == 0) return true;
            if (n < 0) return errno != ETIMEDOUT;
        }
    }

    /// True when the server has ended the connection already (no waiting).
    bool ClosedNow() {
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, 0) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }

    int fd() const { return fd_; }
    /// The last ReadReply ran out of time (rather than seeing the connection end).
    bool TimedOut() const { return timedOut_; }

private:
    bool Fail() {
        Close();
        return false;
    }

    /// read() that gives up at the deadline (-1 with errno ETIMEDOUT).
    ssize_t ReadSome(char* buf, std::size_t size, std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                errno = ETIMEDOUT;
                return -1;
            }
            pollfd pfd{fd_, POLLIN, 0};
            const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                errno = ETIMEDOUT;
                return -1;
            }
            const ssize_t n = ::recv(fd_, buf, size, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == ECONNRESET) return 0;
            return n;
        }
    }

    int fd_ = -1;
    std::string pending_;
    bool timedOut_ = false;
};

/// The request bytes the game's client would send.
inline std::string RequestBytes(std::string_view method, std::string_view target, std::string_view body = {},
                                std::string_view contentType = {}, std::string_view extraHeaders = {}) {
    std::string out = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!contentType.empty()) out += "Content-Type: " + std::string(contentType) + "\r\n";
    if (method == "POST" || !body.empty()) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += extraHeaders;
    out += "\r\n";
    out += body;
    return out;
}

/// One kept-alive connection to a test server, reopened when the server has closed it.
class HttpClient {
public:
    HttpClient(std::string host, int port) : port_(port) { (void)host; }

    void set_read_timeout(int seconds, int microseconds = 0) { timeoutMs_ = seconds * 1000 + microseconds / 1000; }
    void set_keep_alive(bool) {}
    void set_tcp_nodelay(bool) {}

    HttpResult Get(const std::string& path) { return Send("GET", path, {}, {}); }
    HttpResult Post(const std::string& path, const std::string& body, const char* contentType) {
        return Send("POST", path, body, contentType);
    }
    HttpResult Send(std::string_view method, const std::string& path, const std::string& body,
                    std::string_view contentType, std::string_view extraHeaders = {}) {
        const std::string bytes = RequestBytes(method, path, body, contentType, extraHeaders);
        // A kept-alive connection the server has closed in the meantime fails at once; the
        // request is then sent again on a new one, as HTTP clients do.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool reused = socket_.Open();
            if (!reused && !socket_.Connect(port_)) return {};
            if (socket_.Send(bytes)) {
                HttpResult result = socket_.ReadReply(timeoutMs_, method == "HEAD");
                if (result) {
                    if (!result->keepAlive) socket_.Close();
                    return result;
                }
            }
            const bool timedOut = socket_.TimedOut();
            socket_.Close();
            if (!reused || timedOut) break;
        }
        return {};
    }

private:
    int port_;
    int timeoutMs_ = 10000;
    RawSocket socket_;
};

}  // namespace lg::server::test
