// The daily puzzle's leaderboard over real HTTP on loopback, on SQLite and on PostgreSQL: reports
// checked against the server's day and the board's shortest time, one result per device, day and
// difficulty with the best one kept, and the day's list with the player's own place.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "server/daily_board.h"
#include "server/field_rules.h"
#include "server/game_server.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::Fields;
using test::RegisterFields;
using test::ServerHarness;

// The first number is 21184 whole days of 86400000 ms since 1970; twelve hours are added so the
// moment lies half a day from either midnight.
constexpr std::int64_t kNoonOfNewYear = 1830297600000LL + 12 * 3600 * 1000;  // 2028-01-01 12:00 UTC

// The clock stands still, so the server's day cannot change during a test. At 1500 ms a word, a
// board of six words needs at least 9 seconds.
ServerSettings DailySettings() {
    ServerSettings s;
    s.clockMs = [] { return kNoonOfNewYear; };
    s.dailyMinMsPerWord = 1500;
    return s;
}

// Builds a report's form fields. With the default six words, any time from 9 seconds up passes the
// shortest-time rule, so a test can vary the seconds freely above that.
Fields Report(const std::string& device, const std::string& date, int difficulty, int seconds, int words = 6) {
    return {{std::string(proto::kFieldDeviceUid), device},
            {std::string(proto::kFieldDailyDate), date},
            {std::string(proto::kFieldDailyDifficulty), std::to_string(difficulty)},
            {std::string(proto::kFieldDailySeconds), std::to_string(seconds)},
            {std::string(proto::kFieldDailyWords), std::to_string(words)}};
}

// GoogleTest makes a new fixture object for each test, so every test starts with its own server
// and registers the players it needs.
class DailyLeaderboardTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends only this helper, not the calling test, which goes on and fails at
    // its later checks.
    void Register(const std::string& device, const std::string& name) {
        const auto res = h.Post(proto::kMakeDeviceIdPath, RegisterFields(device, name));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Without a
    // reply, or with one that does not parse, it records the failure and returns an empty node so
    // the caller can continue.
    JsonNode Post(std::string_view path, const Fields& fields, int expectedStatus = 200) {
        const auto res = h.Post(path, fields);
        EXPECT_TRUE(res);
        if (!res) return JsonNode();
        EXPECT_EQ(res->status, expectedStatus) << res->body;
        auto doc = JsonNode::Parse(res->body);
        EXPECT_TRUE(doc.ok()) << res->body;
        return doc.ok() ? *doc : JsonNode();
    }
    JsonNode Top(const std::string& date, int difficulty, const std::string& device = "") {
        Fields f{{std::string(proto::kFieldDailyDate), date},
                 {std::string(proto::kFieldDailyDifficulty), std::to_string(difficulty)}};
        // With no device named the field is left out altogether, which asks for the list without
        // anybody's own place.
        if (!device.empty()) f.emplace_back(std::string(proto::kFieldDeviceUid), device);
        return Post(proto::kDailyTopPath, f);
    }
    /// "name:seconds" of each row of the day's list.
    std::vector<std::string> Rows(const JsonNode& top) {
        std::vector<std::string> rows;
        const JsonNode list = top["top"];
        // Joining name and time in one string lets a single vector comparison check order, content
        // and row count together.
        for (int i = 0; i < list.Count(); ++i)
            rows.push_back(list[i]["name"].AsString() + ":" + std::to_string(list[i]["seconds"].AsInt()));
        return rows;
    }

    ServerHarness h{DailySettings()};
};

// Reports 60, 80 and 41 seconds in turn: the best stays 60 after the slower try, then drops to 41.
// The list must still show one row and one player, so a better time replaces the old result
// instead of adding to it.
TEST_F(DailyLeaderboardTest, ASecondResultOfTheDayKeepsTheBest) {
    Register("device-0000000001", "Ann");
    JsonNode r = Post(proto::kDailyReportPath, Report("device-0000000001", "2028-01-01", 1, 60));
    EXPECT_EQ(r[0]["result"].AsString(), "ok");
    EXPECT_EQ(r[0]["place"].AsInt(), 1);
    EXPECT_EQ(r[0]["best"].AsInt(), 60);
    r = Post(proto::kDailyReportPath, Report("device-0000000001", "2028-01-01", 1, 80));
    EXPECT_EQ(r[0]["best"].AsInt(), 60) << "a slower second try changes nothing";
    r = Post(proto::kDailyReportPath, Report("device-0000000001", "2028-01-01", 1, 41));
    EXPECT_EQ(r[0]["best"].AsInt(), 41);
    EXPECT_EQ(Rows(Top("2028-01-01", 1)), (std::vector<std::string>{"Ann:41"})) << "one row per device";
    EXPECT_EQ(Top("2028-01-01", 1)["players"].AsInt(), 1);
    // Another difficulty of the same day is a list of its own.
    EXPECT_TRUE(Rows(Top("2028-01-01", 2)).empty());
}

