// lumigrid-server started while its PostgreSQL database cannot be reached: it says so, tries again
// with a growing pause instead of exiting (so that systemd never gives up on it), starts serving
// once the database answers, and a stop signal while it waits ends it cleanly. The database
// "comes up" as a relay to the test cluster that starts listening on the address late.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include <libpq-fe.h>
#include <signal.h>

#include <chrono>

#include "child_process.h"
#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

/// Relays every connection to 127.0.0.1:port on to 127.0.0.1:target, once Start is called.
class LateRelay {
public:
    // Nothing listens on the port until Start, so until then a client that connects to it is
    // refused, just as if the database were down.
    LateRelay(int port, int target) : port_(port), target_(target) {}
    // The order matters. The flag is set first, and the shutdown wakes the accepting thread from
    // its poll. That thread is joined before pumps_ is walked, because it appends to the vector.
    // The listener is closed last, so its descriptor number cannot be reused while Accept still
    // polls it.
    ~LateRelay() {
        stop_ = true;
        if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        for (auto& t : pumps_) t.join();
        if (listener_ >= 0) close(listener_);
    }
    // Returns false when the port cannot be bound or listened on. No thread runs then, and the
    // destructor still closes the socket.
    bool Start() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        // Without this option the bind could fail while older connections on the same port linger
        // in TIME_WAIT.
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = Address(port_);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 64) != 0) return false;
        thread_ = std::thread([this] { Accept(); });
        return true;
    }

private:
    static sockaddr_in Address(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Runs on thread_, the only one that touches pumps_ until the destructor has joined it. The
    // 100 ms poll timeout bounds how long a set stop_ goes unnoticed.
    void Accept() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = Address(target_);
            // When the target refuses, only this client is dropped; the relay goes on listening
            // for the next one.
            if (connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                close(client);
                close(server);
                continue;
            }
            pumps_.emplace_back([this, client, server] { Pump(client, server); });
        }
    }
    // One thread carries both directions of a connection and owns both descriptors, which it
    // closes when it ends.
    void Pump(int a, int b) {
        char buf[16384];
        pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        while (!stop_) {
            if (poll(fds, 2, 100) <= 0) continue;
            bool ended = false;
            for (int i = 0; i < 2 && !ended; ++i) {
                // A hang-up or error counts as readable, so that the read below returns 0 or -1
                // and ends the loop instead of polling the dead socket over and over.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = read(fds[i].fd, buf, sizeof buf);
                // The index 1 - i picks the other side: bytes read from fds[0] go to fds[1] and
                // the reverse. End of stream on either side ends both.
                ended = n <= 0 || write(fds[1 - i].fd, buf, static_cast<std::size_t>(n)) != n;
            }
            if (ended) break;
        }
        close(a);
        close(b);
    }

    int port_;
    int target_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> pumps_;
};

TEST(PostgresCluster, AServerStartedWhileTheDatabaseIsDownWaitsForItAndThenServes) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    test::TestDatabase db;
    const std::string url = db.ConnectionString();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(url, m, std::regex(":(\\d+)/"))) << url;
    const int clusterPort = std::stoi(m[1]);
    const int latePort = test::FreeLoopbackPort();
    // Only the port changes: with a late port of 6000, ":5433/" becomes ":6000/" and the user,
    // host and database name stay. The server thus reaches the same database, but through the
    // relay.
    const std::string lateUrl = std::regex_replace(url, std::regex(":\\d+/"), ":" + std::to_string(latePort) + "/",
                                                   std::regex_constants::format_first_only);
    test::ChildProcess server;
    const std::string program = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server";
    ASSERT_TRUE(server.Spawn({program, "--database", lateUrl, "--port", std::to_string(test::FreeLoopbackPort())}, true,
                             true));
    // Twice refused, each time said, the pause growing.
    std::string said = server.ReadUntil("trying again in 2 s", 20000);
    EXPECT_NE(said.find("cannot connect to"), std::string::npos) << said;
    // The 1 s message comes before the one waited for, so finding both in the same text shows that
    // the pause grew from 1 s to 2 s.
    ASSERT_NE(said.find("trying again in 1 s"), std::string::npos) << said;
    ASSERT_NE(said.find("trying again in 2 s"), std::string::npos) << said;
    EXPECT_EQ(said.find("listening on"), std::string::npos);
    // The database comes up: the next try succeeds.
    LateRelay relay(latePort, clusterPort);
    ASSERT_TRUE(relay.Start());
    said = server.ReadUntil("listening on", 30000);
    EXPECT_NE(said.find("listening on http://127.0.0.1:"), std::string::npos) << said;
    server.Kill(SIGTERM);
}

