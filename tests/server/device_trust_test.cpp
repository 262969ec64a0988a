// Who may write what: the device secret handed out at registration, the one answer for unknown
// devices and wrong secrets, devices from before secrets, and saves that cannot be true. Every
// case goes through real HTTP and checks that a refusal changed nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "engine/core/json.h"
#include "protocol/category_levels.h"
#include "server/device_secret.h"
#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::Fields;
using test::RegisterFields;
using test::SaveFields;
using test::ServerHarness;

// WriteTrust finds the id in a form by comparing values with this text, so the test forms must not
// use it for anything but the device.
constexpr const char* kDevice = "device-trust-0001";

// Changes the first field of that name, or appends one if there is none, which is how report_seq
// and unknown names such as c39 get into a form. The fields are taken by value, so the caller's
// base form stays as it was.
Fields With(Fields fields, const std::string& name, const std::string& value) {
    for (auto& [n, v] : fields) {
        if (n == name) {
            v = value;
            return fields;
        }
    }
    fields.emplace_back(name, value);
    return fields;
}

// Reads the store directly, past HTTP. Both the lookup and the record are dereferenced unchecked,
// so the device must be registered by then.
PlayerRecord Stored(ServerHarness& h, const std::string& device) { return **h.store().Find(DeviceKey(device)); }

TEST(DeviceSecret, IsHandedOutOnceAndOnlyItsHashIsKept) {
    ServerHarness h;
    // Post adds the secret the harness holds for the device, while PostBody sends the form just as
    // given. Tests about missing or wrong secrets therefore use PostBody.
    const auto first = h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"));
    ASSERT_EQ(first->status, 200);
    const std::string secret = ServerHarness::SecretOf(first->body);
    EXPECT_EQ(secret.size(), 64u);
    // The store holds the hash of the secret and not the secret itself, so the text handed out
    // here cannot be read back from it.
    EXPECT_EQ(Stored(h, kDevice).secretHash, SecretHash(secret));
    EXPECT_NE(Stored(h, kDevice).secretHash, secret);
    // With its secret the device registers again (a new name) and gets no second one.
    const auto again = h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Bo"));
    ASSERT_EQ(again->status, 200);
    // Comparing the entire body shows that no second secret is sent, and the hash check below that
    // the first one still holds.
    EXPECT_EQ(again->body, R"([{"result":"ok"}])");
    EXPECT_EQ(Stored(h, kDevice).name, "Bo");
    EXPECT_EQ(Stored(h, kDevice).secretHash, SecretHash(secret));
}

TEST(DeviceSecret, SecretsDifferPerDevice) {
    ServerHarness h;
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string device = "device-trust-1" + std::to_string(100 + i);
        ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(device, "P"))->status, 200);
        // A set keeps equal secrets once, so its size is 20 only if no two devices were given the
        // same one.
        seen.insert(h.SecretFor(device));
    }
    EXPECT_EQ(seen.size(), 20u);
}

struct WriteCase {
    std::string label;
    // A view, not a copy: it has to point at text that outlives the test table, as the path
    // constants in protocol.h do.
    std::string_view path;
    Fields fields;  ///< Without the secret; the case adds its own.
};

struct SecretCase {
    std::string label;
    // When false, the request names a device that was not registered, while kDevice is still in
    // the store.
    bool knownDevice;
    std::string secret;  ///< "@" stands for the right one.
    // The status expected for a write to an existing record; the test overrides it for a
    // registration under an unknown id.
    int status;
};

// Each write is combined with each secret, four by four, which makes 16 cases.
class WriteTrust : public ::testing::TestWithParam<std::tuple<WriteCase, SecretCase>> {};

