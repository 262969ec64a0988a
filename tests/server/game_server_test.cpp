// The server over real HTTP on loopback: every endpoint, the reply shapes the game reads, the
// rank order, the pictures, and the refusals that leave the database as it was.
#include "server/game_server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/json.h"
#include "server/field_rules.h"
#include "server/postgres_player_store.h"
#include "server/sqlite_player_store.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::Fields;
using test::FormBody;
using test::RegisterFields;
using test::SaveFields;
using test::ServerHarness;

// Counter i gets base + i, so neighbouring counters differ and a swapped or shifted column shows
// up in a comparison. Counters(3) gives c1 = 3 and c38 = 40.
CategoryCounters Counters(int base) {
    CategoryCounters c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = base + static_cast<int>(i);
    return c;
}

/// Reads a reply the way the game's client does: a lenient JSON view of a top-level array.
JsonNode Records(const test::HttpResult& res) {
    // EXPECT is used here because ASSERT can only leave a function that returns void. Each failed
    // check is therefore followed by its own return of an empty node.
    EXPECT_TRUE(res) << "no reply";
    if (!res) return JsonNode();
    auto doc = JsonNode::Parse(res->body);
    EXPECT_TRUE(doc.ok()) << res->body;
    if (!doc.ok()) return JsonNode();
    // A body that parses but is not an array is recorded as a failure and still returned, so the
    // caller's own checks run on it and add their detail.
    EXPECT_TRUE(doc->IsArray()) << res->body;
    return *doc;
}

