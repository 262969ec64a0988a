// What operators see of a running server: /metrics, /healthz and /readyz on the admin address,
// counters that add up to the requests sent while it was scraped under load, and JSON log lines
// with a request id and the client address but never a device id.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>

#include "engine/core/json.h"
#include "server/game_server.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::HttpClient;
using test::RegisterFields;
using test::SaveFields;
using test::ServerHarness;

/// A scrape as "name{labels}" -> value.
std::map<std::string, double> ParseMetrics(const std::string& text) {
    std::map<std::string, double> samples;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Blank lines and lines starting with # hold no sample. The empty check has to come first,
        // because line[0] is read right after it.
        if (line.empty() || line[0] == '#') continue;
        // The split is at the last space because label values may hold spaces themselves:
        // {cause="400 unknown device"} 100 must give the whole labelled name as key and 100 as
        // value.
        const std::size_t space = line.rfind(' ');
        EXPECT_NE(space, std::string::npos) << line;
        // EXPECT_NE only records the failure and goes on, so the line is skipped here; npos + 1
        // would wrap to 0 and hand the whole line to std::stod.
        if (space == std::string::npos) continue;
        // std::stod throws when the text does not start with a number. A series that appears twice
        // keeps its later value.
        samples[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    return samples;
}

// Matches by prefix, so a bare metric name adds up its series over all their labels. The prefix
// also catches longer metric names, which is why the histogram is summed with its full _count
// name: its buckets would otherwise be added in. No match gives 0.
double Sum(const std::map<std::string, double>& samples, const std::string& prefix) {
    double total = 0;
    for (const auto& [key, value] : samples) {
        if (key.rfind(prefix, 0) == 0) total += value;
    }
    return total;
}

// The text must equal a ParseMetrics key character for character, label order included, because
// the tests look it up with at(), which throws on a missing key. Series("x", "/a", 200) gives
// x{route="/a",status="200"}.
std::string Series(std::string_view name, std::string_view route, int status) {
    return std::string(name) + "{route=\"" + std::string(route) + "\",status=\"" + std::to_string(status) + "\"}";
}

// Turns the admin address on without naming a fixed port, so tests must ask the running server for
// AdminPort() before they connect.
ServerSettings WithAdmin() {
    ServerSettings s;
    s.admin = "0";
    return s;
}

TEST(Operations, HealthAndReadinessAnswerOnTheAdminAddressOnly) {
    ServerHarness h(WithAdmin());
    ASSERT_NE(h.server().AdminPort(), 0);
    HttpClient admin("127.0.0.1", h.server().AdminPort());
    EXPECT_EQ(admin.Get("/healthz")->status, 200);
    const auto ready = admin.Get("/readyz");
    EXPECT_EQ(ready->status, 200);
    EXPECT_EQ(ready->body, "ready\n");
    // The separation is checked both ways: a game route is unknown on the admin address, and
    // /metrics is unknown on the players' address.
    EXPECT_EQ(admin.Get("/Lumigrid/ws_rank_db_category.php")->status, 404);
    EXPECT_EQ(h.Get("/metrics")->status, 404) << "the players' address serves no metrics";

    // With default settings there is no admin address, which AdminPort() reports as 0.
    ServerHarness off;
    EXPECT_EQ(off.server().AdminPort(), 0);
}

// Four players run 25 rounds of three requests each while another thread scrapes. The exact totals
// hold only because the final scrape is taken after all those threads have been joined.
TEST(Operations, TheCountersAddUpToTheRequestsSentWhileScrapedUnderLoad) {
    ServerHarness h(WithAdmin());
    constexpr int kPlayers = 4;
    constexpr int kRounds = 25;
    for (int p = 0; p < kPlayers; ++p) {
        // The devices must exist before the threads start, or their saves would be refused. These
        // four registrations are the kPlayers term in the totals below.
        ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields("device-metrics-" + std::to_string(p), "M"))->status, 200);
    }
    // Written by this thread and read by the scraper, hence atomic. The plain scrapes counter is
    // enough because it is read only after the scraper has been joined.
    std::atomic<bool> done{false};
    int scrapes = 0;
    // An ASSERT inside the lambda leaves only the lambda: scraping stops and the test is marked
    // failed, but the main thread still runs on to its joins.
    std::thread scraper([&] {
        HttpClient admin("127.0.0.1", h.server().AdminPort());
        while (!done) {
            const auto res = admin.Get("/metrics");
            ASSERT_TRUE(res);
            ASSERT_EQ(res->status, 200);
            EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
            // The result is dropped; the call is made for its own check that each sample line of a
            // scrape taken under load can be split.
            ParseMetrics(res->body);
            ++scrapes;
        }
    });
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p) {
        players.emplace_back([&, p] {
            // Each thread has its own client, so no connection is shared between players.
            HttpClient client("127.0.0.1", h.server().Port());
            const std::string device = "device-metrics-" + std::to_string(p);
            for (int i = 0; i < kRounds; ++i) {
                CategoryCounters c{};
                c[0] = i;
                EXPECT_EQ(client.Post(std::string(proto::kSavePointPath), test::FormBody(SaveFields(device, i, 1, c)),
                                      "application/x-www-form-urlencoded")->status, 200);
                EXPECT_EQ(client.Get(std::string(proto::kRankPath))->status, 200);
                // This refusal is deliberate: it feeds both the status 400 series and the refusal
                // counter, once per round.
                EXPECT_EQ(client.Post(std::string(proto::kGetPointPath),
                                      test::FormBody({{"Device_uid", "device-never-registered"}}),
                                      "application/x-www-form-urlencoded")->status, 400);
            }
        });
    }
    // The order matters: the players finish first, so scraping goes on for as long as they send,
    // and only then is the scraper told to stop.
    for (auto& t : players) t.join();
    done = true;
    scraper.join();
    EXPECT_GT(scrapes, 0);

    HttpClient admin("127.0.0.1", h.server().AdminPort());
    const auto m = ParseMetrics(admin.Get("/metrics")->body);
    // 4 * 25 = 100, the count expected for each of the three requests sent per round.
    const double n = kPlayers * kRounds;
    EXPECT_EQ(m.at(Series("lumigrid_requests_total", proto::kMakeDeviceIdPath, 200)), kPlayers);
    EXPECT_EQ(m.at(Series("lumigrid_requests_total", proto::kSavePointPath, 200)), n);
    EXPECT_EQ(m.at(Series("lumigrid_requests_total", proto::kRankPath, 200)), n);
    EXPECT_EQ(m.at(Series("lumigrid_requests_total", proto::kGetPointPath, 400)), n);
    // 4 + 3 * 100 = 304 over all routes and statuses. A request counted under an unexpected label
    // would show here, and so would the scrapes if they were counted as requests.
    EXPECT_EQ(Sum(m, "lumigrid_requests_total"), kPlayers + 3 * n);
    EXPECT_EQ(Sum(m, "lumigrid_request_duration_seconds_count"), kPlayers + 3 * n);
    // Histogram buckets are cumulative, so the +Inf bucket holds each observation of the series
    // and must equal its request count.
    EXPECT_EQ(m.at("lumigrid_request_duration_seconds_bucket{route=\"" + std::string(proto::kRankPath) +
                   "\",status=\"200\",le=\"+Inf\"}"),
              n);
    EXPECT_EQ(m.at("lumigrid_refusals_total{cause=\"400 unknown device\"}"), n);
    // How the 100 rank requests split between hits and misses depends on timing, so only their sum
    // is fixed.
    EXPECT_EQ(m.at("lumigrid_rank_cache_total{result=\"hit\"}") + m.at("lumigrid_rank_cache_total{result=\"miss\"}"), n);
    EXPECT_GE(m.at("lumigrid_rank_cache_total{result=\"build\"}"), 1);
    // Every save was committed in some batch; on the embedded store the registrations too.
    const double writes = test::StoreUnderTest() == test::StoreKind::Sqlite ? n + kPlayers : n;
    // The sum of batch sizes is the number of writes, however they were grouped: 100 saves, plus 4
    // registrations on SQLite, makes 104.
    EXPECT_EQ(m.at("lumigrid_store_batch_size_sum"), writes);
    // Each batch is timed by one commit, so the two counts agree whatever the number of batches.
    EXPECT_EQ(m.at("lumigrid_store_commit_seconds_count"), m.at("lumigrid_store_batch_size_count"));
    // The queues must be empty by now, since the threads that sent writes have been joined after
    // getting their answers.
    EXPECT_EQ(m.at("lumigrid_store_queue_depth{kind=\"write\"}"), 0);
    EXPECT_EQ(m.at("lumigrid_store_writer_queue_depth"), 0);
    EXPECT_GE(m.at("lumigrid_open_connections"), 1);
    EXPECT_EQ(m.at("lumigrid_store_pool_connections{state=\"busy\"}"), 0);
}