TEST_P(WriteTrust, OnlyTheRightSecretWritesAndRefusalsLookAlike) {
    const auto& [write, who] = GetParam();
    ServerHarness h;
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"))->status, 200);
    const std::string target = who.knownDevice ? kDevice : "device-trust-nobody";
    Fields fields = write.fields;
    // The id is found by its value and not by a field name, so the swap works for every form in
    // the table.
    for (auto& [n, v] : fields) {
        if (v == kDevice) v = target;
    }
    // The right secret exists only once the registration above has run, whereas the table is built
    // before any server starts. That is why the table carries "@" and it is resolved here.
    fields.emplace_back(std::string(proto::kFieldDeviceSecret), who.secret == "@" ? h.SecretFor(kDevice) : who.secret);
    // Taken after the registration and before the write, so the comparison below sees nothing but
    // the write's effect.
    const auto before = h.store().AllPlayers();
    const auto res = h.PostBody(write.path, test::FormBody(fields));
    ASSERT_TRUE(res);
    // Registering a device nobody has is how a device begins, whatever secret it brings.
    const int status = write.path == proto::kMakeDeviceIdPath && !who.knownDevice ? 200 : who.status;
    EXPECT_EQ(res->status, status) << res->body;
    if (status != 200) {
        // A wrong secret, an empty one and an unknown device get the same status and the same
        // body, so the answer does not tell whether an id exists.
        EXPECT_EQ(res->body, R"([{"result":"error","message":"unknown device or wrong secret"}])");
        // All players are compared, not just the target, so a record newly created for the unknown
        // device would be noticed too.
        EXPECT_EQ(*h.store().AllPlayers(), *before);
    }
}

// One completed level in every category, so that the save in the table passes the plausibility
// rules and the secret alone decides.
CategoryCounters Ones() {
    CategoryCounters c{};
    c.fill(1);
    return c;
}

// The one pair whose status differs from the table is register with unknown_device: the table says
// 403, the test expects 200. With save and unknown_device the 403 stands.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteTrust,
    ::testing::Combine(
        ::testing::Values(WriteCase{"register", proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Mallory")},
                          WriteCase{"save", proto::kSavePointPath, SaveFields(kDevice, 25, 1, Ones())},
                          WriteCase{"name", proto::kSaveNamePath, {{"device_uid", kDevice}, {"user_name", "Mallory"}}},
                          WriteCase{"moregame", proto::kSaveMoreGameTypePath, {{"device_uid", kDevice}}}),
        ::testing::Values(SecretCase{"right", true, "@", 200}, SecretCase{"wrong", true, std::string(64, 'a'), 403},
                          SecretCase{"empty", true, "", 403},
                          SecretCase{"unknown_device", false, std::string(64, 'a'), 403})),
    [](const auto& info) {
        // gtest takes letters, digits and underscores in case names and wants each name once;
        // joining the labels gives, for instance, save_wrong.
        const WriteCase& w = std::get<0>(info.param);
        const SecretCase& s = std::get<1>(info.param);
        return w.label + "_" + s.label;
    });

TEST(DeviceSecret, AnUnknownDeviceRegistersWithAnyOldSecretAndGetsAFreshOne) {
    ServerHarness h;
    Fields fields = RegisterFields("device-trust-fresh", "Ann");
    // As long as a real secret, so it is not its length that sets it apart.
    fields.emplace_back(std::string(proto::kFieldDeviceSecret), std::string(64, 'b'));
    const auto res = h.PostBody(proto::kMakeDeviceIdPath, test::FormBody(fields));
    ASSERT_EQ(res->status, 200);
    const std::string secret = ServerHarness::SecretOf(res->body);
    EXPECT_EQ(secret.size(), 64u);
    // The server makes its own secret and does not adopt the one the client brought.
    EXPECT_NE(secret, std::string(64, 'b'));
}

TEST(DeviceSecret, ADeviceFromBeforeSecretsWritesUntilItsNextRegistration) {
    ServerHarness h;
    // Leaves a record with an empty hash, as the next check shows, which marks a device that was
    // never given a secret.
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Old"), 200);
    EXPECT_EQ(Stored(h, kDevice).secretHash, "");
    // Sent through PostBody without a secret field: as long as the stored hash is empty, the write
    // is accepted.
    ASSERT_EQ(h.PostBody(proto::kSaveNamePath, test::FormBody({{"device_uid", kDevice}, {"user_name", "Still"}}))->status,
              200);
    // Registering again is what gives such a device its secret, and from then on the record is
    // closed to writes without it.
    const auto registered = h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Still"));
    ASSERT_EQ(registered->status, 200);
    const std::string secret = ServerHarness::SecretOf(registered->body);
    ASSERT_FALSE(secret.empty());
    // The same kind of form as the one accepted above, again without a secret. The registration in
    // between is what turns 200 into 403.
    EXPECT_EQ(h.PostBody(proto::kSaveNamePath, test::FormBody({{"device_uid", kDevice}, {"user_name", "Eve"}}))->status,
              403);
    EXPECT_EQ(Stored(h, kDevice).name, "Still");
}