/// Every row of the players table, every column, as text: "unchanged" means this is equal.
std::string DumpPlayers(const std::string& path) {
    // The harness may run on either kind of store, so the database setting can be a connection URL
    // instead of a file path. Text that is not such a URL is opened as an SQLite file.
    if (IsPostgresUrl(path)) return test::DumpPostgresPlayers(path);
    sqlite3* db = nullptr;
    // Opened read-only so that taking a dump cannot alter the table it is meant to watch.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string dump;
    // The fixed order by id makes two dumps comparable as plain strings. If the statement cannot
    // be prepared, the error text becomes the dump and stmt stays null.
    if (sqlite3_prepare_v2(db, "SELECT * FROM players ORDER BY id", -1, &stmt, nullptr) != SQLITE_OK) {
        dump = std::string("no players table: ") + sqlite3_errmsg(db);
    }
    // The null check skips the loop after a failed prepare. Otherwise each step yields one row,
    // until something other than SQLITE_ROW ends the loop.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // SQLite returns a null pointer for an SQL NULL, which must not be appended to a
            // string, so the word NULL is written in its place.
            const auto* text = sqlite3_column_text(stmt, c);
            dump += text ? reinterpret_cast<const char*>(text) : "NULL";
            dump += '|';
        }
        dump += '\n';
    }
    // The statement has to be finalized before the connection is closed, because sqlite3_close
    // refuses while a statement is still open. Finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return dump;
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string and no error, so callers have to check the size themselves.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// GoogleTest builds a new fixture object for each test, so each TEST_F starts with its own harness
// and an empty players table. Tests may reuse the same device ids without meeting each other's
// rows.
class GameServerTest : public ::testing::Test {
protected:
    // Points the server at the real pictures of the content folder, whose path is fixed at build
    // time. The other settings keep their defaults.
    static ServerSettings Settings() {
        ServerSettings s;
        s.imagesDir = std::string(LUMIGRID_CONTENT_DIR) + "/images";
        return s;
    }
    // A failed ASSERT in this helper leaves only the helper. The calling test is marked as failed
    // but carries on with its next line.
    void Register(const std::string& device, const std::string& name) {
        const auto res = h.Post(proto::kMakeDeviceIdPath, RegisterFields(device, name));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    // A save carries the point, the level and the whole set of counters together. Leaving one
    // field out is refused, as the table of bad requests further down shows.
    void Save(const std::string& device, long long point, int level, const CategoryCounters& counters) {
        const auto res = h.Post(proto::kSavePointPath, SaveFields(device, point, level, counters));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    // This endpoint spells its device field with a capital D, unlike the others, so the name comes
    // from its own protocol constant. The lowercase spelling is refused here.
    test::HttpResult GetPoint(const std::string& device) {
        return h.Post(proto::kGetPointPath, {{std::string(proto::kFieldDeviceUidGetPoint), device}});
    }

    // Built from Settings() before the test body runs. Tests with other settings use plain TEST
    // and make a harness of their own.
    ServerHarness h{Settings()};
};

TEST_F(GameServerTest, NewDeviceGetsARecordWithEveryKeyTheGameReads) {
    Register("device-0000000001", "PLAYER");
    const auto res = GetPoint("device-0000000001");
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    const JsonNode records = Records(res);
    ASSERT_EQ(records.Count(), 1);
    const JsonNode r = records[0];
    // Keys are compared as a list, so their order counts too: these seven first, then the counters
    // in protocol order.
    std::vector<std::string> expectedKeys = {"name", "level", "point", "get_bonus", "review", "moregame", "moreurl"};
    for (const auto field : proto::kCounterFields) expectedKeys.emplace_back(field);
    EXPECT_EQ(r.Keys(), expectedKeys);
    EXPECT_EQ(r["name"].AsString(), "PLAYER");
    EXPECT_EQ(r["point"].AsString(), "0");
    // The default of -1 tells a missing key from a stored zero. With a default of 0, an absent
    // level would pass. The text "missing" does the same job for moreurl below.
    EXPECT_EQ(r["level"].AsInt(-1), 0);
    EXPECT_EQ(r["moreurl"].AsString("missing"), "");
    for (const auto field : proto::kCounterFields) EXPECT_EQ(r[field].AsInt(-1), 0) << field;
}

TEST_F(GameServerTest, ASaveStoresPointLevelAndAllCountersAndTheRecordReturnsThem) {
    Register("device-0000000001", "Ann");
    // The point is the largest signed 64-bit value. A pass through a double would round it to
    // 9223372036854775808 and the text comparison would fail.
    Save("device-0000000001", 9223372036854775807LL, 1057, Counters(3));
    const JsonNode r = Records(GetPoint("device-0000000001"))[0];
    // The point is a 64-bit value; its text must survive exactly.
    EXPECT_EQ(r["point"].AsString(), "9223372036854775807");
    EXPECT_EQ(r["level"].AsInt(), 1057);
    // Counters(3) stored 3, 4, 5 and so on, so each key must return its own number. A server that
    // mixed up two columns would fail here.
    for (std::size_t i = 0; i < proto::kCategoryCount; ++i) {
        EXPECT_EQ(r[proto::kCounterFields[i]].AsInt(), 3 + static_cast<int>(i));
    }
    // A save replaces what was stored and does not add to it: the point reads -12 although the
    // largest value was there before. It also shows that a negative point is allowed.
    Save("device-0000000001", -12, 0, Counters(0));
    EXPECT_EQ(Records(GetPoint("device-0000000001"))[0]["point"].AsString(), "-12");
}

TEST_F(GameServerTest, SaveRepliesAreAcknowledgementRecords) {
    Register("device-0000000001", "Ann");
    // Request i belongs to path i in the array below, so the two lists must keep the same order
    // and length.
    const Fields requests[] = {SaveFields("device-0000000001", 1, 1, Counters(1)),
                               {{"device_uid", "device-0000000001"}, {"user_name", "Bo"}},
                               {{"device_uid", "device-0000000001"}}};
    const std::string_view paths[] = {proto::kSavePointPath, proto::kSaveNamePath, proto::kSaveMoreGameTypePath};
    for (int i = 0; i < 3; ++i) {
        const auto res = h.Post(paths[i], requests[i]);
        ASSERT_EQ(res->status, 200) << paths[i];
        // The whole body is compared, so an extra key or a space would fail, not only a wrong
        // result.
        EXPECT_EQ(res->body, R"([{"result":"ok"}])") << paths[i];
    }
}

// Registering is both "create" and "rename": the second call for a known device finds its row,
// changes the name and leaves the point and counters alone.
TEST_F(GameServerTest, RegisteringAgainRefreshesTheNameAndKeepsProgress) {
    Register("device-0000000001", "Ann");
    Save("device-0000000001", 40, 2, Counters(5));
    Register("device-0000000001", "Annie");
    const JsonNode r = Records(GetPoint("device-0000000001"))[0];
    EXPECT_EQ(r["name"].AsString(), "Annie");
    EXPECT_EQ(r["point"].AsString(), "40");
    EXPECT_EQ(r["c1"].AsInt(), 5);
    // One row after two registrations proves that the second one did not add a player.
    EXPECT_EQ(h.store().AllPlayers()->size(), 1u);
    // The log line names the player by the tag made from the device id, not by the id itself.
    EXPECT_TRUE(h.log().Has("[GameServer] New player, device " + DeviceTag("device-0000000001")));
}

TEST(GameServerStartingPoint, ANewPlayerGetsTheConfiguredPointAndARenameKeepsTheSavedOne) {
    EXPECT_EQ(ServerSettings{}.newPlayerPoint, 0);
    ServerSettings settings;
    settings.newPlayerPoint = 50;
    ServerHarness h{settings};
    // The lambda returns nothing, which is what allows ASSERT inside it. As in the fixture's
    // helpers, a failure leaves only the lambda.
    const auto post = [&](std::string_view path, const Fields& fields) {
        const auto res = h.Post(path, fields);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    };
    const auto point = [&](const std::string& device) {
        return Records(h.Post(proto::kGetPointPath, {{std::string(proto::kFieldDeviceUidGetPoint), device}}))[0]
            ["point"]
                .AsString();
    };
    post(proto::kMakeDeviceIdPath, RegisterFields("device-0000000001", "Ann"));
    post(proto::kMakeDeviceIdPath, RegisterFields("device-0000000002", "Bo"));
    EXPECT_EQ(point("device-0000000001"), "50");
    // The store is read directly as well, so the 50 is known to be in the database and not just
    // filled in when the reply is built. The first star opens the Result, the second the optional
    // record.
    EXPECT_EQ((*h.store().Find(DeviceKey("device-0000000001")))->point, 50);

    // Spending coins, then starting the game again (which registers again), keeps what was saved.
    post(proto::kSavePointPath, SaveFields("device-0000000001", 3, 1, Counters(0)));
    // Device 1 saved 3 and must keep it. Device 2 never saved, so it must still have its 50 and
    // not get another 50 on top. Both are renamed to show that the second registration did take
    // effect.
    post(proto::kMakeDeviceIdPath, RegisterFields("device-0000000001", "Annie"));
    post(proto::kMakeDeviceIdPath, RegisterFields("device-0000000002", "Bob"));
    EXPECT_EQ(point("device-0000000001"), "3");
    EXPECT_EQ(point("device-0000000002"), "50");
}

TEST_F(GameServerTest, SaveNameChangesOnlyTheName) {
    Register("device-0000000001", "Ann");
    Save("device-0000000001", 40, 2, Counters(5));
    // The name mixes a two-byte and a four-byte UTF-8 character, so both must survive the form
    // encoding, the database and the JSON reply.
    ASSERT_EQ(h.Post(proto::kSaveNamePath, {{"device_uid", "device-0000000001"}, {"user_name", "Zoë 🦊"}})->status,
              200);
    const JsonNode r = Records(GetPoint("device-0000000001"))[0];
    EXPECT_EQ(r["name"].AsString(), "Zoë 🦊");
    EXPECT_EQ(r["point"].AsString(), "40");
}

TEST_F(GameServerTest, HostileNamesAreStoredAndReturnedLiterally) {
    // Names of at most 20 characters that would break a query or a reply built by pasting text.
    const std::string names[] = {"'); DROP TABLE p;--", "');DROP TABLE x;--", "' OR 1=1 --", "\" OR \"1\"=\"1",
                                 "\"}],[{\"name\":\"x\\", "\\u0000\\n\\\"", "<b>%s%n</b>", "a&b=c+d%20"};
    // A multiset, because each name is held by two players. A plain set would hide it if one of
    // the pair were lost from the list.
    std::multiset<std::string> expected;
    int n = 0;
    for (const auto& name : names) {
        // One player registers with the name, another takes it later as a new nickname.
        const std::string registered = "device-hostile-r" + std::to_string(n);
        // The number is raised only here, after both ids of the pair have used it.
        const std::string renamed = "device-hostile-s" + std::to_string(n++);
        Register(registered, name);
        Register(renamed, "Plain");
        // Registration and renaming write the name by different calls, so each has to be tried
        // with every text.
        ASSERT_EQ(h.Post(proto::kSaveNamePath, {{"device_uid", renamed}, {"user_name", name}})->status, 200) << name;
        EXPECT_EQ(Records(GetPoint(registered))[0]["name"].AsString(), name);
        EXPECT_EQ(Records(GetPoint(renamed))[0]["name"].AsString(), name);
        expected.insert(name);
        expected.insert(name);
    }
    // Eight names with two players each make 16 rows. If one of the texts had been run as a query,
    // the count or the table itself would be wrong.
    EXPECT_EQ(h.store().AllPlayers()->size(), 2 * std::size(names));
    const JsonNode rank = Records(h.Get(proto::kRankPath));
    std::multiset<std::string> listed;
    // Sixteen players fit well within the list's limit of one hundred, so each of them must
    // appear. Their order does not matter here.
    for (int i = 0; i < rank.Count(); ++i) listed.insert(rank[i]["name"].AsString());
    EXPECT_EQ(listed, expected);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST_F(GameServerTest, ValuesAtTheEdgesOfTheRulesAreAcceptedAndReturnedExactly) {
    struct Edge {
        std::string device;
        std::string name;
        long long point;
        int level;
        int counter;
    };
    // Device ids run from 10 characters to 128, the second built from the first and last visible
    // ASCII characters. Names stop at 20 characters, counted as characters and not bytes: twenty
    // two-byte letters take 40 bytes and twenty foxes take 80. The numbers reach both ends of a
    // 64-bit point and the top of a 32-bit level and counter.
    const Edge edges[] = {
        {"0123456789", "A", 0, 0, 0},
        {Repeat("!~", 64), std::string(20, 'n'), INT64_MAX, INT32_MAX, INT32_MAX},
        {"device-edge-0003", Repeat("\xc3\xa9", 20), INT64_MIN, 1058, 1},
        {"device-edge-0004", Repeat("\xf0\x9f\xa6\x8a", 20), -1, 1, 0},
    };
    for (const Edge& e : edges) {
        Register(e.device, e.name);
        CategoryCounters c;
        // All 38 counters at 2147483647 add up to 81604378586, so code that sums them needs more
        // than 32 bits.
        c.fill(e.counter);
        Save(e.device, e.point, e.level, c);
        const JsonNode r = Records(GetPoint(e.device))[0];
        EXPECT_EQ(r["name"].AsString(), e.name) << e.device;
        EXPECT_EQ(r["point"].AsString(), std::to_string(e.point)) << e.device;
        EXPECT_EQ(r["level"].AsInt(), e.level) << e.device;
        // The first and the last counter stand for the whole row, since all were filled with the
        // same value.
        EXPECT_EQ(r["c1"].AsInt(), e.counter) << e.device;
        EXPECT_EQ(r["c38"].AsInt(), e.counter) << e.device;
    }
    EXPECT_EQ(h.store().AllPlayers()->size(), std::size(edges));
}

TEST_F(GameServerTest, MoreGameFollowsAreCounted) {
    Register("device-0000000001", "Ann");
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(h.Post(proto::kSaveMoreGameTypePath, {{"device_uid", "device-0000000001"}})->status, 200);
    }
    // The count is read from the store because the player's record does not return it. The
    // moregame key there comes from the server's settings.
    EXPECT_EQ((*h.store().Find(DeviceKey("device-0000000001")))->moreGameCount, 2);
}

TEST_F(GameServerTest, TheDeviceIdIsStoredOnlyAsItsHash) {
    Register("device-0000000001", "Ann");
    const std::string dump = DumpPlayers(h.settings().database);
    EXPECT_EQ(dump.find("device-0000000001"), std::string::npos);
    // Finding the hash proves that the dump really holds the row. Without this, an empty dump
    // would satisfy the check above.
    EXPECT_NE(dump.find(DeviceKey("device-0000000001")), std::string::npos);
}

TEST(GameServerSettings, SystemInfoAndPlayerExtrasComeFromTheSettings) {
    ServerSettings s;
    s.version = "1003";
    s.notice = 1;
    s.event1 = 4;
    s.fbServer = 2;
    s.bonus = 5;
    s.review = 6;
    s.moreGame = 2;
    // The address holds characters that mean something in a form or a query, to show that it
    // reaches the game unchanged.
    s.moreUrl = "https://example.org/more?a=1&b=2";
    ServerHarness h(s);
    const JsonNode info = Records(h.Get(proto::kGetSystemInfoPath));
    ASSERT_EQ(info.Count(), 1);
    EXPECT_EQ(info[0].Keys(), (std::vector<std::string>{"version", "notice", "event1", "fb_server"}));
    EXPECT_EQ(info[0]["version"].AsString(), "1003");
    EXPECT_EQ(info[0]["notice"].AsInt(), 1);
    EXPECT_EQ(info[0]["event1"].AsInt(), 4);
    EXPECT_EQ(info[0]["fb_server"].AsInt(), 2);

    h.Post(proto::kMakeDeviceIdPath, RegisterFields("device-0000000001", "Ann"));
    // The extras are the same for every player: they come from the settings and are added to the
    // record when it is read.
    const JsonNode r = Records(h.Post(proto::kGetPointPath, {{"Device_uid", "device-0000000001"}}))[0];
    EXPECT_EQ(r["get_bonus"].AsInt(), 5);
    EXPECT_EQ(r["review"].AsInt(), 6);
    EXPECT_EQ(r["moregame"].AsInt(), 2);
    EXPECT_EQ(r["moreurl"].AsString(), "https://example.org/more?a=1&b=2");
}

std::string RankName(int k) {
    std::string name = "P";
    name += std::to_string(k);
    return name;
}

TEST(GameServerRank, ListsAtMostOneHundredBestFirstWithAFixedTieBreak) {
    std::int64_t now = 1709600000000;  // 2024-03-05 00:53:20 UTC
    ServerSettings s;
    // The clock holds a reference to now, so assigning to now moves the server's time. Each post
    // waits for its reply, so the change falls between two requests.
    s.clockMs = [&now] { return now; };
    ServerHarness h(s);
    // 150 players; player k saves a level sum of (k % 50) * 38 at time now + (k % 7): many ties,
    // both on the sum and on the date, so the id decides too.
    struct Row {
        // One expected line: the player's number, the sum of the counters, and the time the sum
        // last changed.
        int k;
        std::int64_t sum;
        std::int64_t at;
    };
    std::vector<Row> expected;
    const std::int64_t base = now;
    for (int k = 0; k < 150; ++k) {
        const std::string device = "device-rank-" + std::to_string(k);
        now = base - 1000;  // registration time; replaced by the save's time when the sum moves
        ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(device, RankName(k)))->status, 200);
    }
    for (int k = 149; k >= 0; --k) {  // saved in reverse so that save order is not registration order
        CategoryCounters c;
        // All 38 counters get the same value, so player 49 has 49 * 38 = 1862. Players k, k + 50
        // and k + 100 share one sum, which gives three players to each of the 50 sums.
        c.fill(k % 50);
        // Each step is a whole day in milliseconds. Players with the same sum get different days:
        // 49, 99 and 149 get days 0, 1 and 2, while 48, 98 and 148 get days 6, 0 and 1, so there
        // the order is 98, 148, 48.
        now = base + (k % 7) * 86400000LL;
        ASSERT_EQ(h.Post(proto::kSavePointPath, SaveFields("device-rank-" + std::to_string(k), 0, 0, c))->status,
                  200);
        // A sum of 0 never moved, so its date stays the registration time.
        expected.push_back({k, (k % 50) * 38, k % 50 == 0 ? base - 1000 : now});
    }
    // Higher sum first, then the earlier date, so whoever reached a sum first stays ahead. The
    // last rule decides for players 0, 50 and 100, who have the sum 0 and the same registration
    // time. As k is unique, no two rows compare equal and the order is fixed.
    std::sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) {
        if (a.sum != b.sum) return a.sum > b.sum;
        if (a.at != b.at) return a.at < b.at;
        return a.k < b.k;  // registration order is id order
    });
    const JsonNode rank = Records(h.Get(proto::kRankPath));
    // An ASSERT, because the loop below indexes this many rows and would only add noise if the
    // list were short.
    ASSERT_EQ(rank.Count(), proto::kMaxRankRows);
    for (int i = 0; i < proto::kMaxRankRows; ++i) {
        const JsonNode row = rank[i];
        EXPECT_EQ(row.Keys(), (std::vector<std::string>{"name", "level_sum", "date"}));
        EXPECT_EQ(row["name"].AsString(), RankName(expected[i].k)) << "position " << i;
        EXPECT_EQ(row["level_sum"].AsString(), std::to_string(expected[i].sum)) << "position " << i;
    }
    // The base time is 53 minutes past midnight UTC. A date worked out in a zone an hour or more
    // to the west would read 2024-03-04 and fail.
    EXPECT_EQ(rank[0]["date"].AsString(), "2024-03-05");  // k = 49: sum 1862, saved at base + 0 days
    EXPECT_EQ(rank[1]["date"].AsString(), "2024-03-06");  // k = 99: same sum, a day later

    // Every player's own place is its position in the same order, below the top 100 too.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto res = h.Post(proto::kMyRankPath, {{std::string(proto::kFieldDeviceUid),
                                                      "device-rank-" + std::to_string(expected[i].k)}});
        ASSERT_EQ(res->status, 200) << res->body;
        const JsonNode own = Records(res);
        ASSERT_EQ(own.Count(), 1);
        EXPECT_EQ(own[0].Keys(), (std::vector<std::string>{"rank", "players"}));
        EXPECT_EQ(own[0]["rank"].AsString(), std::to_string(i + 1)) << "player " << expected[i].k;
        // The total counts every registered player, not just the hundred that are listed.
        EXPECT_EQ(own[0]["players"].AsString(), "150");
    }
    // A device that never registered has no place. It is refused and not given a last place or a
    // zero.
    const auto unknown = h.Post(proto::kMyRankPath, {{std::string(proto::kFieldDeviceUid), "device-never-seen"}});
    EXPECT_EQ(unknown->status, 400);
}

