#include "server/http_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace lg::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using std::chrono::milliseconds;

/// Bytes a connection buffers beyond the headers' limit (what a read may bring of the body or of
/// a pipelined request); the buffer's bound keeps each connection's memory small under any load.
constexpr std::size_t kBufferSlack = 4096;
/// After a refusal the rest of what the client sends is read and dropped for this long (and at
/// most this much), so that closing does not reset the connection before the reply arrives.
constexpr int kLingerMs = 1000;
constexpr std::size_t kLingerBytes = 256 * 1024;
/// How long Stop lets replies that are being written finish.
constexpr auto kStopGrace = std::chrono::milliseconds(1500);

class Session;

/// One I/O thread with its own event loop; a connection lives on one of them for its whole life.
struct IoThread {
    // Declared before the loop: connections still held by its handlers go with the loop and
    // unregister themselves here on the way.
    std::mutex mutex;
    std::unordered_set<Session*> sessions;
    asio::io_context ctx{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    std::thread thread;
    /// Closes the connections that stayed idle past the limit (one timer for all of them).
    asio::steady_timer sweeper{ctx};
};

std::int64_t NowMs() {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// What every connection of one server shares.
struct Shared {
    // Start fills in the settings and the three callbacks before any thread runs, and they are
    // just read afterwards, hence no lock. With several I/O threads the callbacks may be called at
    // the same time.
    HttpSettings settings;
    HttpServer::Handler handler;
    HttpServer::RefusalReply refusal;
    HttpServer::EventFn events;
    // Changed under addressMutex, but atomic so that OpenConnections can read it without the lock.
    std::atomic<int> open{0};
    std::atomic<bool> stopping{false};
    std::mutex addressMutex;
    std::unordered_map<std::string, int> perAddress;

    void Event(HttpEvent e) const {
        if (events) events(e);
    }
    /// Counts a new connection from address; false (counting nothing) when past a cap.
    bool Admit(const std::string& address, HttpEvent& why) {
        // One lock covers both checks and both increments, so connections released meanwhile
        // cannot leave the two counts out of step.
        std::lock_guard lock(addressMutex);
        if (open.load() >= settings.maxConnections) {
            why = HttpEvent::TooManyConnections;
            return false;
        }
        int& count = perAddress[address];
        if (count >= settings.maxConnectionsPerAddress) {
            // The lookup above has just created a zero entry if the address was new. With a cap of
            // 0 it would stay behind, since no Release follows a refusal.
            if (count == 0) perAddress.erase(address);
            why = HttpEvent::TooManyFromAddress;
            return false;
        }
        ++count;
        ++open;
        return true;
    }
    // Undoes one successful Admit; ~Session calls it. The entry goes when its count reaches zero,
    // so the map holds no more addresses than there are open connections.
    void Release(const std::string& address) {
        std::lock_guard lock(addressMutex);
        const auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
        --open;
    }
};

class Session : public std::enable_shared_from_this<Session> {
public:
    // Takes over a connection that Shared::Admit has already counted; the destructor gives that
    // count back. Reading waits for Begin, because shared_from_this does not work inside a
    // constructor.
    Session(tcp::socket socket, Shared& shared, IoThread& home, std::string address)
        : stream_(std::move(socket)), shared_(shared), home_(home), address_(std::move(address)) {
        // With a header limit of 8192 the buffer may grow to 12288 bytes. The slack also has to
        // cover the 4096 bytes Drain prepares, since prepare throws when it would pass this bound.
        buffer_.max_size(shared_.settings.maxHeaderBytes + kBufferSlack);
    }

    ~Session() {
        {
            std::lock_guard lock(home_.mutex);
            home_.sessions.erase(this);
        }
        shared_.Release(address_);
    }

    /// Runs on the home thread.
    void Begin() {
        {
            // Registering comes before the check of the flag. Stop raises the flag first and walks
            // the set afterwards, so a session starting meanwhile is caught by one or the other.
            std::lock_guard lock(home_.mutex);
            home_.sessions.insert(this);
        }
        if (shared_.stopping) return Close();
        ReadHeader();
    }

    /// The server stops: an idle connection closes now, a busy one after its reply.
    void Shutdown() {
        // A connection still reading its headers or body counts as idle here, as busy_ is set once
        // the request is complete. For a busy one, closing_ makes Send announce the close.
        closing_ = true;
        if (!busy_) Close();
    }

    /// Waiting for a next request since longer than the idle limit.
    bool IdleTooLong(std::int64_t nowMs) const { return idle_ && nowMs - idleSinceMs_ >= S().idleTimeoutMs; }
    /// Closes at the idle limit (on the home thread).
    void EndIdle() {
        idle_ = false;
        Close();
    }

private:
    const HttpSettings& S() const { return shared_.settings; }

    /// The operation about to start must end within ms; past that the socket's operations are
    /// cancelled and TimedOut tells their handler why.
    void Deadline(int ms) {
        if (!deadline_) deadline_ = std::make_unique<asio::steady_timer>(stream_.get_executor());
        timedOut_ = false;
        const std::uint64_t tick = ++deadlineTick_;
        deadline_->expires_after(milliseconds(ms));
        deadline_->async_wait([self = shared_from_this(), tick](beast::error_code ec) {
            if (ec || tick != self->deadlineTick_) return;
            self->timedOut_ = true;
            beast::error_code ignored;
            self->stream_.cancel(ignored);
        });
    }
    void CancelDeadline() {
        ++deadlineTick_;
        if (deadline_) deadline_->cancel();
    }
    bool TimedOut(const beast::error_code& ec) const { return timedOut_ && ec == asio::error::operation_aborted; }

    /// Per-request state, held only while a request is in flight: an idle connection keeps its
    /// socket and little else.
    struct Exchange {
        std::optional<http::request_parser<http::string_body>> parser;
        std::optional<http::response<http::empty_body>> continueReply;
        std::optional<http::response<http::span_body<const char>>> response;
        OutgoingReply reply;
    };
    Exchange& Ex() {
        if (!exchange_) exchange_ = std::make_unique<Exchange>();
        return *exchange_;
    }

    void WaitForRequest() {
        busy_ = false;
        exchange_.reset();
        if (closing_ || shared_.stopping) return Close();
        // Bytes of a pipelined request may already be here.
        if (buffer_.size() > 0) return ReadHeader();
        buffer_.shrink_to_fit();
        // No buffer and no pending timer while idle: the socket is watched for the next bytes,
        // and the home thread's sweeper closes it at the idle limit.
        CancelDeadline();
        idle_ = true;
        idleSinceMs_ = NowMs();
        stream_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            const bool wasIdle = self->idle_;
            self->idle_ = false;
            if (ec || !wasIdle) return self->Close();  // the idle limit, the server stopping or an error
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        auto& parser_ = Ex().parser;
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(S().maxHeaderBytes, UINT32_MAX)));
        parser_->body_limit(S().maxBodyBytes);
        Deadline(S().headerTimeoutMs);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    self->OnHeader(ec);
                                });
    }

    void OnHeader(beast::error_code ec) {
        auto& parser_ = Ex().parser;
        auto& continue_ = Ex().continueReply;
        if (ec) {
            if (TimedOut(ec)) {
                shared_.Event(HttpEvent::HeaderTimeLimit);
                return Close();
            }
            if (ec == http::error::header_limit) {
                // A request line that never ended within the limit is an overlong address.
                const bool lineRead = !parser_->get().target().empty();
                return Refuse(lineRead ? 431 : 414, lineRead ? "header too large" : "address too long");
            }
            if (ec == http::error::body_limit) return Refuse(413, "body too large");
            return ParseFailure(ec);
        }
        const auto& req = parser_->get();
        if (req.target().size() > S().maxTargetBytes) return Refuse(414, "address too long");
        // A transfer coding other than chunked leaves the body's length unknown; behind a proxy
        // that reads it differently this is how requests are smuggled.
        if (req.find(http::field::transfer_encoding) != req.end() && !parser_->chunked()) {
            return Refuse(400, "unsupported transfer coding");
        }
        if (parser_->is_done()) return OnRequest();
        const auto expect = req.find(http::field::expect);
        if (expect != req.end() && beast::iequals(expect->value(), "100-continue")) {
            continue_.emplace(http::status::continue_, req.version());
            Deadline(S().sendTimeoutMs);
            return http::async_write(stream_, *continue_,
                                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                         if (ec) return self->Close();
                                         self->ReadBody();
                                     });
        }
        ReadBody();
    }

    void ReadBody() {
        Deadline(S().bodyTimeoutMs);
        http::async_read(stream_, buffer_, *Ex().parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (!ec) return self->OnRequest();
            if (self->TimedOut(ec)) {
                self->shared_.Event(HttpEvent::BodyTimeLimit);
                return self->Close();
            }
            if (ec == http::error::body_limit) return self->Refuse(413, "body too large");
            self->ParseFailure(ec);
        });
    }

    void ParseFailure(beast::error_code ec) {
        // The client went away, or the socket failed: nobody to answer.
        const bool parseError = &ec.category() == &http::make_error_code(http::error::bad_method).category();
        if (!parseError || ec == http::error::end_of_stream || ec == http::error::partial_message) return Close();
        Refuse(400, "malformed request");
    }

    void OnRequest() {
        CancelDeadline();
        busy_ = true;
        auto& parser_ = Ex().parser;
        auto& req = parser_->get();
        keepAlive_ = req.keep_alive();
        version_ = req.version();
        IncomingRequest in;
        in.method = std::string(req.method_string());
        in.target = std::string(req.target());
        const std::size_t query = in.target.find('?');
        in.path = in.target.substr(0, query);
        in.head = req.method() == http::verb::head;
        head_ = in.head;
        const auto type = req.find(http::field::content_type);
        if (type != req.end()) {
            in.hasContentType = true;
            in.contentType = std::string(type->value());
        }
        if (const auto enc = req.find(http::field::accept_encoding); enc != req.end())
            in.acceptEncoding = std::string(enc->value());
        if (const auto tag = req.find(http::field::if_none_match); tag != req.end())
            in.ifNoneMatch = std::string(tag->value());
        for (auto [it, end] = req.equal_range("X-Forwarded-For"); it != end; ++it) {
            if (!in.forwardedFor.empty()) in.forwardedFor += ", ";
            in.forwardedFor += std::string_view(it->value().data(), it->value().size());
        }
        in.peer = address_;
        in.body = std::move(req.body());
        parser_.reset();
        ReplyFn reply = [self = shared_from_this()](OutgoingReply out) mutable {
            auto session = std::move(self);
            if (!session) return;  // answered twice: the first one counts
            auto executor = session->stream_.get_executor();
            asio::post(executor, [session = std::move(session), out = std::move(out)]() mutable {
                session->Send(std::move(out));
            });
        };
        shared_.handler(std::move(in), std::move(reply));
    }

    /// Answers a request the layer refuses by itself, then closes: the rest of the stream cannot
    /// be trusted to start a request.
    void Refuse(int status, const std::string& reason) {
        auto& parser_ = Ex().parser;
        busy_ = true;
        keepAlive_ = false;
        head_ = false;
        version_ = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
        parser_.reset();
        Send(shared_.refusal ? shared_.refusal(status, reason) : OutgoingReply{status, "text/plain", reason, {}, {}});
    }

    void Send(OutgoingReply out) {
        auto& reply_ = Ex().reply;
        auto& response_ = Ex().response;
        reply_ = std::move(out);
        const std::string& body = reply_.sharedBody ? *reply_.sharedBody : reply_.body;
        response_.emplace();
        auto& res = *response_;
        res.version(version_);
        res.result(static_cast<unsigned>(reply_.status));
        if (!reply_.contentType.empty()) res.set(http::field::content_type, reply_.contentType);
        for (const auto& [name, value] : reply_.headers) res.set(name, value);
        res.keep_alive(keepAlive_ && !closing_ && !shared_.stopping);
        if (head_) {
            res.content_length(body.size());
        } else {
            res.body() = http::span_body<const char>::value_type(body.data(), body.size());
            res.prepare_payload();
        }
        Deadline(S().sendTimeoutMs);
        http::async_write(stream_, res, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnWritten(ec);
        });
    }

    void OnWritten(beast::error_code ec) {
        const bool keep = Ex().response && Ex().response->keep_alive();
        exchange_.reset();
        if (ec) {
            if (TimedOut(ec)) shared_.Event(HttpEvent::SendTimeLimit);
            return Close();
        }
        if (!keep) return Linger();
        WaitForRequest();
    }

    /// Ends our side and drops whatever the client still sends for a moment, so that the reply
    /// is not lost to a reset.
    void Linger() {
        beast::error_code ignored;
        stream_.shutdown(tcp::socket::shutdown_send, ignored);
        Deadline(kLingerMs);
        buffer_.consume(buffer_.size());
        Drain();
    }

    void Drain() {
        // The limit is 262144 bytes, which is 64 reads if each fills its 4096.
        if (drained_ >= kLingerBytes) return Close();
        stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            if (ec) return self->Close();
            self->drained_ += n;
            // The bytes read were not committed, so the buffer stays empty and the next prepare
            // uses the same room again.
            self->buffer_.consume(self->buffer_.size());
            self->Drain();
        });
    }

    void Close() {
        busy_ = false;
        beast::error_code ignored;
        stream_.shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close(ignored);
        if (deadline_) CancelDeadline();
    }

    /// The socket and one timer for every time limit (no stream wrapper with a timer per
    /// direction); idle, the timer waits for nothing.
    tcp::socket stream_;
    std::unique_ptr<asio::steady_timer> deadline_;
    std::uint64_t deadlineTick_ = 0;  ///< Tells a limit that still counts from one cancelled since.
    bool timedOut_ = false;
    beast::flat_buffer buffer_;
    Shared& shared_;
    IoThread& home_;
    std::string address_;
    std::unique_ptr<Exchange> exchange_;
    std::int64_t idleSinceMs_ = 0;
    unsigned version_ = 11;
    bool idle_ = false;
    bool keepAlive_ = true;
    bool head_ = false;
    // True from a complete request or a refusal until the connection waits for the next request or
    // closes, lingering included.
    bool busy_ = false;
    bool closing_ = false;
    std::size_t drained_ = 0;
};

