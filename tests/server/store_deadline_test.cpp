// A store that stops answering: every request is answered 503 with Retry-After within the store
// deadline, and a request that had not reached the store by then is never applied afterwards.
// The stall is a gate in front of the store under test, opened by the test; every wait is bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using Clock = std::chrono::steady_clock;

/// Passes every call to a store the test owns; saves wait at the gate while it is closed.
class StallingStore final : public PlayerStore {
public:
    explicit StallingStore(PlayerStore& inner) : inner_(inner) {}
    void Close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    int SavesStarted() const { return *savesStarted_; }
    /// The count of saves begun, readable after the server (which owns the store) is gone.
    std::shared_ptr<const std::atomic<int>> SavesStartedCounter() const { return savesStarted_; }

    Result<WriteOutcome> Register(const std::string& k, const std::string& n, std::int32_t p, std::int64_t t,
                                  std::int64_t point) override {
        return inner_.Register(k, n, p, t, point);
    }
    Result<std::optional<PlayerRecord>> Find(const std::string& k) override { return inner_.Find(k); }
    Result<WriteOutcome> SaveProgress(const std::string& k, const ProgressSave& s, std::int64_t t) override {
        {
            std::unique_lock lock(mutex_);
            ++*savesStarted_;
            changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
        }
        return inner_.SaveProgress(k, s, t);
    }
    Result<WriteOutcome> SaveName(const std::string& k, const std::string& n) override { return inner_.SaveName(k, n); }
    Result<WriteOutcome> RecordMoreGame(const std::string& k, std::int64_t t) override {
        return inner_.RecordMoreGame(k, t);
    }
    Result<WriteOutcome> SetSecret(const std::string& k, const std::string& e, const std::string& n) override {
        return inner_.SetSecret(k, e, n);
    }
    Result<WriteOutcome> SetTransferCode(const std::string& k, const std::string& c, std::int64_t e,
                                         const TransferExtras& x) override {
        return inner_.SetTransferCode(k, c, e, x);
    }
    Result<std::optional<TransferExtras>> TakeOver(const std::string& c, const std::string& k, const std::string& s,
                                                   std::int64_t t) override {
        return inner_.TakeOver(c, k, s, t);
    }
    Result<std::vector<RankRow>> TopRanks(int limit) override { return inner_.TopRanks(limit); }
    Result<std::vector<PlayerRecord>> AllPlayers() override { return inner_.AllPlayers(); }
    Status CheckIntegrity() override { return inner_.CheckIntegrity(); }

private:
    PlayerStore& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    std::shared_ptr<std::atomic<int>> savesStarted_ = std::make_shared<std::atomic<int>>(0);
};

TEST(StoreDeadline, AStalledStoreIsAnswered503InTimeAndQueuedWritesAreNeverAppliedLater) {
    test::TestDatabase db;
    std::unique_ptr<PlayerStore> inner = db.Open();
    ASSERT_TRUE(inner);
    auto owned = std::make_unique<StallingStore>(*inner);
    StallingStore& stalling = *owned;
    const auto savesStarted = stalling.SavesStartedCounter();
    ServerSettings s;
    s.storeDeadlineMs = 300;
    s.threads = 1;  // one write at a time: the second save waits behind the stalled first
    s.coinAllowance = 1000;
    GameServer server;
    std::string error;
    ASSERT_TRUE(server.Start(s, std::move(owned), &error)) << error;
    const std::string device = "device-stall-0001";
    test::HttpClient register_("127.0.0.1", server.Port());
    register_.set_read_timeout(10);
    const auto registered = register_.Post(std::string(proto::kMakeDeviceIdPath),
                                           test::FormBody(test::RegisterFields(device, "Ann")),
                                           "application/x-www-form-urlencoded");
    ASSERT_EQ(registered->status, 200);
    const std::string secret = test::ServerHarness::SecretOf(registered->body);
    const auto save = [&](long long point) {
        test::Fields fields = test::SaveFields(device, point, 0, {});
        fields.emplace_back(std::string(proto::kFieldDeviceSecret), secret);
        return test::FormBody(fields);
    };

    stalling.Close();
    test::HttpClient first("127.0.0.1", server.Port());
    test::HttpClient second("127.0.0.1", server.Port());
    first.set_read_timeout(10);
    second.set_read_timeout(10);
    const auto start = Clock::now();
    const auto a = first.Post(std::string(proto::kSavePointPath), save(100), "application/x-www-form-urlencoded");
    const auto b = second.Post(std::string(proto::kSavePointPath), save(200), "application/x-www-form-urlencoded");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    for (const auto* res : {&a, &b}) {
        EXPECT_EQ((*res)->status, 503) << (*res)->body;
        EXPECT_EQ((*res)->get_header_value("Retry-After"), "1");
        EXPECT_EQ((*res)->body, R"([{"result":"error","message":"store too slow, try again later"}])");
    }
    EXPECT_LT(took, 5000) << "both answered at their deadline, not when the store came back";
    EXPECT_EQ(stalling.SavesStarted(), 1);

    // The store comes back: the save it was working on finishes; the one still queued at its
    // deadline never runs.
    stalling.Open();
    server.Stop();  // the store goes with the server
    EXPECT_EQ(savesStarted->load(), 1);
    const auto row = inner->Find(DeviceKey(device));
    ASSERT_TRUE(row.ok() && row->has_value());
    EXPECT_NE((*row)->point, 200);
}

TEST(StoreDeadline, AnAnswerInTimeIsTheStoresOwn) {
    ServerSettings s;
    s.storeDeadlineMs = 5000;
    test::ServerHarness h(s);
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, test::RegisterFields("device-stall-0002", "Ann"))->status, 200);
    const auto res = h.Post(proto::kSavePointPath, test::SaveFields("device-stall-0002", 10, 0, {}));
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->body, R"([{"result":"ok"}])");
}

}  // namespace
}  // namespace lg::server