TEST(GameServerRank, TheSharedListShowsASaveOfThisServerAtOnceAndOtherChangesWithinItsInterval) {
    ServerSettings s;
    // With an interval of one hour the copy cannot expire during the test, so a changed reply can
    // only come from a write that renewed it.
    s.rankCacheMs = 3600000;  // only a change made here renews it
    ServerHarness h(s);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields("device-cache-" + std::to_string(k), RankName(k)))->status, 200);
    }
    // This first read makes the server build its copy of the list. The later checks mean something
    // only because a copy already exists.
    EXPECT_EQ(Records(h.Get(proto::kRankPath)).Count(), 3);
    CategoryCounters c{};
    // A single counter of 5 lifts player 2 above the two others, whose sums are 0. An old copy
    // would still start with player 0, who registered first.
    c[0] = 5;
    ASSERT_EQ(h.Post(proto::kSavePointPath, SaveFields("device-cache-2", 0, 0, c))->status, 200);
    EXPECT_EQ(Records(h.Get(proto::kRankPath))[0]["name"].AsString(), RankName(2));
    // A new name leaves the sum and the order alone, yet it must renew the copy as well, since the
    // list shows names.
    ASSERT_EQ(h.Post(proto::kSaveNamePath, {{"device_uid", "device-cache-2"}, {"user_name", "Renamed"}})->status, 200);
    EXPECT_EQ(Records(h.Get(proto::kRankPath))[0]["name"].AsString(), "Renamed");
    // A ban by the operator's tool (another process) is not announced: the copy stays.
    const std::int64_t id = (**h.store().Find(DeviceKey("device-cache-0"))).id;
    // The call goes straight to the store and past the server. Checking for Updated matters: had
    // the ban not been written, the three rows below would prove nothing.
    ASSERT_EQ(*h.store().SetBanned(id, true), WriteOutcome::Updated);
    EXPECT_EQ(Records(h.Get(proto::kRankPath)).Count(), 3);
}