TEST(DeviceSecret, ReadsNeedNoSecretAndShowNone) {
    ServerHarness h;
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"))->status, 200);
    // The read form spells its field Device_uid with a capital D, unlike the device_uid of the
    // write forms.
    const auto res = h.PostBody(proto::kGetPointPath, test::FormBody({{"Device_uid", kDevice}}));
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->body.find(h.SecretFor(kDevice)), std::string::npos);
    // The word itself must not occur, so a field that showed the hash under such a name would fail
    // here too.
    EXPECT_EQ(res->body.find("secret"), std::string::npos);
}

// ---- plausible saves ----

struct SaveCase {
    std::string label;
    std::string field;  ///< Empty: the base save as it is.
    std::string value;
    int status;
    std::string message;  ///< Expected refusal text; empty for a 200.
};

// Each case alters at most one field of a save that is otherwise equal to the stored record, so a
// refusal can be traced to that field.
class Plausibility : public ::testing::TestWithParam<SaveCase> {};

/// Stored before each case: 100 coins, 2 levels in every category.
constexpr long long kStoredPoint = 100;

TEST_P(Plausibility, ASaveThatCannotBeTrueIsRefusedWithItsCauseAndChangesNothing) {
    const SaveCase& c = GetParam();
    ServerSettings s;
    // With these numbers a save may raise the coins by 25 for each newly completed level plus 50.
    // From the stored 100 with no new level, 150 is the highest value accepted and 151 is refused.
    s.coinsPerLevel = 25;
    s.coinAllowance = 50;
    ServerHarness h(s);
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"))->status, 200);
    CategoryCounters two{};
    two.fill(2);
    // Written straight to the store, so the starting record does not have to pass the rules under
    // test. Updated confirms that the registered record was found and changed.
    ASSERT_EQ(h.store().SaveProgress(DeviceKey(kDevice), {kStoredPoint, 3, two}, 1).value(), WriteOutcome::Updated);
    // Taken after the direct write; an earlier copy would differ from the stored record even if
    // the refused save changed nothing.
    const PlayerRecord before = Stored(h, kDevice);
    Fields save = SaveFields(kDevice, kStoredPoint, 3, two);
    if (!c.field.empty()) save = With(save, c.field, c.value);
    const auto res = h.Post(proto::kSavePointPath, save);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    // The checks that follow concern refusals: the exact message, an untouched record and a log
    // entry with the cause.
    if (c.status == 200) return;
    EXPECT_EQ(res->body, R"([{"result":"error","message":")" + c.message + R"("}])");
    EXPECT_EQ(Stored(h, kDevice), before);
    EXPECT_TRUE(h.log().Contains(c.message)) << "refusals are logged";
}

// Limits are tried on both sides: c2 takes 27 and refuses 28, and 150 coins pass where 151 do not.
// Coins may fall freely, since players spend them, but a level counter may not. The counters run
// from c1 to c38, so c0 and c39 are refused as unknown fields and not silently dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, Plausibility,
    ::testing::Values(
        SaveCase{"unchanged", "", "", 200, ""},
        SaveCase{"spending_coins", "game_point", "0", 200, ""},
        SaveCase{"one_level_and_its_award", "c1", "3", 200, ""},
        SaveCase{"award_and_allowance", "game_point", std::to_string(kStoredPoint + 50), 200, ""},
        SaveCase{"all_levels_of_art", "c2", "27", 200, ""},
        SaveCase{"past_arts_levels", "c2", "28", 400, "c2 is past the category's 27 levels"},
        SaveCase{"counter_at_int_max", "c38", "2147483647", 400, "c38 is past the category's 65 levels"},
        SaveCase{"progress_lowered", "c5", "1", 400, "c5 is lower than the stored 2"},
        SaveCase{"negative_coins", "game_point", "-1", 400, "game_point is negative"},
        SaveCase{"coins_beyond_allowance", "game_point", std::to_string(kStoredPoint + 51), 400,
                 "game_point rose by more than 0 levels can award"},
        SaveCase{"coins_at_int64_max", "game_point", "9223372036854775807", 400,
                 "game_point rose by more than 0 levels can award"},
        SaveCase{"level_negative", "game_level", "-1", 400, "game_level must be a whole decimal number from 0 to 1058"},
        SaveCase{"level_past_cap", "game_level", "1059", 400, "game_level must be a whole decimal number from 0 to 1058"},
        SaveCase{"unknown_counter", "c39", "5", 400, "unknown fields in the form"},
        SaveCase{"counter_zero", "c0", "5", 400, "unknown fields in the form"}),
    [](const auto& info) { return info.param.label; });