TEST(PostgresCluster, AStopSignalWhileWaitingForTheDatabaseEndsTheServerCleanly) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    test::ChildProcess server;
    const std::string program = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server";
    const std::string nowhere = "postgresql://lumigrid@127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/none";
    ASSERT_TRUE(server.Spawn({program, "--database", nowhere, "--port", "0"}, true, true));
    // Seeing the message first proves that the server has reached its waiting loop, so the signal
    // tests that wait and not the program's start.
    ASSERT_NE(server.ReadUntil("trying again in 1 s", 20000).find("trying again in 1 s"), std::string::npos);
    kill(server.pid(), SIGTERM);
    EXPECT_EQ(server.Wait(5000), 0);
}

/// The server's own sessions on its database (by their application name), as process ids.
std::vector<int> ServerBackends(const std::string& url) {
    std::vector<int> pids;
    PGconn* conn = PQconnectdb(url.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult* r = PQexec(conn,
                             "SELECT pid FROM pg_stat_activity WHERE datname = current_database()"
                             " AND application_name = 'lumigrid-server'");
        for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i) {
            pids.push_back(std::atoi(PQgetvalue(r, i, 0)));
        }
        PQclear(r);
    }
    // libpq wants PQfinish even for a connection that failed, since the object is allocated either
    // way.
    PQfinish(conn);
    return pids;
}

TEST(PostgresCluster, StoppedDatabaseBackendsGetEveryRequestA503WithinTheDeadline) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    ServerSettings s;
    s.storeDeadlineMs = 1000;
    test::ServerHarness h(s);
    const std::string device = "device-stall-pg-01";
    ASSERT_EQ(h.Post(protocol::kMakeDeviceIdPath, test::RegisterFields(device, "Ann"))->status, 200);
    const std::vector<int> backends = ServerBackends(h.settings().database);
    ASSERT_FALSE(backends.empty());
    // A stopped process keeps its sockets open, so the server sees silence and not a broken
    // connection. Only its own deadline can end the request.
    for (const int pid : backends) kill(pid, SIGSTOP);
    const auto start = std::chrono::steady_clock::now();
    const auto save = h.Post(protocol::kSavePointPath, test::SaveFields(device, 0, 0, {}));
    const auto read = h.Post(protocol::kGetPointPath, {{"Device_uid", device}});
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The backends are woken before the first assertion on the replies, because a failing ASSERT
    // returns at once and would leave them frozen.
    for (const int pid : backends) kill(pid, SIGCONT);
    ASSERT_TRUE(save);
    ASSERT_TRUE(read);
    EXPECT_EQ(save->status, 503) << save->body;
    EXPECT_EQ(read->status, 503) << read->body;
    EXPECT_EQ(save->get_header_value("Retry-After"), "1");
    // The two requests run one after the other with a deadline of 1000 ms each, so about 2000 ms
    // is expected and the limit leaves room for a slow machine.
    EXPECT_LT(took, 6000) << "answered at the deadline, not when the database came back";
    // Back again, the server serves as before (sessions the stall broke are opened anew).
    bool served = false;
    // Up to 50 tries with 100 ms between them give the server about 5 s, plus the requests' own
    // time, to replace its broken sessions.
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        served = h.Post(protocol::kGetPointPath, {{"Device_uid", device}})->status == 200;
        if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(served);
}

}  // namespace
}  // namespace lg::server
