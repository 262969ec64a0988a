// The typed results the server client raises with each reply: the game listens to these rather
// than watching the common manager's flags, and a listener bound to its owner ends with it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "online/online_test_support.h"
#include "protocol/protocol.h"

namespace lg::test {
namespace {

// The listeners copy what the client raises into the fields below. States and transfers are
// appended, so a test can check their order and that nothing came twice; the other three keep the
// latest result, and an empty optional means none was raised.
class SyncResultsTest : public FakeServerTest {
protected:
    SyncResultsTest() {
        // This component is the owner the listeners are bound to, so destroying its object ends
        // them.
        listener = &engine.CreateObject("Listener").AddComponent<RoutineRunner>();
        common->sync.connection.AddListener(*listener, [this](ConnectionState s) { states.push_back(s); });
        common->sync.playerRecord.AddListener(*listener, [this](const PlayerRecord& r) { record = r; });
        common->sync.rankList.AddListener(*listener, [this](const RankList& l) { ranks = l; });
        common->sync.ownStanding.AddListener(*listener, [this](const OwnStanding& s) { standing = s; });
        common->sync.transfer.AddListener(*listener, [this](const TransferResult& t) { transfers.push_back(t); });
    }
    ~SyncResultsTest() override {
        // The common manager outlives the test's scene; these listeners must not.
        common->sync = SyncEvents{};
    }
    void Reply(std::string_view path, HttpFakeReply reply) { http->SetReply(std::string(path), std::move(reply)); }

    RoutineRunner* listener = nullptr;
    std::vector<ConnectionState> states;
    std::optional<PlayerRecord> record;
    std::optional<RankList> ranks;
    std::optional<OwnStanding> standing;
    std::vector<TransferResult> transfers;
};

// Only MakeDeviceId is started, yet the record arrives: that routine goes on to ask for the
// points. The system info is requested separately, and its reply is what raises Synchronised, so
// states is still empty after the first part.
TEST_F(SyncResultsTest, TheStartUpChainHandsOverTheRecordThenTheSynchronisation) {
    Reply(protocol::kMakeDeviceIdPath, {200, R"([{"result":"ok"}])", ""});
    // The point total comes as a string and the level as a number, and both end up as integers.
    // Counters are named from 1 but stored from 0: c1 lands in counters[0] and c38 in
    // counters[37].
    Reply(protocol::kGetPointPath, {200, R"([{"name":"ZED","point":"500","level":3,"c1":2,"c38":7}])", ""});
    Reply(protocol::kGetSystemInfoPath, {200, R"([{"version":"1003"}])", ""});
    runner->StartRoutine(dataMgr->MakeDeviceId());
    Steps(2);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->credits, 500);
    EXPECT_EQ(record->name, "ZED");
    EXPECT_EQ(record->level, 3);
    EXPECT_EQ(record->counters[0], 2);
    EXPECT_EQ(record->counters[37], 7);
    EXPECT_TRUE(common->reflash_cash) << "the flags are still written for whoever reads them";
    EXPECT_TRUE(states.empty());
    runner->StartRoutine(dataMgr->Get_QZ_SystemInfo());
    Steps(2);
    EXPECT_EQ(states, std::vector<ConnectionState>{ConnectionState::Synchronised});
    // A second system info is news to nobody: the synchronisation happens once.
    runner->StartRoutine(dataMgr->Get_QZ_SystemInfo());
    Steps(2);
    EXPECT_EQ(states.size(), 1u);
}

// A 503 to the point request gives no record and raises NotAnswering; a save that ends in a
// transport error raises ReportUnanswered. The list is not cleared in between, so the last check
// expects both in order.
TEST_F(SyncResultsTest, AStoppedChainAndAnUnansweredReportSaySo) {
    LogCapture log;
    Reply(protocol::kGetPointPath, {503, "busy", ""});
    runner->StartRoutine(dataMgr->Get_QZ_Point());
    Steps(2);
    EXPECT_FALSE(record);
    ASSERT_EQ(states, std::vector<ConnectionState>{ConnectionState::NotAnswering});
    EXPECT_TRUE(common->server_not_answering);
    Reply(protocol::kSavePointPath, {0, "", "Couldn't connect to server"});
    runner->StartRoutine(dataMgr->Save_QZ_Point(10));
    Steps(3);
    EXPECT_EQ(states, (std::vector<ConnectionState>{ConnectionState::NotAnswering, ConnectionState::ReportUnanswered}));
}

TEST_F(SyncResultsTest, TheLeaderboardComesAsRowsOrAsAFailure) {
    Reply(protocol::kRankPath, {200, R"([{"name":"P0","level_sum":"90","date":"d0"},{"level_sum":"80"}])", ""});
    runner->StartRoutine(dataMgr->Get_QZ_RankNoWeb());
    Steps(2);
    ASSERT_TRUE(ranks);
    EXPECT_FALSE(ranks->failed);
    ASSERT_EQ(ranks->rows.size(), 2u);
    EXPECT_EQ(ranks->rows[0].name, "P0");
    EXPECT_EQ(ranks->rows[0].level, "90");
    EXPECT_EQ(ranks->rows[1].name, std::nullopt) << "a row without a name holds a place but no player";
    LogCapture log;
    // Both count as failures: a 200 whose body is an object instead of an array of rows, and a
    // plain 500.
    for (HttpFakeReply failure : {HttpFakeReply{200, "{}", ""}, HttpFakeReply{500, "oops", ""}}) {
        // Emptied on each pass, so the assertion below proves that this reply raised a result, not
        // the one before.
        ranks.reset();
        Reply(protocol::kRankPath, failure);
        runner->StartRoutine(dataMgr->Get_QZ_RankNoWeb());
        Steps(2);
        ASSERT_TRUE(ranks) << failure.body;
        EXPECT_TRUE(ranks->failed) << failure.body;
        EXPECT_TRUE(common->rank_request_failed);
    }
}

// Place 4 of 9 is handed over; place 10 of 9 is impossible, so no result is raised at all.
TEST_F(SyncResultsTest, OnlyASensiblePlaceIsHandedOver) {
    dataMgr->DispGetQZMyRank(R"([{"rank":"4","players":"9"}])");
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->place, 4);
    EXPECT_EQ(standing->players, 9);
    standing.reset();
    LogCapture log;
    dataMgr->DispGetQZMyRank(R"([{"rank":"10","players":"9"}])");
    EXPECT_FALSE(standing);
}

// The step lets the destruction take effect. The standing sent afterwards is well formed, so the
// optional stays empty only because the listener is gone.
TEST_F(SyncResultsTest, AListenerEndsWithItsOwner) {
    GameObject::Destroy(&listener->gameObject());
    Steps(1);
    dataMgr->DispGetQZMyRank(R"([{"rank":"1","players":"2"}])");
    EXPECT_FALSE(standing);
    EXPECT_TRUE(common->sync.ownStanding.empty()) << "the dead owner's entry is gone";
}

}  // namespace
}  // namespace lg::test