TEST(Plausibility, CoinsMayRiseByWhatTheCompletedLevelsAward) {
    ServerSettings s;
    s.coinsPerLevel = 25;
    // Without an allowance the levels alone set the limit: 2 + 3 = 5 new levels at 25 coins each
    // give 125.
    s.coinAllowance = 0;
    ServerHarness h(s);
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"))->status, 200);
    CategoryCounters c{};
    c[0] = 2;
    c[9] = 3;  // five levels in two categories: at most 125 coins
    // The save that is too high goes first. Once 125 is stored with these counters, 126 would be
    // refused for another reason: a rise of 1 with no new level.
    EXPECT_EQ(h.Post(proto::kSavePointPath, SaveFields(kDevice, 126, 0, c))->status, 400);
    EXPECT_EQ(h.Post(proto::kSavePointPath, SaveFields(kDevice, 125, 0, c))->status, 200);
}

TEST(Plausibility, OneRequestNoLongerTopsTheLeaderboard) {
    ServerHarness h;
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"))->status, 200);
    CategoryCounters all{};
    // Two such counters already exceed a 32-bit sum. The level 1057 is within its own range, so
    // the refusal is due to the counters and coins.
    all.fill(INT32_MAX);
    EXPECT_EQ(h.Post(proto::kSavePointPath, SaveFields(kDevice, INT64_MAX, 1057, all))->status, 400);
    EXPECT_EQ(Stored(h, kDevice).levelSum, 0);
}

// ---- point reports applied once ----

TEST(ReportSequence, AReportIsAppliedOnceAndTheRecordSaysTheLastApplied) {
    ServerHarness h;
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"))->status, 200);
    CategoryCounters one{};
    one[0] = 1;
    CategoryCounters two{};
    two[0] = 2;
    // Builds a full save with the given number. Sending the same arguments again repeats a report
    // exactly, as a client does when it got no answer.
    const auto report = [&](long long point, const CategoryCounters& c, const std::string& seq) {
        return h.Post(proto::kSavePointPath, With(SaveFields(kDevice, point, 0, c), "report_seq", seq))->status;
    };
    ASSERT_EQ(report(25, one, "7"), 200);
    ASSERT_EQ(report(50, two, "8"), 200);
    // Report 7 again, late (its first answer was lost): acknowledged, not applied over 8.
    EXPECT_EQ(report(25, one, "7"), 200);
    EXPECT_EQ(Stored(h, kDevice).point, 50);
    EXPECT_EQ(Stored(h, kDevice).counters[0], 2);
    EXPECT_EQ(Stored(h, kDevice).reportSeq, 8);
    const auto record = h.Post(proto::kGetPointPath, {{"Device_uid", kDevice}});
    // The answer is an array with one record in it. Through report_seq the game can learn which of
    // its reports was the last to be applied.
    EXPECT_EQ((*JsonNode::Parse(record->body))[0]["report_seq"].AsInt64(), 8);
    // A report without a number (an older game) is applied as before and leaves the number be.
    EXPECT_EQ(h.Post(proto::kSavePointPath, SaveFields(kDevice, 40, 0, two))->status, 200);
    EXPECT_EQ(Stored(h, kDevice).point, 40);
    EXPECT_EQ(Stored(h, kDevice).reportSeq, 8);
    // 0 is below the stored 8 and might pass for an old report; it is refused because the range of
    // the number is checked first.
    EXPECT_EQ(report(40, two, "0"), 400) << "numbers start at 1";
}

// ---- transfer codes ----