TEST(GameServerRank, AnEmptyServerListsNoRows) {
    ServerHarness h;
    const auto res = h.Get(proto::kRankPath);
    ASSERT_EQ(res->status, 200);
    // With no players the reply is still an array, so the game can read it like any other list.
    EXPECT_EQ(res->body, "[]");
}

TEST_F(GameServerTest, ServesTheFourNoticePicturesAsJpeg) {
    // Path i and file i belong together, so the two protocol arrays must keep the same order.
    for (std::size_t i = 0; i < proto::kNoticeImagePaths.size(); ++i) {
        const auto res = h.Get(proto::kNoticeImagePaths[i]);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << proto::kNoticeImagePaths[i];
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
        const std::string file =
            ReadFile(std::string(LUMIGRID_CONTENT_DIR) + "/images/" + std::string(proto::kNoticeImageFiles[i]));
        // Guards the comparison below: ReadFile returns an empty string for a missing file, and an
        // empty reply would then match it.
        EXPECT_GT(file.size(), 1000u);
        EXPECT_EQ(res->body, file);
        EXPECT_EQ(res->body.substr(0, 3), "\xFF\xD8\xFF");  // JPEG start-of-image marker
    }
}

TEST(GameServerPictures, AMissingPicturesFolderServesNotFoundAndSaysSo) {
    ServerSettings s;
    s.imagesDir = "/nonexistent-lumigrid-pictures";
    ServerHarness h(s);
    // The server starts even without its pictures folder. Only the picture requests fail, and the
    // log names the full path that was looked for.
    EXPECT_EQ(h.Get(proto::kImageBonusPath)->status, 404);
    EXPECT_TRUE(h.log().Has(
        "[GameServer] Notice picture missing or empty: /nonexistent-lumigrid-pictures/image3_bonus.jpg"));
    // Only the four known names are served: nothing else under the folder is reachable.
    EXPECT_EQ(h.Get("/Lumigrid/Image/../players.db")->status, 404);
    // The test beside this one tries to step out of the folder, this one asks for a plain name
    // inside it. Neither is in the fixed list, so both are simply unknown.
    EXPECT_EQ(h.Get("/Lumigrid/Image/players.db")->status, 404);
}