// Key for the cap per address. An IPv4 client reaching an IPv6 socket appears as a mapped address;
// turning it back into plain IPv4 gives that client one count either way.
std::string AddressKey(const tcp::endpoint& peer) {
    auto address = peer.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

}  // namespace

struct HttpServer::Impl {
    // Stays first so that it is destroyed last: sessions released together with the loops still
    // call Release on it.
    Shared shared;
    // The acceptor and the timers use the first thread's loop, so they are declared after the
    // threads and go before them.
    std::vector<std::unique_ptr<IoThread>> threads;
    std::optional<tcp::acceptor> acceptor;
    std::size_t next = 0;
    int port = 0;
    std::vector<std::unique_ptr<asio::steady_timer>> timers;
    std::mutex endedMutex;
    std::condition_variable endedChanged;
    int ended = 0;
    bool stopped = false;

    void Accept() {
        // Takes the threads in turn: with three, connections go to 0, 1, 2, 0. Only the new socket
        // belongs to the target's loop; the handler runs on the acceptor's, the first thread.
        IoThread& target = *threads[next++ % threads.size()];
        acceptor->async_accept(target.ctx, [this, &target](beast::error_code ec, tcp::socket socket) {
            // An accept that had succeeded just before the acceptor closed arrives without an
            // error, hence the second test. Returning without another Accept ends the chain.
            if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
            if (ec) {
                // Out of descriptors or similar: wait a moment rather than spin on the error.
                auto timer = std::make_shared<asio::steady_timer>(threads[0]->ctx, milliseconds(50));
                timer->async_wait([this, timer](beast::error_code waitEc) {
                    if (!waitEc && acceptor && acceptor->is_open()) Accept();
                });
                return;
            }
            Admit(std::move(socket), target);
            Accept();
        });
    }