// Dee registers but never reports, so she is the player without a place. Bob and Cy tie on 30
// seconds, and the earlier report comes first.
TEST_F(DailyLeaderboardTest, TheListIsFastestFirstAndEachPlayerSeesTheirPlace) {
    Register("device-000000000a", "Ann");
    Register("device-000000000b", "Bob");
    Register("device-000000000c", "Cy");
    Register("device-000000000d", "Dee");
    Post(proto::kDailyReportPath, Report("device-000000000a", "2028-01-01", 0, 50));
    Post(proto::kDailyReportPath, Report("device-000000000b", "2028-01-01", 0, 30));
    Post(proto::kDailyReportPath, Report("device-000000000c", "2028-01-01", 0, 30));  // same time, later
    EXPECT_EQ(Rows(Top("2028-01-01", 0)), (std::vector<std::string>{"Bob:30", "Cy:30", "Ann:50"}));
    // Naming a device adds its own place and best time to the reply; Cy is second although the
    // time equals Bob's, so tied players do not share a place.
    const JsonNode mine = Top("2028-01-01", 0, "device-000000000c");
    EXPECT_EQ(mine["place"].AsInt(), 2);
    EXPECT_EQ(mine["best"].AsInt(), 30);
    EXPECT_EQ(mine["players"].AsInt(), 3);
    EXPECT_FALSE(Top("2028-01-01", 0, "device-000000000d").Has("place")) << "no result, no place";
    // A better time shows at once, past the list's cache.
    Post(proto::kDailyReportPath, Report("device-000000000a", "2028-01-01", 0, 20));
    // The same list was already fetched above, so this fails if an older copy is still served
    // after Ann's report moves her from last to first.
    EXPECT_EQ(Rows(Top("2028-01-01", 0)), (std::vector<std::string>{"Ann:20", "Bob:30", "Cy:30"}));
}

// The ban is written straight to the store, and that day's list and place are then read from the
// store as well, not over HTTP.
TEST_F(DailyLeaderboardTest, ABannedPlayerIsOnNoDailyList) {
    Register("device-000000000a", "Ann");
    Register("device-000000000b", "Bob");
    Post(proto::kDailyReportPath, Report("device-000000000a", "2028-01-01", 0, 20));
    Post(proto::kDailyReportPath, Report("device-000000000b", "2028-01-01", 0, 30));
    auto ann = h.store().Find(DeviceKey("device-000000000a"));
    ASSERT_TRUE(ann && ann->has_value());
    ASSERT_TRUE(h.store().SetBanned((*ann)->id, true));
    // Bob's only result is for the day before this one, so his list here has to be empty.
    const JsonNode bob = Top("2028-01-02", 0, "device-000000000b");
    EXPECT_TRUE(Rows(bob).empty()) << "another day, another list";
    auto rows = h.store().DailyTop(DailyBoard::DayOf(kNoonOfNewYear), 0, 100);
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].name, "Bob");
    std::int64_t players = 0;
    auto place = h.store().DailyPlace(DeviceKey("device-000000000b"), DailyBoard::DayOf(kNoonOfNewYear), 0, &players);
    ASSERT_TRUE(place && place->has_value());
    // Ann's 20 seconds beat Bob's 30, so he would be second of two if her result still counted;
    // the ban makes him first of one.
    EXPECT_EQ((*place)->place, 1);
    EXPECT_EQ(players, 1);
}

// One report the server must turn down, with the status and the piece of message that show it was
// refused for the expected reason.
struct DailyRefusal {
    std::string name;
    Fields fields;
    std::string reason;  // a part of the refusal's message
    int status = 400;    // a write for a device the server cannot vouch for is forbidden, as every write
};

class DailyRefusals : public ::testing::TestWithParam<DailyRefusal> {};