TEST_F(GameServerTest, AcceptsTheFormTypeWithACharsetOrInAnyCase) {
    Register("device-0000000001", "Ann");
    const std::string body = FormBody({{"device_uid", "device-0000000001"}, {"user_name", "Bo"}});
    // Only the media type decides: a charset after it is ignored, and the case of the letters does
    // not count.
    EXPECT_EQ(h.PostBody(proto::kSaveNamePath, body, "application/x-www-form-urlencoded; charset=UTF-8")->status, 200);
    EXPECT_EQ(h.PostBody(proto::kSaveNamePath, body, "Application/X-WWW-Form-URLEncoded")->status, 200);
}

TEST_F(GameServerTest, UnknownPathsAndWrongMethodsAreRefused) {
    EXPECT_EQ(h.Get("/Lumigrid/nothing.php")->status, 404);
    // The file name is right but the /Lumigrid folder is missing, so it is an unknown path and not
    // a shortcut.
    EXPECT_EQ(h.Get("/ws_rank_db_category.php")->status, 404);
    const auto get = h.Get(proto::kSavePointPath);
    EXPECT_EQ(get->status, 405);
    // A known path with the wrong method gets 405 and an Allow header that names the right one,
    // while an unknown path gets 404.
    EXPECT_EQ(get->get_header_value("Allow"), "POST");
    const auto post = h.PostBody(proto::kRankPath, "");
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET");
}

TEST_F(GameServerTest, OnlyTheExactPathsAreAnswered) {
    // A path that differs from one of ours in a single character is unknown, whatever the method,
    // even where the character is the dot before the extension.
    std::vector<std::string_view> paths = {proto::kMakeDeviceIdPath, proto::kGetPointPath,   proto::kSavePointPath,
                                           proto::kSaveNamePath,     proto::kGetSystemInfoPath, proto::kRankPath,
                                           proto::kSaveMoreGameTypePath};
    // Adds the four pictures to the scripts above, so both kinds of route are tried.
    paths.insert(paths.end(), proto::kNoticeImagePaths.begin(), proto::kNoticeImagePaths.end());
    for (const std::string_view path : paths) {
        std::string nearMiss(path);
        // Only the last dot is replaced. If a path were matched as a regular expression, its dot
        // would accept the X and the near miss would be answered.
        nearMiss[nearMiss.rfind('.')] = 'X';
        EXPECT_EQ(h.Get(nearMiss)->status, 404) << nearMiss;
        EXPECT_EQ(h.PostBody(nearMiss, "")->status, 404) << nearMiss;
        // Shows that the path itself is known. Those that accept only POST answer this GET with
        // 405, which is enough here.
        EXPECT_NE(h.Get(path)->status, 404) << path;
    }
}

TEST_F(GameServerTest, OversizedBodiesAndAddressesAreRefused) {
    Register("device-0000000001", "Ann");
    const std::string before = DumpPlayers(h.settings().database);
    Fields big = SaveFields("device-0000000001", 1, 1, Counters(1));
    // The save is complete and correct apart from this extra field, so only its size can be the
    // reason for the refusal. The equal dump below shows that the save was not carried out first.
    big.emplace_back("padding", std::string(20000, 'x'));
    EXPECT_EQ(h.Post(proto::kSavePointPath, big)->status, 413);
    // Here the long part is the query, not the path: 9000 characters after a path that is
    // otherwise answered.
    EXPECT_EQ(h.Get(std::string(proto::kRankPath) + "?" + std::string(9000, 'a'))->status, 414);
    EXPECT_EQ(DumpPlayers(h.settings().database), before);
}

// ---- refusals: a table of bad requests, each leaving the database exactly as it was ----

Fields With(Fields fields, const std::string& name, const std::string& value) {
    // Works on its own copy of the fields. A name that is not there changes nothing, so a misspelt
    // name in the table would send a good request, and its case would fail with 200.
    for (auto& f : fields) {
        if (f.first == name) f.second = value;
    }
    return fields;
}
// Removes each field of that name and keeps the others in order. Like With, it does nothing when
// the name is absent.
Fields Without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const auto& f) { return f.first == name; });
    return fields;
}
// Appends and never replaces, so a name already present ends up twice. Given a new name it simply
// adds a field, which the table uses for the capital Device_uid.
Fields Twice(Fields fields, const std::string& name, const std::string& second) {
    fields.emplace_back(name, second);
    return fields;
}

// Both ids obey the rules for device ids, so a request that uses them is refused for the fault
// being tried and not for its id. The Refusal test registers kKnown and never kStranger.
constexpr const char* kKnown = "device-known-0001";
constexpr const char* kStranger = "device-never-seen";

// A save that would be accepted, with values unlike the 7, 3 and Counters(1) already stored, so
// that a part of it written by mistake would show in the dump.
Fields KnownSave() { return SaveFields(kKnown, 500, 9, Counters(2)); }
Fields KnownName(const std::string& name) { return {{"device_uid", kKnown}, {"user_name", name}}; }