    void Admit(tcp::socket socket, IoThread& target) {
        beast::error_code ec;
        // Fails when the client has already gone; nothing has been counted by then, so nothing
        // needs releasing.
        const auto peer = socket.remote_endpoint(ec);
        if (ec) return;
        const std::string address = AddressKey(peer);
        HttpEvent why{};
        if (shared.stopping || !shared.Admit(address, why)) {
            if (!shared.stopping) shared.Event(why);
            socket.close(ec);
            return;
        }
        socket.set_option(tcp::no_delay(true), ec);
        auto session = std::make_shared<Session>(std::move(socket), shared, target, address);
        // Begin is posted because this runs on the first thread, while the session may belong to
        // another.
        asio::post(target.ctx, [session] { session->Begin(); });
    }
};

HttpServer::HttpServer() = default;

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(const HttpSettings& settings, Handler handler, RefusalReply refusal, EventFn events,
                       std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        impl_.reset();
        return false;
    };
    if (impl_) return fail("already running");
    impl_ = std::make_unique<Impl>();
    Impl& impl = *impl_;
    impl.shared.settings = settings;
    impl.shared.handler = std::move(handler);
    impl.shared.refusal = std::move(refusal);
    impl.shared.events = std::move(events);
    int count = settings.ioThreads;
    if (count <= 0) count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 0; i < count; ++i) impl.threads.push_back(std::make_unique<IoThread>());

    const std::string where = settings.port == 0 ? settings.host : settings.host + ":" + std::to_string(settings.port);
    beast::error_code ec;
    auto address = asio::ip::make_address(settings.host, ec);
    if (ec) {
        tcp::resolver resolver(impl.threads[0]->ctx);
        const auto found = resolver.resolve(settings.host, "", ec);
        if (ec || found.empty()) return fail("cannot listen on " + where);
        address = found.begin()->endpoint().address();
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(settings.port));
    impl.acceptor.emplace(impl.threads[0]->ctx);
    impl.acceptor->open(endpoint.protocol(), ec);
    if (!ec) impl.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl.acceptor->bind(endpoint, ec);
    if (!ec) impl.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail("cannot listen on " + where);
    impl.port = impl.acceptor->local_endpoint(ec).port();
    if (ec) return fail("cannot listen on " + where);

    impl.Accept();
    const int sweepMs = std::clamp(settings.idleTimeoutMs / 8, 10, 1000);
    for (auto& t : impl.threads) {
        IoThread* home = t.get();
        auto sweep = std::make_shared<std::function<void(beast::error_code)>>();
        // The shared function holds itself only through the pending wait; cancelling ends it.
        *sweep = [home, sweepMs, weak = std::weak_ptr(sweep)](beast::error_code ec) {
            if (ec) return;
            const std::int64_t now = NowMs();
            std::vector<std::weak_ptr<Session>> expired;
            {
                std::lock_guard lock(home->mutex);
                for (Session* s : home->sessions) {
                    if (s->IdleTooLong(now)) expired.push_back(s->weak_from_this());
                }
            }
            for (auto& w : expired) {
                if (auto s = w.lock()) s->EndIdle();
            }
            if (auto again = weak.lock()) {
                home->sweeper.expires_after(milliseconds(sweepMs));
                home->sweeper.async_wait([again](beast::error_code e) { (*again)(e); });
            }
        };
        home->sweeper.expires_after(milliseconds(sweepMs));
        home->sweeper.async_wait([sweep](beast::error_code e) { (*sweep)(e); });
        t->guard.emplace(t->ctx.get_executor());
        IoThread* raw = t.get();
        t->thread = std::thread([&impl, raw] {
            raw->ctx.run();
            std::lock_guard lock(impl.endedMutex);
            ++impl.ended;
            impl.endedChanged.notify_all();
        });
    }
    return true;
}