TEST(TransferCode, IsSingleUseValidADayAndNeedsTheOldDevicesSecret) {
    // Milliseconds. It is atomic because the server may read it from its own threads while the
    // test moves it forward.
    std::atomic<std::int64_t> clock{1700000000000};
    ServerSettings s;
    // The lambda holds a reference, so clock is declared before the harness and outlives the
    // server that calls it.
    s.clockMs = [&clock] { return clock.load(); };
    ServerHarness h(s);
    ASSERT_EQ(h.Post(proto::kMakeDeviceIdPath, RegisterFields(kDevice, "Ann"))->status, 200);
    // The keys and unlocked sent here are kept with the code and handed to the device that uses
    // it, as checked further down.
    const auto ask = [&](const std::string& device, const std::string& secret) {
        return h.PostBody(proto::kMakeTransferCodePath,
                          test::FormBody({{"device_uid", device}, {"device_secret", secret}, {"keys", "3"}, {"unlocked", "art"}}));
    };
    EXPECT_EQ(ask(kDevice, std::string(64, 'a'))->status, 403) << "a code needs the record's secret";
    const auto given = ask(kDevice, h.SecretFor(kDevice));
    ASSERT_EQ(given->status, 200) << given->body;
    const JsonNode record = (*JsonNode::Parse(given->body))[0];
    const std::string code = record["code"].AsString();
    // Three groups of four characters and two dashes make 14, with the dashes at positions 4 and
    // 9.
    ASSERT_EQ(code.size(), 14u);
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i == 4 || i == 9) {
            EXPECT_EQ(code[i], '-');
        } else {
            EXPECT_NE(proto::kTransferCodeAlphabet.find(code[i]), std::string_view::npos) << code;
        }
    }
    EXPECT_EQ(record["valid_hours"].AsInt(), 24);
    // Sends no secret: the new device has no record yet, and the code alone is its proof.
    const auto use = [&](const std::string& device, const std::string& typed) {
        return h.PostBody(proto::kUseTransferCodePath, test::FormBody({{"device_uid", device}, {"transfer_code", typed}}));
    };
    // A day later the code has lapsed; a fresh one works once.
    clock += 24LL * 3600 * 1000 + 1;
    // The clock stands at 86,400,001 ms after the code was made, one past the 24 hours. The code
    // has not been used yet, so its age is the reason for the refusal.
    EXPECT_EQ(use("device-trust-newone", code)->status, 403);
    const std::string fresh = (*JsonNode::Parse(ask(kDevice, h.SecretFor(kDevice))->body))[0]["code"].AsString();
    // Text that does not have the form of a code gets 400; a well-formed code that is lapsed, used
    // or unknown gets 403. The failed attempt does not spend the fresh code, which works on the
    // next line.
    EXPECT_EQ(use("device-trust-newone", "not a code")->status, 400);
    const auto taken = use("device-trust-newone", fresh);
    ASSERT_EQ(taken->status, 200) << taken->body;
    const JsonNode moved = (*JsonNode::Parse(taken->body))[0];
    EXPECT_EQ(moved["keys"].AsInt(), 3);
    EXPECT_EQ(moved["unlocked"].AsString(), "art");
    EXPECT_EQ(Stored(h, "device-trust-newone").name, "Ann");
    // The new device gets a secret of its own in the answer, and the moved record keeps the hash
    // of that one.
    EXPECT_EQ(Stored(h, "device-trust-newone").secretHash, SecretHash(moved["secret"].AsString()));
    // The record is moved, not copied, so the same progress cannot live on under two ids.
    EXPECT_FALSE(h.store().Find(DeviceKey(kDevice))->has_value()) << "the old id holds nothing now";
    EXPECT_EQ(use("device-trust-other", fresh)->status, 403) << "single use";
    // Carries the secret that was right until the move. With the record gone the old id is an
    // unknown device, and gets the same 403.
    EXPECT_EQ(h.PostBody(proto::kSaveNamePath, test::FormBody({{"device_uid", kDevice}, {"user_name", "Eve"},
                                                                {"device_secret", h.SecretFor(kDevice)}}))
                  ->status,
              403)
        << "the old secret opens nothing";
}

TEST(TransferCode, GuessesAreLimitedPerAddress) {
    std::atomic<std::int64_t> clock{1700000000000};
    ServerSettings s;
    s.rateLimits = true;
    s.transfersPerMinutePerAddress = 3;
    // The clock stands still, so all four attempts fall in the same minute however slowly the test
    // runs.
    s.clockMs = [&clock] { return clock.load(); };
    ServerHarness h(s);
    for (int i = 0; i < 3; ++i) {
        // The three guesses end in D, E and F. They are well formed, so they get 403 and not 400,
        // and failed attempts count towards the limit.
        EXPECT_EQ(h.PostBody(proto::kUseTransferCodePath,
                             test::FormBody({{"device_uid", kDevice}, {"transfer_code", "2345-6789-ABC" + std::string(1, "DEF"[i])}}))
                      ->status,
                  403);
    }
    const auto limited = h.PostBody(proto::kUseTransferCodePath,
                                    test::FormBody({{"device_uid", kDevice}, {"transfer_code", "2345-6789-ABCG"}}));
    // The fourth attempt exceeds the limit of 3 and is turned away with 429, although the code is
    // one that was not tried before.
    EXPECT_EQ(limited->status, 429);
    EXPECT_FALSE(limited->get_header_value("Retry-After").empty());
}

}  // namespace
}  // namespace lg::server