struct BadRequest {
    std::string label;
    // A view that does not own its text. Give it the protocol constants, which outlive the table,
    // and not a temporary string.
    std::string_view path;
    std::string body;
    // The defaults fit an ordinary refused form, so a row names a content type or status only
    // where it differs.
    std::string contentType = "application/x-www-form-urlencoded";
    int status = 400;
};

// Rows start from a request that would pass and spoil one thing in it, so the refusal can be
// traced to that one rule. A new rule for a field needs a row here.
std::vector<BadRequest> BadRequests() {
    const std::string reg = std::string(proto::kMakeDeviceIdPath);
    // Several rows lie one step past an accepted value: an id of 129 characters against 128, a
    // name of 21 against 20, a counter of 2147483648 against 2147483647. The DROP TABLE name has
    // 25 characters and fails for its length, since shorter texts of that kind are stored as they
    // are. The name with a NUL passes its length of 3, or the string would end after the a. In
    // bad_escape the save is complete, so one broken extra field must sink the whole body.
    std::vector<BadRequest> cases = {
        // Device ids.
        {"short_device", proto::kMakeDeviceIdPath, FormBody(RegisterFields("short", "Ann"))},
        {"long_device", proto::kMakeDeviceIdPath, FormBody(RegisterFields(std::string(129, 'd'), "Ann"))},
        {"device_with_space", proto::kMakeDeviceIdPath, FormBody(RegisterFields("device 000001", "Ann"))},
        {"device_with_newline", proto::kMakeDeviceIdPath, FormBody(RegisterFields("device-00001\n", "Ann"))},
        {"device_not_ascii", proto::kMakeDeviceIdPath, FormBody(RegisterFields("device-\xc3\xa9-0001", "Ann"))},
        // Names.
        {"empty_name", proto::kMakeDeviceIdPath, FormBody(RegisterFields(kStranger, ""))},
        {"name_21_chars", proto::kMakeDeviceIdPath, FormBody(RegisterFields(kStranger, std::string(21, 'n')))},
        {"name_drop_table_25_chars", proto::kMakeDeviceIdPath,
         FormBody(RegisterFields(kStranger, "'); DROP TABLE players;--"))},
        {"name_bad_utf8", proto::kMakeDeviceIdPath, FormBody(RegisterFields(kStranger, "bad\xff"))},
        {"name_overlong_utf8", proto::kMakeDeviceIdPath, FormBody(RegisterFields(kStranger, "\xc0\xaf"))},
        {"name_control_char", proto::kMakeDeviceIdPath, FormBody(RegisterFields(kStranger, "a\x1b[31m"))},
        {"name_nul", proto::kMakeDeviceIdPath, FormBody(RegisterFields(kStranger, std::string("a\0b", 3)))},
        {"rename_known_bad_name", proto::kMakeDeviceIdPath, FormBody(RegisterFields(kKnown, "tab\tname"))},
        {"save_name_too_long", proto::kSaveNamePath, FormBody(KnownName(std::string(21, 'z')))},
        {"save_name_empty", proto::kSaveNamePath, FormBody(KnownName(""))},
        // Missing and duplicated fields.
        {"register_no_device", proto::kMakeDeviceIdPath, FormBody(Without(RegisterFields(kStranger, "A"), "device_uid"))},
        {"register_no_name", proto::kMakeDeviceIdPath, FormBody(Without(RegisterFields(kStranger, "A"), "user_name"))},
        {"register_no_platform", proto::kMakeDeviceIdPath,
         FormBody(Without(RegisterFields(kStranger, "A"), "platform_type"))},
        {"register_platform_1e3", proto::kMakeDeviceIdPath,
         FormBody(With(RegisterFields(kStranger, "A"), "platform_type", "1e3"))},
        {"register_device_twice", proto::kMakeDeviceIdPath,
         FormBody(Twice(RegisterFields(kStranger, "A"), "device_uid", "device-other-0001"))},
        {"register_name_twice", proto::kMakeDeviceIdPath, FormBody(Twice(RegisterFields(kKnown, "A"), "user_name", "B"))},
        {"get_point_lowercase_field", proto::kGetPointPath, FormBody({{"device_uid", kKnown}})},
        {"save_no_c38", proto::kSavePointPath, FormBody(Without(KnownSave(), "c38"))},
        {"save_no_point", proto::kSavePointPath, FormBody(Without(KnownSave(), "game_point"))},
        {"save_c12_twice", proto::kSavePointPath, FormBody(Twice(KnownSave(), "c12", "99"))},
        {"save_capital_device_field", proto::kSavePointPath,
         FormBody(Twice(Without(KnownSave(), "device_uid"), "Device_uid", kKnown))},
        {"register_capital_device_field", proto::kMakeDeviceIdPath,
         FormBody({{"platform_type", "0"}, {"Device_uid", kStranger}, {"user_name", "A"}})},
        {"save_name_capital_device_field", proto::kSaveNamePath, FormBody({{"Device_uid", kKnown}, {"user_name", "Bo"}})},
        {"moregame_capital_device_field", proto::kSaveMoreGameTypePath, FormBody({{"Device_uid", kKnown}})},
        {"save_name_no_device", proto::kSaveNamePath, FormBody({{"user_name", "Bo"}})},
        {"moregame_no_device", proto::kSaveMoreGameTypePath, ""},
        // Numbers.
        {"point_exponent", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", "1e3"))},
        {"point_hex", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", "0x10"))},
        {"point_leading_space", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", " 5"))},
        {"point_trailing_space", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", "5 "))},
        {"point_plus", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", "+5"))},
        {"point_nan", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", "NaN"))},
        {"point_fraction", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", "1.5"))},
        {"point_empty", proto::kSavePointPath, FormBody(With(KnownSave(), "game_point", ""))},
        {"point_overflow", proto::kSavePointPath,
         FormBody(With(KnownSave(), "game_point", "9223372036854775808"))},
        {"level_overflow", proto::kSavePointPath, FormBody(With(KnownSave(), "game_level", "2147483648"))},
        {"counter_negative", proto::kSavePointPath, FormBody(With(KnownSave(), "c5", "-1"))},
        {"counter_overflow", proto::kSavePointPath, FormBody(With(KnownSave(), "c38", "2147483648"))},
        {"counter_text", proto::kSavePointPath, FormBody(With(KnownSave(), "c1", "ten"))},
        // Malformed bodies.
        {"bad_escape", proto::kSavePointPath, FormBody(KnownSave()) + "&c39=%G1"},
        {"truncated_escape", proto::kSaveNamePath, "device_uid=device-known-0001&user_name=%4"},
        {"json_body", proto::kSaveNamePath, R"({"device_uid":"device-known-0001","user_name":"Bo"})",
         "application/json"},
        {"multipart_body", proto::kSaveNamePath, "--x\r\n\r\n--x--", "multipart/form-data; boundary=x"},
        // Devices that never registered create nothing.
        {"save_unknown_device", proto::kSavePointPath, FormBody(SaveFields(kStranger, 1, 1, Counters(1)))},
        {"name_unknown_device", proto::kSaveNamePath, FormBody({{"device_uid", kStranger}, {"user_name", "Eve"}})},
        {"moregame_unknown_device", proto::kSaveMoreGameTypePath, FormBody({{"device_uid", kStranger}})},
        {"get_point_unknown_device", proto::kGetPointPath, FormBody({{"Device_uid", kStranger}})},
    };
    return cases;
}

class Refusal : public ::testing::TestWithParam<BadRequest> {};

TEST_P(Refusal, IsRefusedAndChangesNothing) {
    const BadRequest& c = GetParam();
    // Each row of the table gets a server and a database of its own, so no case can hide or cause
    // the failure of another.
    ServerHarness h;
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kKnown, "Known"))->status, 200);
    // Gives the known player some progress, so that a wrongly accepted request has something to
    // overwrite. The dump is taken after this.
    ASSERT_EQ(h.Post(proto::kSavePointPath, SaveFields(kKnown, 7, 3, Counters(1)))->status, 200);
    const std::string before = DumpPlayers(h.settings().database);

    const auto res = h.PostBody(c.path, c.body, c.contentType);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    // A refusal has the same shape as any other reply, an array with one record, so the game can
    // read it in the same way.
    const JsonNode reply = Records(res);
    EXPECT_EQ(reply[0]["result"].AsString(), "error");
    EXPECT_FALSE(reply[0]["message"].AsString().empty());

    // The whole table is compared, which catches a new row for the stranger as well as a changed
    // column of the known player.
    EXPECT_EQ(DumpPlayers(h.settings().database), before);
    EXPECT_TRUE(h.store().CheckIntegrity().ok());
    // Logs may carry a device's tag but never the id, not even for a request that was refused.
    // Both the setup and the bad request are covered, since all lines are searched.
    for (const auto& line : h.log().Lines()) {
        EXPECT_EQ(line.find(kKnown), std::string::npos) << line;
        EXPECT_EQ(line.find(kStranger), std::string::npos) << line;
    }
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores. GoogleTest rejects the suite otherwise.
INSTANTIATE_TEST_SUITE_P(Table, Refusal, ::testing::ValuesIn(BadRequests()),
                         [](const auto& info) { return info.param.label; });

TEST_F(GameServerTest, ARefusalIsLoggedWithTheDeviceTagAndTheReason) {
    Register(kKnown, "Known");
    // Only c5 is spoiled, so the message has to name that field and its range from 0 to
    // 2147483647.
    h.Post(proto::kSavePointPath, With(KnownSave(), "c5", "-1"));
    EXPECT_TRUE(h.log().Has("[GameServer] Refused /Lumigrid/ws_save_point_category.php (400) for device " +
                            DeviceTag(kKnown) + ": c5 must be a whole decimal number from 0 to 2147483647"));
    // The device is unknown, yet its tag is still logged. The tag is worked out from the id that
    // was sent and needs no stored player.
    h.Post(proto::kGetPointPath, {{"Device_uid", kStranger}});
    EXPECT_TRUE(h.log().Has("[GameServer] Refused /Lumigrid/ws_get_point_category.php (400) for device " +
                            DeviceTag(kStranger) + ": unknown device"));
}

TEST(GameServerInstances, SeveralServersRunSideBySideWithTheirOwnData) {
    ServerHarness a;
    ServerHarness b;
    EXPECT_NE(a.server().Port(), b.server().Port());
    a.Post(proto::kMakeDeviceIdPath, RegisterFields("device-0000000001", "OnA"));
    // The new player is listed with a sum of 0. Server b must not see it, which would happen if
    // the two shared a store or a cached list.
    EXPECT_EQ(a.Get(proto::kRankPath)->body.find("OnA") != std::string::npos, true);
    EXPECT_EQ(b.Get(proto::kRankPath)->body, "[]");
}

TEST(GameServerLifecycle, DataSurvivesAStopAndARestartOnTheSameFile) {
    // Locals are destroyed in reverse order, so the database and the log, declared first, outlive
    // the server that uses them.
    test::TestDatabase db;
    ServerSettings s;
    s.database = db.ConnectionString();
    test::LogLines log;
    s.log = log.Sink();
    GameServer server;
    std::string error;
    ASSERT_TRUE(server.Start(s, &error)) << error;
    const std::string url = server.BaseUrl();
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(server.Port()));
    {
        // The inner block ends the client, and with it its connection, before the server is
        // stopped.
        test::HttpClient c("127.0.0.1", server.Port());
        ASSERT_EQ(c.Post(std::string(proto::kMakeDeviceIdPath), FormBody(RegisterFields("device-0000000001", "Ann")),
                         "application/x-www-form-urlencoded")
                      ->status,
                  200);
        ASSERT_EQ(c.Post(std::string(proto::kSavePointPath),
                         FormBody(SaveFields("device-0000000001", 33, 1, Counters(4))),
                         "application/x-www-form-urlencoded")
                      ->status,
                  200);
    }
    server.Stop();
    EXPECT_FALSE(server.Running());
    // The port reads 0 while the server is stopped, so a caller must read it again after each
    // start.
    EXPECT_EQ(server.Port(), 0);
    server.Stop();  // a second stop is harmless

    // The same settings lead to the same database, and the same server object is started again.
    // That is how the saved player can be found below.
    ASSERT_TRUE(server.Start(s, &error)) << error;
    const int port = server.Port();
    // The refused start must also leave the running server untouched, so its state and port are
    // checked against the values from before.
    EXPECT_FALSE(server.Start(s, &error));  // a running server stays as it is
    EXPECT_EQ(error, "server already running");
    ASSERT_TRUE(server.Running());
    ASSERT_EQ(server.Port(), port);
    test::HttpClient c("127.0.0.1", server.Port());
    const auto res = c.Post(std::string(proto::kGetPointPath), "Device_uid=device-0000000001",
                            "application/x-www-form-urlencoded");
    ASSERT_EQ(res->status, 200);
    // The 33 was saved before the stop. A server that began with a new table would refuse the
    // device as unknown.
    EXPECT_EQ(Records(res)[0]["point"].AsString(), "33");
    EXPECT_TRUE(log.Has("[GameServer] Listening on " + server.BaseUrl()));
}

TEST(GameServerLifecycle, StopDoesNotWaitForIdleKeptAliveClients) {
    test::ScratchDir dir;
    ServerSettings s;
    s.database = dir.File("players.db");
    s.idleTimeoutMs = 3600000;  // were Stop to wait for the idle connection, this test would hang
    s.log = [](ServerLogLevel, const std::string&) {};
    GameServer server;
    std::string error;
    ASSERT_TRUE(server.Start(s, &error)) << error;
    test::HttpClient idle("127.0.0.1", server.Port());
    // Keeps the connection open after the reply, so that Stop really meets an idle client. With a
    // closed connection there would be nothing to wait for.
    idle.set_keep_alive(true);
    ASSERT_EQ(idle.Get(std::string(proto::kGetSystemInfoPath))->status, 200);
    server.Stop();
    EXPECT_FALSE(server.Running());
    // The same request that was answered before the stop now gets no reply at all, so the result
    // is false.
    EXPECT_FALSE(idle.Get(std::string(proto::kGetSystemInfoPath)));
}

TEST(GameServerLifecycle, StartFailsCleanlyWithAReason) {
    GameServer server;
    std::string error;
    ServerSettings s;
    s.database = "/nonexistent-lumigrid-folder/players.db";
    // The folder does not exist, so the database file can be neither opened nor created. The
    // message carries the path and SQLite's own reason.
    EXPECT_FALSE(server.Start(s, &error));
    EXPECT_EQ(error, "cannot open database /nonexistent-lumigrid-folder/players.db: unable to open database file");
    EXPECT_FALSE(server.Running());

    test::ScratchDir dir;
    s.database = dir.File("players.db");
    s.host = "203.0.113.1";  // not an address of this machine
    s.log = [](ServerLogLevel, const std::string&) {};
    // The same server object is tried again, now with a usable database, so only the address can
    // fail. A failed start must not leave it in a state that blocks the next one.
    EXPECT_FALSE(server.Start(s, &error));
    EXPECT_EQ(error, "cannot listen on 203.0.113.1");
    EXPECT_FALSE(server.Running());
}

}  // namespace
}  // namespace lg::server

namespace lg::server {
namespace {

/// A store whose every operation fails, as a broken disk would make it.
class BrokenStore final : public PlayerStore {
public:
    // The overrides ignore their arguments and report the failure in the returned Result, without
    // throwing. The text is the same throughout, so the test can look for it in the log.
    Result<WriteOutcome> Register(const std::string&, const std::string&, std::int32_t, std::int64_t,
                                  std::int64_t) override {
        return Result<WriteOutcome>::Fail("disk on fire");
    }
    // A failed lookup is not the same as a lookup that finds nobody. An unknown device is answered
    // with 400, this failure with 500.
    Result<std::optional<PlayerRecord>> Find(const std::string&) override {
        return Result<std::optional<PlayerRecord>>::Fail("disk on fire");
    }
    Result<WriteOutcome> SaveProgress(const std::string&, const ProgressSave&, std::int64_t) override {
        return Result<WriteOutcome>::Fail("disk on fire");
    }
    Result<WriteOutcome> SaveName(const std::string&, const std::string&) override {
        return Result<WriteOutcome>::Fail("disk on fire");
    }
    Result<WriteOutcome> RecordMoreGame(const std::string&, std::int64_t) override {
        return Result<WriteOutcome>::Fail("disk on fire");
    }
    Result<std::vector<RankRow>> TopRanks(int) override { return Result<std::vector<RankRow>>::Fail("disk on fire"); }
    Result<std::vector<PlayerRecord>> AllPlayers() override {
        return Result<std::vector<PlayerRecord>>::Fail("disk on fire");
    }
    Status CheckIntegrity() override { return Status::Fail("disk on fire"); }
};

TEST(GameServerStoreFailure, IsAServerErrorNeverAnAcknowledgement) {
    test::LogLines log;
    ServerSettings s;
    s.log = log.Sink();
    GameServer server;
    std::string error;
    // This form of Start is handed the store and takes ownership of it, so no database has to be
    // named in the settings.
    ASSERT_TRUE(server.Start(s, std::make_unique<BrokenStore>(), &error)) << error;
    test::HttpClient c("127.0.0.1", server.Port());
    const auto post = [&](std::string_view path, const Fields& fields) {
        return c.Post(std::string(path), FormBody(fields), "application/x-www-form-urlencoded");
    };
    const std::string device = "device-0000000001";
    // The requests obey the field rules, since a bad one would be turned away with 400 before it
    // showed anything about the store. No player is registered first, because that fails as well.
    const test::HttpResult replies[] = {
        post(proto::kMakeDeviceIdPath, RegisterFields(device, "Ann")),
        post(proto::kGetPointPath, {{"Device_uid", device}}),
        post(proto::kSavePointPath, SaveFields(device, 1, 1, Counters(1))),
        post(proto::kSaveNamePath, {{"device_uid", device}, {"user_name", "Bo"}}),
        post(proto::kSaveMoreGameTypePath, {{"device_uid", device}}),
        c.Get(std::string(proto::kRankPath)),
    };
    for (const auto& res : replies) {
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
        // The reply says only "server error". The store's own reason stays in the log, where the
        // two checks below look for it.
        EXPECT_EQ(res->body, R"([{"result":"error","message":"server error"}])");
    }
    EXPECT_TRUE(log.Has("[GameServer] Failed /Lumigrid/ws_save_point_category.php for device " + DeviceTag(device) +
                        ": disk on fire"));
    // The rank request names no device, so its log line has no tag.
    EXPECT_TRUE(log.Has("[GameServer] Failed /Lumigrid/ws_rank_db_category.php: disk on fire"));
    server.Stop();
}

}  // namespace
}  // namespace lg::server