int HttpServer::Port() const { return impl_ ? impl_->port : 0; }

int HttpServer::IoThreads() const { return impl_ ? static_cast<int>(impl_->threads.size()) : 0; }

int HttpServer::OpenConnections() const { return impl_ ? impl_->shared.open.load() : 0; }

// Calls fn repeatedly on the first I/O thread, first after one full period. The next wait starts
// when fn returns: with a period of 1000 ms and 200 ms of work, calls begin 1200 ms apart. A slow
// fn also holds up accepting.
void HttpServer::Every(int periodMs, std::function<void()> fn) {
    if (!impl_) return;
    auto& ctx = impl_->threads[0]->ctx;
    impl_->timers.push_back(std::make_unique<asio::steady_timer>(ctx));
    asio::steady_timer* timer = impl_->timers.back().get();
    auto tick = std::make_shared<std::function<void(beast::error_code)>>();
    // The shared function holds itself only through the pending wait; cancelling ends it.
    *tick = [timer, periodMs, fn = std::move(fn), weak = std::weak_ptr(tick)](beast::error_code ec) {
        if (ec) return;
        fn();
        if (auto again = weak.lock()) {
            timer->expires_after(milliseconds(periodMs));
            timer->async_wait([again](beast::error_code e) { (*again)(e); });
        }
    };
    // The timer is first armed on its own loop, so the calling thread does not touch it while that
    // loop runs.
    asio::post(ctx, [timer, periodMs, tick] {
        timer->expires_after(milliseconds(periodMs));
        timer->async_wait([tick](beast::error_code e) { (*tick)(e); });
    });
}

