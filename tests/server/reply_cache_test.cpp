// The shared reply cache: one build for everybody waiting, a change answered by a build that
// started after it, an old copy rebuilt, a refused build not kept. The clock is stepped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "server/reply_cache.h"

namespace lg::server {
namespace {

using Bytes = ReplyCache::Bytes;

/// Builds that the test finishes by hand, in order.
struct ManualBuilds {
    std::vector<std::function<void(Result<Bytes>)>> pending;
    bool refuse = false;

    ReplyCache::Build Builder() {
        return [this](std::function<void(Result<Bytes>)> done) {
            if (refuse) return false;
            pending.push_back(std::move(done));
            return true;
        };
    }
    void Finish(std::size_t i, const std::string& text) { pending.at(i)(Bytes(std::make_shared<const std::string>(text))); }
};

struct ReplyCacheTest : ::testing::Test {
    std::int64_t now = 1000;
    ReplyCache cache{500, [this] { return now; }};
    ManualBuilds builds;
    std::vector<std::string> got;

    void Ask(const std::string& key = "rank") {
        cache.Get(key, builds.Builder(), [this](const Result<Bytes>& r) { got.push_back(r.ok() ? **r : "error: " + r.error()); });
    }
};

TEST_F(ReplyCacheTest, EveryoneWaitingSharesOneBuildAndLaterAsksAreHits) {
    Ask();
    Ask();
    Ask();
    ASSERT_EQ(builds.pending.size(), 1u);
    EXPECT_TRUE(got.empty());
    builds.Finish(0, "list");
    EXPECT_EQ(got, (std::vector<std::string>{"list", "list", "list"}));
    Ask();
    EXPECT_EQ(builds.pending.size(), 1u);
    EXPECT_EQ(got.back(), "list");
    EXPECT_EQ(cache.Stats().hits, 1u);
    EXPECT_EQ(cache.Stats().misses, 3u);
    EXPECT_EQ(cache.Stats().builds, 1u);
}

TEST_F(ReplyCacheTest, AChangeDuringABuildIsAnsweredByABuildStartedAfterIt) {
    Ask();                      // build 0 starts
    cache.Invalidate("rank");   // a save lands while it runs
    Ask();                      // must not be served by build 0
    ASSERT_EQ(builds.pending.size(), 1u);
    builds.Finish(0, "before");
    EXPECT_EQ(got, (std::vector<std::string>{"before"}));
    ASSERT_EQ(builds.pending.size(), 2u);  // started for the later asker
    builds.Finish(1, "after");
    EXPECT_EQ(got, (std::vector<std::string>{"before", "after"}));
    Ask();
    EXPECT_EQ(got.back(), "after");
    EXPECT_EQ(builds.pending.size(), 2u);
}

TEST_F(ReplyCacheTest, ACopyOlderThanTheIntervalIsRebuiltAndAnInvalidatedOneAtOnce) {
    Ask();
    builds.Finish(0, "one");
    now += 499;
    Ask();
    EXPECT_EQ(builds.pending.size(), 1u);
    now += 1;
    Ask();
    ASSERT_EQ(builds.pending.size(), 2u);
    builds.Finish(1, "two");
    cache.InvalidateAll();
    Ask();
    ASSERT_EQ(builds.pending.size(), 3u);
    builds.Finish(2, "three");
    EXPECT_EQ(got, (std::vector<std::string>{"one", "one", "two", "three"}));
}

TEST_F(ReplyCacheTest, ARefusedBuildTellsTheWaitersAndKeepsNothing) {
    builds.refuse = true;
    Ask();
    EXPECT_EQ(got, (std::vector<std::string>{"error: busy"}));
    builds.refuse = false;
    Ask();
    ASSERT_EQ(builds.pending.size(), 1u);
    builds.pending[0](Result<Bytes>::Fail("disk on fire"));
    EXPECT_EQ(got.back(), "error: disk on fire");
    Ask();
    EXPECT_EQ(builds.pending.size(), 2u);
}

TEST_F(ReplyCacheTest, KeysAreCachedApart) {
    Ask("rank");
    Ask("daily:2027-01-04");
    ASSERT_EQ(builds.pending.size(), 2u);
    builds.Finish(0, "all time");
    builds.Finish(1, "today");
    cache.Invalidate("daily:2027-01-04");
    Ask("rank");
    EXPECT_EQ(got, (std::vector<std::string>{"all time", "today", "all time"}));
    EXPECT_EQ(builds.pending.size(), 2u);
}

}  // namespace
}  // namespace lg::server
