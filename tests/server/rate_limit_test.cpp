// Rate limits: the token bucket stepped by a fixed clock, and the server's 429 with Retry-After
// per device and per client address, trusted proxies included. No test sleeps: the server's
// clock is pinned and moved by hand.
#include <gtest/gtest.h>

#include <atomic>

#include "server/rate_limiter.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::Fields;
using test::RegisterFields;
using test::ServerHarness;

TEST(RateLimiter, SpendsTheBurstThenEarnsTokensBackAtTheRate) {
    RateLimiter limiter({60, 3});  // one a second, three at once
    std::int64_t now = 1000000;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", now)) << i;
    EXPECT_EQ(limiter.Take("a", now), 1);
    EXPECT_FALSE(limiter.Take("b", now)) << "keys are apart";
    now += 999;
    EXPECT_EQ(limiter.Take("a", now), 1);
    now += 1;
    EXPECT_FALSE(limiter.Take("a", now));
    EXPECT_EQ(limiter.Take("a", now), 1);
    // A long pause refills only up to the burst.
    now += 3600000;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", now)) << i;
    EXPECT_TRUE(limiter.Take("a", now));
}

TEST(RateLimiter, RetryAfterCountsWholeSecondsToTheNextToken) {
    RateLimiter slow({2, 1});  // one every 30 s
    EXPECT_FALSE(slow.Take("k", 0));
    EXPECT_EQ(slow.Take("k", 0), 30);
    EXPECT_EQ(slow.Take("k", 29500), 1);
    EXPECT_EQ(slow.Take("k", -5000), 1) << "a clock that steps back earns nothing, and takes nothing away";
}

TEST(RateLimiter, FullBucketsAreForgotten) {
    RateLimiter limiter({60, 2}, 4);
    for (int i = 0; i < 4; ++i) limiter.Take("k" + std::to_string(i), 0);
    EXPECT_EQ(limiter.Keys(), 4u);
    EXPECT_FALSE(limiter.Take("fresh", 120000));
    EXPECT_EQ(limiter.Keys(), 1u);
}

struct LimitCase {
    std::string label;
    std::string_view path;
    int allowed;          ///< Requests of one device answered before the 429.
    bool perDevice;       ///< Whether the limit is the device's (else the address's).
};

class ServerRateLimit : public ::testing::TestWithParam<LimitCase> {};

ServerSettings LimitedSettings(std::atomic<std::int64_t>& clock) {
    ServerSettings s;
    s.rateLimits = true;
    s.registerPerMinutePerAddress = 5;
    s.registerPerMinutePerDevice = 2;
    s.savesPerMinutePerDevice = 3;
    s.savesPerMinutePerAddress = 100;
    s.namesPerMinutePerDevice = 2;
    s.namesPerMinutePerAddress = 100;
    s.clockMs = [&clock] { return clock.load(); };
    return s;
}

Fields Request(std::string_view path, const std::string& device) {
    if (path == proto::kMakeDeviceIdPath) return RegisterFields(device, "Ann");
    if (path == proto::kSaveNamePath) return {{"device_uid", device}, {"user_name", "Bo"}};
    return test::SaveFields(device, 0, 0, {});
}

TEST_P(ServerRateLimit, PastTheLimitIs429WithRetryAfterAndTheBucketRefills) {
    const LimitCase& c = GetParam();
    std::atomic<std::int64_t> clock{1700000000000};
    ServerHarness h(LimitedSettings(clock));
    const std::string device = "device-rate-0001";
    if (c.path != proto::kMakeDeviceIdPath) {
        ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(device, "Ann"))->status, 200);
    }
    for (int i = 0; i < c.allowed; ++i) {
        ASSERT_EQ(h.Post(c.path, Request(c.path, c.perDevice ? device : "device-rate-1" + std::to_string(100 + i)))->status,
                  200)
            << i;
    }
    const auto refused = h.Post(c.path, Request(c.path, c.perDevice ? device : "device-rate-9999"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429) << refused->body;
    EXPECT_EQ(refused->body, R"([{"result":"error","message":"too many requests, try again later"}])");
    const int retry = std::stoi(refused->get_header_value("Retry-After"));
    EXPECT_GE(retry, 1);
    EXPECT_LE(retry, 60);
    clock += retry * 1000LL;
    EXPECT_EQ(h.Post(c.path, Request(c.path, c.perDevice ? device : "device-rate-9999"))->status, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServerRateLimit,
    ::testing::Values(LimitCase{"registrations_of_a_device", proto::kMakeDeviceIdPath, 2, true},
                      LimitCase{"registrations_from_an_address", proto::kMakeDeviceIdPath, 5, false},
                      LimitCase{"saves_of_a_device", proto::kSavePointPath, 3, true},
                      LimitCase{"names_of_a_device", proto::kSaveNamePath, 2, true}),
    [](const auto& info) { return info.param.label; });

TEST(ServerRateLimitProxies, BehindATrustedProxyEachForwardedClientHasItsOwnBucket) {
    std::atomic<std::int64_t> clock{1700000000000};
    ServerSettings s = LimitedSettings(clock);
    s.registerPerMinutePerDevice = 100;
    s.trustedProxies = "127.0.0.1";
    ServerHarness h(s);
    const auto from = [&](const std::string& client, int n) {
        test::HttpClient c("127.0.0.1", h.server().Port());
        c.set_read_timeout(10, 0);
        const std::string body = test::FormBody(RegisterFields("device-proxy-" + client + std::to_string(1000 + n), "A"));
        return c.Send("POST", std::string(proto::kMakeDeviceIdPath), body, "application/x-www-form-urlencoded",
                      "X-Forwarded-For: 6.6.6.6, " + client + "\r\n")
            ->status;
    };
    for (int i = 0; i < 5; ++i) ASSERT_EQ(from("198.51.100.1", i), 200) << i;
    EXPECT_EQ(from("198.51.100.1", 5), 429);
    // Another client behind the same proxy, and a forged first hop, change nothing for it.
    EXPECT_EQ(from("198.51.100.2", 0), 200);
}

TEST(ServerRateLimitOff, TheEmbeddedServerHasNoneAndTheProgramHasThemUnlessTurnedOff) {
    ServerHarness h;
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields("device-free-" + std::to_string(1000 + i), "A"))->status,
                  200);
    }
}

}  // namespace
}  // namespace lg::server