void HttpServer::StopAccepting() {
    if (!impl_) return;
    Impl& impl = *impl_;
    std::promise<void> done;
    auto future = done.get_future();
    // Closed on the thread that uses it, with the caller waiting until that is done. Calling this
    // from the first I/O thread itself would wait forever. Open connections carry on.
    asio::post(impl.threads[0]->ctx, [&impl, &done] {
        beast::error_code ec;
        if (impl.acceptor) impl.acceptor->close(ec);
        done.set_value();
    });
    future.wait();
}

void HttpServer::Stop() {
    if (!impl_) return;
    Impl& impl = *impl_;
    StopAccepting();
    impl.shared.stopping = true;
    asio::post(impl.threads[0]->ctx, [&impl] {
        for (auto& timer : impl.timers) timer->cancel();
    });
    for (auto& t : impl.threads) {
        IoThread* raw = t.get();
        asio::post(raw->ctx, [raw] {
            raw->sweeper.cancel();
            std::vector<std::weak_ptr<Session>> open;
            {
                std::lock_guard lock(raw->mutex);
                for (Session* s : raw->sessions) open.push_back(s->weak_from_this());
            }
            for (auto& weak : open) {
                if (auto s = weak.lock()) s->Shutdown();
            }
        });
        t->guard.reset();
    }
    {
        std::unique_lock lock(impl.endedMutex);
        impl.endedChanged.wait_for(lock, kStopGrace, [&] { return impl.ended == static_cast<int>(impl.threads.size()); });
    }
    for (auto& t : impl.threads) t->ctx.stop();
    for (auto& t : impl.threads) {
        if (t->thread.joinable()) t->thread.join();
    }
    // Handlers that never ran still hold connections; they go with their loops, after these.
    impl.timers.clear();
    impl.acceptor.reset();
    impl_.reset();
}

}  // namespace lg::server
