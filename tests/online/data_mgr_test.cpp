/*
 * Runs DataMgr's server requests against a fake HTTP layer and checks both what is sent and what
 * the replies leave in the shared common object. Some tests start a routine on runner and step
 * until the prepared reply for its path is handled; others pass reply text straight to a DispGet
 * method and skip the transfer. Flags such as internet_connect and reflash_rankdb show that a
 * reply was accepted, so the failure tests check that they stay down. A reply has to be set before
 * the steps that deliver it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "online/online_test_support.h"
#include "protocol/protocol.h"

namespace lg::test {
namespace {

using P = HttpTransfer::Method;

// Keeps order and duplicates, because the tests compare the whole sequence of fields and not just
// the set.
std::vector<std::string> FieldNames(const HttpTransfer& t) {
    std::vector<std::string> out;
    for (const auto& f : t.fields) out.push_back(f.first);
    return out;
}

// Returns the first match. The marker text keeps a field that was never sent apart from one sent
// with an empty value.
std::string Field(const HttpTransfer& t, const std::string& name) {
    for (const auto& f : t.fields)
        if (f.first == name) return f.second;
    return "<absent>";
}

// The extra text lands inside the single record, so it must be empty or begin with a comma:
// ,"level":3 gives [{"name":"ZED","point":"500","level":3}].
std::string PointReply(const std::string& extra) {
    return R"([{"name":"ZED","point":"500")" + extra + "}]";
}

using DataMgrTest = FakeServerTest;

TEST_F(DataMgrTest, CreationStoresTheDeviceIdAndTheInstance) {
    EXPECT_EQ(common->DEVICE_UUID, Application::deviceUniqueIdentifier());
    EXPECT_FALSE(common->DEVICE_UUID.empty());
    EXPECT_EQ(DataMgr::instance.get(), dataMgr);
}

TEST_F(DataMgrTest, EveryRequestGoesToItsPathWithItsFieldsInOrder) {
    // A fixed id replaces the device's own, so that the encoded body can be compared literally
    // further down.
    common->DEVICE_UUID = "device-0123456789";
    common->USER_NAME = "Ann Lee";
    common->LEVEL_MY = 7;
    // Categories count from 1. Each gets a different value, so a counter sent under the wrong
    // field name shows up: c38 must carry 76.
    for (int n = 1; n <= 38; ++n) common->Category(n) = n * 2;

    std::vector<std::string> saveFields = {"device_uid", "game_point", "game_level"};
    for (auto c : protocol::kCounterFields) saveFields.emplace_back(c);
    // The member pointer fits only methods without arguments, which is why Save_QZ_Point, which
    // takes the points, is checked after the loop.
    struct Case {
        Routine (DataMgr::*make)();
        std::string_view path;
        P method;
        std::vector<std::string> fields;
    };
    // Names are compared exactly, case included: the point request sends Device_uid with a capital
    // D, while the others send device_uid.
    const std::vector<Case> cases = {
        {&DataMgr::MakeDeviceId, protocol::kMakeDeviceIdPath, P::PostForm, {"platform_type", "device_uid", "user_name"}},
        {&DataMgr::Get_QZ_Point, protocol::kGetPointPath, P::PostForm, {"Device_uid"}},
        {&DataMgr::Save_QZ_Name, protocol::kSaveNamePath, P::PostForm, {"device_uid", "user_name"}},
        {&DataMgr::Get_QZ_SystemInfo, protocol::kGetSystemInfoPath, P::Get, {}},
        {&DataMgr::Get_QZ_RankNoWeb, protocol::kRankPath, P::Get, {}},
        {&DataMgr::Save_QZ_MoreGameType, protocol::kSaveMoreGameTypePath, P::PostForm, {"device_uid"}},
        {&DataMgr::Get_QZ_MyRank, protocol::kMyRankPath, P::PostForm, {"device_uid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        const std::size_t before = http->requests().size();
        // std::invoke: GCC 12 UBSan misreads a member pointer called through a fixture member.
        runner->StartRoutine(std::invoke(c.make, dataMgr));
        // The list of requests grows through the whole test, so each case must add exactly one. No
        // step is run in between: starting the routine is enough to send its request.
        ASSERT_EQ(http->requests().size(), before + 1);
        const HttpTransfer& t = *http->requests().back();
        EXPECT_EQ(t.path, c.path);
        EXPECT_EQ(t.url, "http://127.0.0.1:9" + std::string(c.path));
        EXPECT_EQ(t.method, c.method);
        EXPECT_EQ(FieldNames(t), c.fields);
    }
    runner->StartRoutine(dataMgr->Save_QZ_Point(42));
    const HttpTransfer& save = *http->requests().back();
    EXPECT_EQ(save.path, protocol::kSavePointPath);
    EXPECT_EQ(FieldNames(save), saveFields);
    // Three leading fields plus 38 counters. The literal number also catches an entry lost from
    // kCounterFields, which the comparison above would miss because it builds its list from that
    // same table.
    EXPECT_EQ(save.fields.size(), 41u);
    EXPECT_EQ(Field(save, "game_point"), "42");
    EXPECT_EQ(Field(save, "game_level"), "7");
    EXPECT_EQ(Field(save, "c38"), "76");

    const HttpTransfer& make = *http->RequestsTo(std::string(protocol::kMakeDeviceIdPath)).front();
    EXPECT_EQ(Field(make, "platform_type"), "0");
    EXPECT_EQ(Field(make, "device_uid"), "device-0123456789");
    // The body is form encoded, so the space in the name is sent as a plus sign.
    EXPECT_EQ(make.body, "platform_type=0&device_uid=device-0123456789&user_name=Ann+Lee");
    EXPECT_EQ(Field(*http->RequestsTo(std::string(protocol::kGetPointPath)).front(), "Device_uid"), "device-0123456789");
}

TEST_F(DataMgrTest, SavePointKeepsThePointOfCreationAndTheCountersOfStart) {
    common->SetCredits(250);
    common->CATEGORY_3 = 1;
    // The points are an argument and are fixed here at 250. The counters are read from common only
    // when the routine runs, so the later change to 4 is sent while the later credits of 999 are
    // not.
    Routine r = dataMgr->Save_QZ_Point(common->Credits());
    common->SetCredits(999);
    common->CATEGORY_3 = 4;
    EXPECT_TRUE(http->requests().empty());  // nothing is sent before the routine starts
    runner->StartRoutine(std::move(r));
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(Field(*http->requests()[0], "game_point"), "250");
    EXPECT_EQ(Field(*http->requests()[0], "c3"), "4");
}

TEST_F(DataMgrTest, DeviceIdSuccessAsksForThePlayersRecordAndItsReplyRaisesTheFlags) {
    http->SetReply(std::string(protocol::kMakeDeviceIdPath), {200, R"([{"result":"ok"}])", ""});
    http->SetReply(std::string(protocol::kGetPointPath), {200, PointReply(R"(,"level":3,"c1":2)"), ""});
    runner->StartRoutine(dataMgr->MakeDeviceId());
    // Starting only sends the first request. Its reply is handled in the next step, which sends
    // the record request, and the step after that applies the record.
    EXPECT_TRUE(http->RequestsTo(std::string(protocol::kGetPointPath)).empty());
    Steps(1);
    EXPECT_EQ(http->RequestsTo(std::string(protocol::kGetPointPath)).size(), 1u);
    // The device id reply alone must not raise the flag; only the player's record does.
    EXPECT_FALSE(common->internet_connect);
    Steps(1);
    EXPECT_TRUE(common->internet_connect);
    EXPECT_TRUE(common->reflash_cash);
    EXPECT_EQ(common->Credits(), 500);
    EXPECT_EQ(common->USER_NAME, "ZED");
    EXPECT_EQ(common->LEVEL_MY, 3);
    EXPECT_EQ(common->CATEGORY_1, 2);
}

TEST_F(DataMgrTest, AFailedDeviceIdNeverAsksForTheRecord) {
    // Status 0 with an error text stands for a connection that never came about, while 500 is an
    // answer from the server that reports failure.
    const std::vector<HttpFakeReply> failures = {{0, "", "Couldn't connect to server"}, {500, "oops", ""}};
    const std::vector<std::string> messages = {"Error : Couldn't connect to server", "Error : HTTP status 500"};
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // A new capture for each case, so the message of the first failure cannot satisfy the
        // check of the second.
        LogCapture log;
        http->SetReply(std::string(protocol::kMakeDeviceIdPath), failures[i]);
        runner->StartRoutine(dataMgr->MakeDeviceId());
        // One step more than a successful device id needs to bring in the whole record, so a
        // wrongly sent second request would be seen.
        Steps(3);
        EXPECT_TRUE(log.Has(LogLevel::Error, messages[i])) << messages[i];
        EXPECT_TRUE(http->RequestsTo(std::string(protocol::kGetPointPath)).empty());
        EXPECT_FALSE(common->internet_connect);
    }
}

TEST_F(DataMgrTest, AFailedPointRequestChangesNothing) {
    LogCapture log;
    common->SetCredits(77);
    // The body is a complete record worth 500 points, so the status alone must be what keeps it
    // from being applied.
    http->SetReply(std::string(protocol::kGetPointPath), {404, PointReply(""), ""});
    runner->StartRoutine(dataMgr->Get_QZ_Point());
    Steps(2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Error : HTTP status 404"));
    EXPECT_EQ(common->Credits(), 77);
    EXPECT_FALSE(common->internet_connect);
    EXPECT_FALSE(common->reflash_cash);
}

TEST_F(DataMgrTest, AServerTooBusyToAnswerIsLikeNoAnswer) {
    // Under load the server answers 503 at once; even a body that reads like a record is not
    // applied, and what the game holds stays as it is until a later request succeeds.
    LogCapture log;
    common->SetCredits(77);
    http->SetReply(std::string(protocol::kGetPointPath), {503, PointReply(R"(,"c1":9)"), ""});
    // With status 200 this list would raise reflash_rankdb, so the flag checked at the end shows
    // that the body was ignored.
    http->SetReply(std::string(protocol::kRankPath), {503, R"([{"name":"X","level_sum":"5","date":"d"}])", ""});
    runner->StartRoutine(dataMgr->Get_QZ_Point());
    runner->StartRoutine(dataMgr->Get_QZ_RankNoWeb());
    Steps(2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Error : HTTP status 503"));
    EXPECT_EQ(common->Credits(), 77);
    EXPECT_EQ(common->CATEGORY_1, 0);
    EXPECT_FALSE(common->internet_connect);
    EXPECT_FALSE(common->reflash_cash);
    EXPECT_FALSE(common->reflash_rankdb);
}

TEST_F(DataMgrTest, PlayerLevelAboveTheLastIsCapped) {
    // Covers both sides of the limit: 1057 passes, 1058 is the highest value stored, and 1100 sent
    // as text is capped just like a number.
    const std::vector<std::pair<std::string, int>> cases = {
        {"2000", 1058}, {"1058", 1058}, {"1057", 1057}, {"\"1100\"", 1058}, {"0", 0}};
    for (const auto& [level, stored] : cases) {
        dataMgr->DispGetQZPoint(PointReply(",\"level\":" + level));
        EXPECT_EQ(common->LEVEL_MY, stored) << level;
    }
}

TEST_F(DataMgrTest, IntegersAreNumbersOrDecimalTextElseZero) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},                       // missing
        {R"(,"c5":"12")", 12},
        {R"(,"c5":12)", 12},
        {R"(,"c5":" -3 ")", 0},  // no counter is negative
        {R"(,"c5":"12abc")", 0},
        {R"(,"c5":"99999999999")", 0},  // beyond 32 bits
        {R"(,"c5":1.5)", 0},
        {R"(,"c5":null)", 0},
    };
    for (const auto& [extra, value] : cases) {
        // Starts from a value that no case expects, so a zero proves that the counter was
        // overwritten, even when the key is missing.
        common->CATEGORY_5 = 55;
        dataMgr->DispGetQZPoint(PointReply(extra));
        EXPECT_EQ(common->CATEGORY_5, value) << extra;
    }
}

// Numbers and decimal text are mixed on purpose, as either form is accepted for an integer key.
TEST_F(DataMgrTest, PointReplyStoresEveryKey) {
    dataMgr->DispGetQZPoint(
        R"([{"name":"Bo","level":"9","point":-12,"get_bonus":"5","review":1,"moregame":"2","moreurl":"https://x.example/m","c38":"4"}])");
    EXPECT_EQ(common->USER_NAME, "Bo");
    EXPECT_EQ(common->LEVEL_MY, 9);
    EXPECT_EQ(common->Credits(), 0);  // no balance is negative
    EXPECT_EQ(common->APP_BONUS_DB, 5);
    EXPECT_EQ(common->APP_REVIEW_DB, 1);
    EXPECT_EQ(common->APP_MOREAPP_DB, 2);
    EXPECT_EQ(common->APP_MOREURL_DB, "https://x.example/m");
    EXPECT_EQ(common->CATEGORY_38, 4);
}

// Unlike a missing counter, which becomes zero, a missing name or link leaves the old string. A
// record holding only a point is still accepted and raises the flag.
TEST_F(DataMgrTest, PointReplyWithoutNameOrLinkKeepsUsableStrings) {
    common->USER_NAME = "KEPT";
    common->APP_MOREURL_DB = "https://kept.example";
    dataMgr->DispGetQZPoint(R"([{"point":"1"}])");
    EXPECT_EQ(common->USER_NAME, "KEPT");
    EXPECT_EQ(common->APP_MOREURL_DB, "https://kept.example");
    EXPECT_TRUE(common->internet_connect);
}

TEST_F(DataMgrTest, MalformedPointRepliesRaiseNoFlagAndStoreNothing) {
    const std::vector<std::string> replies = {
        "", "not json", R"({"point":"5"})", "[]", "[5]", R"([{"name":"X"}])", R"([{"name":"X","point":"5x"}])",
        R"([{"name":"X","point":"99999999999999999999"}])", R"([{"name":"X","point":1.5}])"};
    for (const auto& reply : replies) {
        LogCapture log;
        common->USER_NAME = "SAME";
        common->SetCredits(3);
        dataMgr->DispGetQZPoint(reply);
        EXPECT_FALSE(common->internet_connect) << reply;
        EXPECT_FALSE(common->reflash_cash) << reply;
        EXPECT_EQ(common->USER_NAME, "SAME") << reply;
        EXPECT_EQ(common->Credits(), 3) << reply;
        // Each refused reply is reported exactly once; the capture is made anew for every reply,
        // so counts do not add up.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << reply;
    }
}

TEST_F(DataMgrTest, SystemInfoStoresTheRecordAndMovesCheckVersionOnlyFromZero) {
    const std::string reply = R"([{"version":"1003","notice":"1","event1":2,"fb_server":"3"}])";
    // Pairs of the value before and after: 0 moves to 1, while 1 and 2 stay as they are.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 2}};
    for (const auto& [before, after] : cases) {
        common->check_version = before;
        dataMgr->DispGetQZSystemInfo(reply);
        EXPECT_EQ(common->check_version, after) << before;
    }
    // The keys and the fields do not share names: notice goes to APP_NOICE_DB and event1 to
    // FB_HIDE.
    EXPECT_EQ(common->APP_VERSION_DB, "1003");
    EXPECT_EQ(common->APP_NOICE_DB, 1);
    EXPECT_EQ(common->FB_HIDE, 2);
    EXPECT_EQ(common->FB_SERVER, 3);

    common->check_version = 0;
    // The record must sit in an array; a bare object is refused and leaves check_version at 0.
    dataMgr->DispGetQZSystemInfo(R"({"version":"1003"})");
    EXPECT_EQ(common->check_version, 0);
    // The version is kept as text, so a number in the reply is converted.
    dataMgr->DispGetQZSystemInfo(R"([{"version":1004}])");
    EXPECT_EQ(common->APP_VERSION_DB, "1004");
}

// Row i is named Pi, dated di and has level_sum 1000 - i, so row 0 holds 1000. The row at
// missingLevelSumAt lacks its level_sum; the default of -1 matches no row.
std::string RankRecords(int count, int missingLevelSumAt = -1) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i) out += ",";
        out += "{\"name\":\"P" + std::to_string(i) + "\",\"date\":\"d" + std::to_string(i) + "\"";
        if (i != missingLevelSumAt) out += ",\"level_sum\":\"" + std::to_string(1000 - i) + "\"";
        out += "}";
    }
    return out + "]";
}

TEST_F(DataMgrTest, RankReplyFillsAtMostAHundredRows) {
    dataMgr->DispGetQZRankNoWeb(RankRecords(150));
    EXPECT_TRUE(common->reflash_rankdb);
    EXPECT_EQ(common->RankName[0], "P0");
    EXPECT_EQ(common->RankLevel[0], "1000");
    EXPECT_EQ(common->RankDate[99], "d99");
    // The table has a slot beyond the limit, and it must stay unset although the reply holds 150
    // records.
    EXPECT_FALSE(common->RankName[100].has_value());
}

TEST_F(DataMgrTest, RankReplyStopsAtTheFirstRowWithoutLevelSumAndKeepsOlderRowsBeyond) {
    for (int i = 0; i < 5; ++i) common->RankName[i] = "old" + std::to_string(i);
    // Row 2 lacks its level_sum, so reading ends there. Rows 3 and 4 are complete in the reply but
    // are not stored either, and the flag is raised all the same.
    dataMgr->DispGetQZRankNoWeb(RankRecords(5, 2));
    EXPECT_EQ(common->RankName[0], "P0");
    EXPECT_EQ(common->RankName[1], "P1");
    EXPECT_EQ(common->RankName[2], "old2");
    EXPECT_EQ(common->RankName[4], "old4");
    EXPECT_TRUE(common->reflash_rankdb);
}

TEST_F(DataMgrTest, EmptyRankReplyStillOpensTheBoardButMalformedDoesNot) {
    dataMgr->DispGetQZRankNoWeb("[]");
    EXPECT_TRUE(common->reflash_rankdb);
    // Lowered by hand, so that the check below speaks for the malformed reply and not for the one
    // before it.
    common->reflash_rankdb = false;
    LogCapture log;
    dataMgr->DispGetQZRankNoWeb("{}");
    EXPECT_FALSE(common->reflash_rankdb);
}

struct MyRankCase {
    const char* name;
    const char* reply;
    std::int64_t position;  ///< 0: the reply changes nothing
    std::int64_t players;
};

class DataMgrMyRank : public DataMgrTest, public ::testing::WithParamInterface<MyRankCase> {};

TEST_P(DataMgrMyRank, StoresASensiblePlaceAndIgnoresTheRest) {
    // Cleared first, so a zero afterwards means that the reply stored nothing.
    common->MyRankPosition = 0;
    dataMgr->DispGetQZMyRank(GetParam().reply);
    EXPECT_EQ(common->MyRankPosition, GetParam().position);
    EXPECT_EQ(common->MyRankPlayers, GetParam().players);
    // The expected place doubles as the expected flag: a case with position 0 must not raise it.
    EXPECT_EQ(common->reflash_myrank, GetParam().position != 0);
}

// The place must lie between 1 and the number of players, so 1 of 1 is stored while 5 of 4 is
// refused. The first field becomes the gtest case name and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Replies, DataMgrMyRank,
                         ::testing::Values(MyRankCase{"Numbers", R"([{"rank":12345,"players":1024300}])", 12345, 1024300},
                                           MyRankCase{"DecimalText", R"([{"rank":"1","players":"1"}])", 1, 1},
                                           MyRankCase{"BeyondThePlayers", R"([{"rank":5,"players":4}])", 0, 0},
                                           MyRankCase{"ZeroPlace", R"([{"rank":0,"players":4}])", 0, 0},
                                           MyRankCase{"NoPlayers", R"([{"rank":3}])", 0, 0},
                                           MyRankCase{"NotARecord", R"({"rank":3,"players":4})", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataMgrTest, RepliesToTheSaveRequestsAreLogged) {
    LogCapture log;
    http->SetReply(std::string(protocol::kSaveNamePath), {200, R"([{"result":"ok"}])", ""});
    runner->StartRoutine(dataMgr->Save_QZ_Name());
    Steps(1);
    EXPECT_TRUE(log.Has(LogLevel::Info, R"([DataMgr] Save name reply: [{"result":"ok"}])"));
}

TEST_F(DataMgrTest, ARoutineWhoseOwnerIsGoneDropsTheReply) {
    http->SetReply(std::string(protocol::kGetPointPath), {200, PointReply(""), ""});
    http->delayPolls = 3;
    runner->StartRoutine(dataMgr->Get_QZ_Point());
    // Destroys the object that carries the runner while the reply is still on its way. The five
    // steps below outlast the delay of three polls, so the reply would have been applied by then
    // if the routine were still alive.
    GameObject::Destroy(&runner->gameObject());
    Steps(5);
    EXPECT_FALSE(common->internet_connect);
    EXPECT_EQ(common->Credits(), 0);
}

TEST_F(DataMgrTest, SeveralRequestsAreHandledInTheOrderTheyFinish) {
    http->SetReply(std::string(protocol::kGetSystemInfoPath), {200, R"([{"version":"1002"}])", ""});
    http->SetReply(std::string(protocol::kRankPath), {200, "[]", ""});
    // The delay applies to requests started after it is set, so the first request waits four polls
    // and the second only one. The rank reply is therefore handled after one step, and the system
    // info after four in all, although it was asked for first.
    http->delayPolls = 4;
    runner->StartRoutine(dataMgr->Get_QZ_SystemInfo());
    http->delayPolls = 1;
    runner->StartRoutine(dataMgr->Get_QZ_RankNoWeb());
    Steps(1);
    EXPECT_TRUE(common->reflash_rankdb);
    EXPECT_EQ(common->check_version, 0);
    Steps(3);
    EXPECT_EQ(common->check_version, 1);
}

}  // namespace
}  // namespace lg::test