TEST_P(DailyRefusals, AreRefusedAndStoreNothing) {
    ServerHarness h{DailySettings()};
    // Registers the device most rows use, so those rows fail for the field under test and not for
    // an unknown device.
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields("device-0000000001", "Ann"))->status, 200);
    const auto res = h.Post(proto::kDailyReportPath, GetParam().fields);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, GetParam().status) << res->body;
    EXPECT_NE(res->body.find(GetParam().reason), std::string::npos) << res->body;
    // Looks beyond difficulty 1, which most rows name: a refused 16 that was clamped to 15 or
    // wrapped round to 0 would show up here.
    for (const int difficulty : {0, 1, 15}) {
        auto rows = h.store().DailyTop(DailyBoard::DayOf(kNoonOfNewYear), difficulty, 100);
        ASSERT_TRUE(rows) << rows.error();
        EXPECT_TRUE(rows->empty());
    }
}

// Each row spoils one thing in an otherwise good report. TooFast gives 8 seconds where 6 words at
// 1500 ms need 9; the two day rows lie two days either side of the server's 1 January; 2027 has no
// 29 February; LooseDate writes the month with one digit.
INSTANTIATE_TEST_SUITE_P(
    Table, DailyRefusals,
    ::testing::Values(
        DailyRefusal{"TooFast", Report("device-0000000001", "2028-01-01", 1, 8, 6), "no board of 6 words"},
        DailyRefusal{"TwoDaysAhead", Report("device-0000000001", "2028-01-03", 1, 60), "not a day"},
        DailyRefusal{"TwoDaysBehind", Report("device-0000000001", "2027-12-30", 1, 60), "not a day"},
        DailyRefusal{"NotADate", Report("device-0000000001", "2027-02-29", 1, 60), "YYYY-MM-DD"},
        DailyRefusal{"LooseDate", Report("device-0000000001", "2028-1-01", 1, 60), "YYYY-MM-DD"},
        DailyRefusal{"NoSuchDifficulty", Report("device-0000000001", "2028-01-01", 16, 60), "difficulty"},
        DailyRefusal{"NoWords", Report("device-0000000001", "2028-01-01", 1, 60, 0), "words"},
        DailyRefusal{"UnknownDevice", Report("device-0000000002", "2028-01-01", 1, 60), "unknown device", 403}),
    [](const auto& info) { return info.param.name; });

// The server's day is 1 January, and its neighbours on both sides are accepted. Each date has its
// own list, so the one device appears once in all three.
TEST_F(DailyLeaderboardTest, YesterdayAndTomorrowAreTakenForThePlayersAcrossMidnight) {
    Register("device-0000000001", "Ann");
    for (const char* date : {"2027-12-31", "2028-01-01", "2028-01-02"}) {
        const auto res = h.Post(proto::kDailyReportPath, Report("device-0000000001", date, 3, 90));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << date << ": " << res->body;
        EXPECT_EQ(Rows(Top(date, 3)), (std::vector<std::string>{"Ann:90"})) << date;
    }
}

TEST(DailyBoardRules, DaysAndShortestTimes) {
    EXPECT_EQ(DailyBoard::ParseDay("1970-01-01"), std::nullopt) << "years before 2000 are no daily puzzle's";
    // The number is midnight UTC, 21243 days after 1970 began: 21184 up to New Year 2028, then 31
    // for January and 28 for February.
    EXPECT_EQ(*DailyBoard::ParseDay("2028-02-29"), DailyBoard::DayOf(1835395200000LL));
    // 2100 is divisible by 100 but not by 400, so it has no leap day; 2000 has one, which the next
    // check steps across.
    EXPECT_EQ(DailyBoard::ParseDay("2100-02-29"), std::nullopt);
    EXPECT_EQ(*DailyBoard::ParseDay("2000-02-29") + 1, *DailyBoard::ParseDay("2000-03-01"));
    // Days round down, not towards zero: one millisecond before 1970 is day -1, where plain
    // integer division would give 0.
    EXPECT_EQ(DailyBoard::DayOf(-1), -1);
    // 6 words at 1500 ms make 9000 ms, exactly 9 seconds. In the checks below, 100 ms becomes 1
    // second and 10500 ms becomes 11, so a part of a second counts as a whole one.
    EXPECT_EQ(DailyBoard::MinSeconds(6, 1500), 9);
    EXPECT_EQ(DailyBoard::MinSeconds(1, 100), 1);
    EXPECT_EQ(DailyBoard::MinSeconds(7, 1500), 11) << "rounded up";
}

}  // namespace
}  // namespace lg::server