TEST(Operations, JsonLogLinesCarryTheRequestAndNeverTheDeviceId) {
    ServerSettings s;
    s.logFormat = "json";
    // The test client connects from 127.0.0.1. Naming that address as a trusted proxy is what lets
    // its X-Forwarded-For header decide the logged client address.
    s.trustedProxies = "127.0.0.1";
    ServerHarness h(s);
    const std::string device = "device-secret-0123456789";
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(device, "Ann"))->status, 200);
    const auto res = h.client().Send("POST", std::string(proto::kSaveNamePath),
                                     test::FormBody({{"device_uid", device}, {"user_name", "Bo"}}),
                                     "application/x-www-form-urlencoded", "X-Forwarded-For: 203.0.113.9\r\n");
    ASSERT_EQ(res->status, 200);
    // The id in the response is the only link between this request and its log line, so it must
    // not be empty.
    const std::string id = res->get_header_value("X-Request-Id");
    EXPECT_FALSE(id.empty());
    const auto lines = h.log().Lines();
    std::optional<JsonNode> request;
    for (const auto& line : lines) {
        // The search covers all captured lines, the registration's included, and not just the line
        // of the rename.
        EXPECT_EQ(line.find(device), std::string::npos) << line;
        auto parsed = JsonNode::Parse(line);
        // Fatal, because the parsed value is dereferenced on the next lines.
        ASSERT_TRUE(parsed.ok()) << line;
        EXPECT_TRUE(parsed->Has("time") && parsed->Has("level")) << line;
        if ((*parsed)["request_id"].AsString() == id) request = *parsed;
    }
    ASSERT_TRUE(request) << "no line for request " << id;
    EXPECT_EQ((*request)["route"].AsString(), proto::kSaveNamePath);
    EXPECT_EQ((*request)["method"].AsString(), "POST");
    EXPECT_EQ((*request)["status"].AsInt(), 200);
    EXPECT_EQ((*request)["client"].AsString(), "203.0.113.9");
    // Only the presence is checked, since the value differs from run to run.
    EXPECT_TRUE((*request).Has("latency_ms"));
}

// Each pair holds one bad setting beside a good one: a port that is not a number, an address
// without a host, and an unknown log format with a valid admin value. Start must return false and
// fill in the error.
TEST(Operations, AWrongAdminAddressOrLogFormatStopsTheStart) {
    for (const auto& [admin, format] : std::vector<std::pair<std::string, std::string>>{
             {"localhost:http", "text"}, {":8080", "text"}, {"0", "xml"}}) {
        ServerSettings s;
        s.admin = admin;
        s.logFormat = format;
        // A working database is supplied so that the setting under test is the only reason for the
        // start to fail.
        test::TestDatabase db;
        s.database = db.ConnectionString();
        GameServer server;
        std::string error;
        EXPECT_FALSE(server.Start(s, &error)) << admin << " " << format;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace lg::server
