// The HTTP layer byte by byte: slow and half requests, smuggling-prone headers, many ranges, body
// and address limits, pipelining, connection caps, the client time limits, load shedding and the
// rate-limited refusal log. Every server is on loopback and every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/json.h"
#include "server/field_rules.h"
#include "server/refusal_log.h"
#include "server/sqlite_player_store.h"
#include "server_test_support.h"
#include "case_names.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::FormBody;
using test::HttpClient;
using test::RawSocket;
using test::RegisterFields;
using test::RequestBytes;
using test::SaveFields;
using test::ServerHarness;
using Clock = std::chrono::steady_clock;

constexpr const char* kForm = "application/x-www-form-urlencoded";
// Its 16 characters without spaces fit the device id rule of 10 to 128 printable characters that
// the refusal log test spells out. Tests that need a known player register this id first.
constexpr const char* kDevice = "device-http-0001";

// Measured on the steady clock, so a change of the system time during a test cannot bend a limit
// check. The cast drops fractions: 399.9 ms counts as 399.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Binary mode keeps the bytes as they are on disk, so a reply body can be compared with them
// exactly. A file that cannot be opened gives an empty string, so the caller has to check the
// size.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string GetPointBody(const std::string& device) { return "Device_uid=" + device; }

TEST(HttpLayer, HalfRequestsThatNeverEndDoNotStopService) {
    ServerHarness h;
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Ann"), 200);
    // Far more of them than the old server had threads, each holding its connection open with
    // half a request and then a header line now and then.
    std::vector<RawSocket> slow(64);
    for (auto& s : slow) {
        ASSERT_TRUE(s.Connect(h.server().Port()));
        ASSERT_TRUE(s.Send("POST /Lumigrid/ws_get_point_category.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    // The extra line goes out only after all 64 connections are open, so each is part-way through
    // its headers when the probes start.
    for (auto& s : slow) ASSERT_TRUE(s.Send("X-Slow: 1\r\n"));
    HttpClient probe("127.0.0.1", h.server().Port());
    // The probe must get its answer while the 64 unfinished requests are still held, so a server
    // that made it wait its turn behind them would fail here.
    probe.set_read_timeout(2);
    for (int i = 0; i < 5; ++i) {
        const auto res = probe.Post(std::string(proto::kGetPointPath), GetPointBody(kDevice), kForm);
        ASSERT_TRUE(res) << "probe " << i << " not answered";
        EXPECT_EQ(res->status, 200);
    }
}

TEST(HttpLayer, ARangeOfManyRangesGetsOnePictureAtMost) {
    ServerSettings s;
    s.imagesDir = std::string(LUMIGRID_CONTENT_DIR) + "/images";
    ServerHarness h(s);
    const std::string file = ReadFile(s.imagesDir + "/" + std::string(proto::kImageUpdateFile));
    // Also catches a picture that could not be read, which would come back empty. A file over 1000
    // bytes makes a ten-byte partial reply clearly different from the whole picture.
    ASSERT_GT(file.size(), 1000u);
    std::string ranges = "Range: bytes=0-";
    // Together with the first range this makes 1901 open-ended ranges, each naming the whole file.
    // Honouring them one by one would send the picture 1901 times. The header is 15 + 1900 * 3 + 2
    // = 5717 bytes, far shorter than the 40000-byte header that is refused with 431 below.
    for (int i = 0; i < 1900; ++i) ranges += ",0-";
    ranges += "\r\n";
    RawSocket s1;
    ASSERT_TRUE(s1.Connect(h.server().Port()));
    ASSERT_TRUE(s1.Send(RequestBytes("GET", proto::kImageUpdatePath, {}, {}, ranges)));
    const auto res = s1.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_LE(res->body.size(), file.size());
    EXPECT_EQ(res->body, file);
    // A single range is no different: the picture comes whole.
    ASSERT_TRUE(s1.Send(RequestBytes("GET", proto::kImageUpdatePath, {}, {}, "Range: bytes=0-9\r\n")));
    const auto one = s1.ReadReply(10000);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->body, file);
}

struct FramingCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string label;
    std::string headers;  ///< Framing headers of a save-name post.
    std::string body;
    // Complete header lines with their line ends. Most cases keep the default; a case can pass an
    // empty string to leave Host out, or two lines to send it twice.
    std::string host = "Host: 127.0.0.1\r\n";
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, AnAmbiguousBodyLengthIsRefusedAndChangesNothing) {
    ServerHarness h;
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Ann"), 200);
    const std::string form = FormBody({{"device_uid", kDevice}, {"user_name", "Mallory"}});
    // Put together by hand instead of with RequestBytes, so that nothing but the case's own
    // framing headers reaches the server.
    std::string bytes = "POST " + std::string(proto::kSaveNamePath) + " HTTP/1.1\r\n" + GetParam().host +
                        "Content-Type: application/x-www-form-urlencoded\r\n" + GetParam().headers + "\r\n" +
                        GetParam().body;
    RawSocket s;
    ASSERT_TRUE(s.Connect(h.server().Port()));
    ASSERT_TRUE(s.Send(bytes));
    const auto res = s.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << res->body;
    EXPECT_EQ(res->body, R"x([{"result":"error","message":"request refused (400)"}])x");
    // Once the body length is in doubt, nobody can tell where the next request would begin, so the
    // connection must end after the refusal instead of reading the leftover bytes as a new
    // request.
    EXPECT_TRUE(s.ClosedWithin(10000));
    // The bodies in the table carry the name Mallory, so finding Ann shows that none of them was
    // carried out. The two dereferences unpack the result and then the optional record, which is
    // there because Ann was registered above.
    EXPECT_EQ((*h.store().Find(DeviceKey(kDevice)))->name, "Ann");
}

std::string NameForm() { return FormBody({{"device_uid", kDevice}, {"user_name", "Mallory"}}); }

// Wraps the body as a single chunk followed by the empty end chunk. A 45-byte body becomes "2d", a
// line end, the body, a line end, then "0" and a blank line. The size has to be hexadecimal, as
// HTTP chunk sizes are.
std::string Chunked(const std::string& body) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
}

// Each case breaks one framing rule. With lengths of 45 and 5, for example, a reader that took the
// 5 would leave 40 bytes of form to be parsed as the next request. The repeated and mixed transfer
// codings carry properly chunked bodies, and the Host cases carry a correct length, so the refusal
// can come only from the header under test.
INSTANTIATE_TEST_SUITE_P(
    Table, Framing,
    ::testing::Values(
        FramingCase{"two_different_lengths",
                    "Content-Length: " + std::to_string(NameForm().size()) + "\r\nContent-Length: 5\r\n", NameForm()},
        FramingCase{"two_lengths_in_one_field", "Content-Length: " + std::to_string(NameForm().size()) + ", 5\r\n",
                    NameForm()},
        FramingCase{"length_and_chunked",
                    "Content-Length: " + std::to_string(NameForm().size()) + "\r\nTransfer-Encoding: chunked\r\n",
                    NameForm()},
        FramingCase{"unknown_transfer_coding", "Transfer-Encoding: gzip\r\n", NameForm()},
        FramingCase{"negative_length", "Content-Length: -1\r\n", NameForm()},
        FramingCase{"folded_line", "X-Note: one\r\n two\r\nContent-Length: " + std::to_string(NameForm().size()) + "\r\n",
                    NameForm()},
        FramingCase{"folded_with_tab", "Content-Length:\r\n\t" + std::to_string(NameForm().size()) + "\r\n", NameForm()},
        FramingCase{"identity_then_chunked", "Transfer-Encoding: identity, chunked\r\n", Chunked(NameForm())},
        FramingCase{"chunked_twice_in_one_field", "Transfer-Encoding: chunked, chunked\r\n", Chunked(NameForm())},
        FramingCase{"chunked_in_two_fields", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n",
                    Chunked(NameForm())},
        FramingCase{"no_host", "Content-Length: " + std::to_string(NameForm().size()) + "\r\n", NameForm(), ""},
        FramingCase{"two_hosts", "Content-Length: " + std::to_string(NameForm().size()) + "\r\n", NameForm(),
                    "Host: a\r\nHost: b\r\n"}),
    [](const auto& info) { return info.param.label; });

TEST(HttpLayer, PlainChunkedBodiesAndHostlessOldRequestsAreServed) {
    ServerHarness h;
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Ann"), 200);
    const std::string head = "POST " + std::string(proto::kSaveNamePath);
    const std::string type = "Content-Type: application/x-www-form-urlencoded\r\n";
    RawSocket s;
    ASSERT_TRUE(s.Connect(h.server().Port()));
    // The capital C and the blank after the value are deliberate: a coding name matches in either
    // case and trailing blanks do not belong to it, so this must not be taken for an unknown
    // coding.
    ASSERT_TRUE(s.Send(head + " HTTP/1.1\r\nHost: x\r\n" + type + "Transfer-Encoding: Chunked \r\n\r\n" +
                       Chunked(NameForm())));
    auto res = s.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    RawSocket old;
    ASSERT_TRUE(old.Connect(h.server().Port()));
    // HTTP/1.0 does not require Host, so this is served, while the same omission under HTTP/1.1 is
    // the refused no_host case. The name is already Mallory from the first request, so this also
    // shows that saving an unchanged name succeeds.
    ASSERT_TRUE(old.Send(head + " HTTP/1.0\r\n" + type + "Content-Length: " + std::to_string(NameForm().size()) +
                         "\r\n\r\n" + NameForm()));
    res = old.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
}

TEST(HttpLayer, TheSameLengthTwiceIsOneLength) {
    ServerHarness h;
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Ann"), 200);
    const std::string length = std::to_string(NameForm().size());
    RawSocket s;
    ASSERT_TRUE(s.Connect(h.server().Port()));
    // RequestBytes writes a Content-Length of its own, so the extra header repeats the same
    // number. Equal lengths leave no doubt where the body ends, unlike the two_different_lengths
    // case, and the request is served.
    ASSERT_TRUE(s.Send(RequestBytes("POST", proto::kSaveNamePath, NameForm(), kForm,
                                    "Content-Length: " + length + "\r\n")));
    const auto res = s.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
}

struct BodyLimitCase {
    std::size_t maxBody;
    std::size_t bodySize;
    int status;
};

class BodyLimit : public ::testing::TestWithParam<BodyLimitCase> {};

// Posts a valid save padded to an exact size, then checks both the status and the stored points,
// so a body answered with 413 must also have left the player untouched.
TEST_P(BodyLimit, TheSettingDecidesWhichFormBodiesAreTooLarge) {
    ServerSettings s;
    s.maxBodyBytes = GetParam().maxBody;
    ServerHarness h(s);
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Ann"), 200);
    test::Fields fields = SaveFields(kDevice, 77, 3, CategoryCounters{});
    // Padded in the one optional field (a device from before secrets ignores its value).
    std::string body = FormBody(fields) + "&device_secret=";
    // The padding length below is an unsigned subtraction. If the bare form were already longer
    // than the wanted size, it would wrap round to a huge number.
    ASSERT_LT(body.size(), GetParam().bodySize);
    body += std::string(GetParam().bodySize - body.size(), 'x');
    const auto res = h.PostBody(proto::kSavePointPath, body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, GetParam().status) << res->body;
    // 77 is the value sent in the save, and 0 is what the player has after registration.
    EXPECT_EQ((*h.store().Find(DeviceKey(kDevice)))->point, GetParam().status == 200 ? 77 : 0);
}

// The limit itself is still allowed: with 16384 bytes a body of 16384 passes and one of 16385 gets
// 413. The 9000-byte body passes under 16384 but not under 4096, which shows that the setting
// decides and not a fixed number.
INSTANTIATE_TEST_SUITE_P(Table, BodyLimit,
                         ::testing::Values(BodyLimitCase{16 * 1024, 9000, 200}, BodyLimitCase{16 * 1024, 16 * 1024, 200},
                                           BodyLimitCase{16 * 1024, 16 * 1024 + 1, 413},
                                           BodyLimitCase{4096, 9000, 413}, BodyLimitCase{64 * 1024, 60000, 200}),
                         [](const auto& info) {
                             // Gives names such as Limit16384Body9000, made of letters and digits
                             // only because test names allow no other signs but the underscore.
                             // Both numbers are needed, since either one alone repeats in the
                             // table.
                             return "Limit" + std::to_string(info.param.maxBody) + "Body" + std::to_string(info.param.bodySize);
                         });

TEST(HttpLayer, AnOverlongRequestLineIs414AndOverlongHeadersAre431) {
    ServerHarness h;
    RawSocket s;
    ASSERT_TRUE(s.Connect(h.server().Port()));
    ASSERT_TRUE(s.Send("GET /Lumigrid/ws_rank_db_category.php?" + std::string(40000, 'a') + " HTTP/1.1\r\n\r\n"));
    auto res = s.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 414);
    // Connects anew, so the header check does not depend on the first connection surviving its
    // 414.
    ASSERT_TRUE(s.Connect(h.server().Port()));
    ASSERT_TRUE(s.Send(RequestBytes("GET", proto::kRankPath, {}, {}, "X-Big: " + std::string(40000, 'b') + "\r\n")));
    res = s.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 431);
    EXPECT_EQ(res->body, R"x([{"result":"error","message":"request refused (431)"}])x");
}

TEST(HttpLayer, PipelinedRequestsAreAnsweredInOrder) {
    ServerHarness h;
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Ann"), 200);
    RawSocket s;
    ASSERT_TRUE(s.Connect(h.server().Port()));
    const std::string rename = FormBody({{"device_uid", kDevice}, {"user_name", "Bo"}});
    // Write, read, refusal, read again: each reply must be the one of its own request.
    ASSERT_TRUE(s.Send(RequestBytes("POST", proto::kSaveNamePath, rename, kForm) +
                       RequestBytes("POST", proto::kGetPointPath, GetPointBody(kDevice), kForm) +
                       RequestBytes("GET", "/Lumigrid/nothing.php") + RequestBytes("GET", proto::kGetSystemInfoPath) +
                       RequestBytes("GET", proto::kRankPath)));
    const auto saved = s.ReadReply(10000);
    const auto point = s.ReadReply(10000);
    const auto missing = s.ReadReply(10000);
    const auto info = s.ReadReply(10000);
    const auto rank = s.ReadReply(10000);
    // Checked together before any reply is used, since a missing one would make the dereferences
    // below invalid.
    ASSERT_TRUE(saved && point && missing && info && rank);
    EXPECT_EQ(saved->body, R"([{"result":"ok"}])");
    EXPECT_NE(point->body.find(R"("name":"Bo")"), std::string::npos) << point->body;
    // The refusal in the middle must neither close the connection nor swallow the two requests
    // behind it.
    EXPECT_EQ(missing->status, 404);
    EXPECT_NE(info->body.find(R"("version")"), std::string::npos);
    EXPECT_NE(rank->body.find(R"("level_sum")"), std::string::npos);
}

TEST(HttpLayer, ALargerBodyWaitsForContinueWhenAsked) {
    ServerHarness h;
    ASSERT_EQ(h.RegisterWithoutSecret(kDevice, "Ann"), 200);
    const std::string body = FormBody(SaveFields(kDevice, 5, 1, CategoryCounters{}));
    RawSocket s;
    ASSERT_TRUE(s.Connect(h.server().Port()));
    std::string head = RequestBytes("POST", proto::kSavePointPath, body, kForm, "Expect: 100-continue\r\n");
    // RequestBytes puts the body last, so cutting off its length leaves the head up to and
    // including the blank line. Content-Length still announces the full body.
    head.resize(head.size() - body.size());
    ASSERT_TRUE(s.Send(head));
    // The body has not been sent yet, so a server that waited for it without sending the interim
    // reply would fail here.
    const auto interim = s.ReadReply(10000);
    ASSERT_TRUE(interim);
    EXPECT_EQ(interim->status, 100);
    ASSERT_TRUE(s.Send(body));
    const auto res = s.ReadReply(10000);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

// ---- connection caps ----

TEST(HttpLayer, ConnectionsPastTheCapsAreClosedAtOnceAndOthersStillServed) {
    ServerSettings s;
    s.maxConnectionsPerAddress = 3;
    // One more than the cap per address. Three connections from one address leave a single place,
    // enough to show that another address is served before the total cap closes the next one.
    s.maxConnections = 4;
    ServerHarness h(s);
    const int port = h.server().Port();
    // Waiting for the reply proves that the server has taken the connection in and counted it
    // before the next one is opened. Connecting alone would not show that.
    const auto answered = [&](RawSocket& sock) {
        if (!sock.Send(RequestBytes("GET", proto::kGetSystemInfoPath))) return false;
        const auto res = sock.ReadReply(10000);
        return res && res->status == 200;
    };
    // The second argument of Connect is the loopback address the client comes from, so one machine
    // can play several clients.
    std::vector<RawSocket> fromTwo(3);
    for (auto& c : fromTwo) {
        ASSERT_TRUE(c.Connect(port, "127.0.0.2"));
        ASSERT_TRUE(answered(c));
    }
    RawSocket fourth;
    // Connecting still succeeds, because the system completes it before the server can decide. The
    // cap shows only in the close that follows.
    ASSERT_TRUE(fourth.Connect(port, "127.0.0.2"));
    EXPECT_TRUE(fourth.ClosedWithin(10000));
    RawSocket other;
    ASSERT_TRUE(other.Connect(port, "127.0.0.3"));
    EXPECT_TRUE(answered(other));
    // Four are open now: the total cap holds for every address.
    RawSocket sixth;
    ASSERT_TRUE(sixth.Connect(port, "127.0.0.4"));
    EXPECT_TRUE(sixth.ClosedWithin(10000));
    // A closed one makes room again.
    fromTwo[0].Close();
    bool servedAgain = false;
    // The server notices the close in its own time, so the first attempts may still be refused.
    // Each attempt uses a fresh socket, and the pauses add up to about one second at most.
    for (int attempt = 0; attempt < 50 && !servedAgain; ++attempt) {
        RawSocket again;
        servedAgain = again.Connect(port, "127.0.0.2") && answered(again);
        if (!servedAgain) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(servedAgain);
}

// ---- client time limits (short settings; each wait bounded) ----

struct SlowCase {
    std::string label;
    std::string first;         ///< Sent at once.
    // Empty for a client that stays silent.
    std::string trickle;       ///< Then sent every 50 ms until the server closes.
    int limitMs;               ///< The limit that must close it.
};

class SlowClient : public ::testing::TestWithParam<SlowCase> {};

// The steady trickle is the point of two of the cases: if each new piece restarted the limit, the
// connection would outlive the upper bound. The other cases send nothing more after their first
// bytes.
TEST_P(SlowClient, IsClosedAtItsLimitNotBeforeAndNotLater) {
    const SlowCase& c = GetParam();
    ServerSettings s;
    // All three limits share one value, so a case shows that the connection ends at about 400 ms,
    // not which of the three ended it.
    s.headerTimeoutMs = 400;
    s.bodyTimeoutMs = 400;
    s.idleTimeoutMs = 400;
    ServerHarness h(s);
    RawSocket sock;
    ASSERT_TRUE(sock.Connect(h.server().Port()));
    const auto start = Clock::now();
    ASSERT_TRUE(sock.Send(c.first));
    // The reply has to be read first, so that from here on the connection is idle between
    // requests.
    if (c.label == "idle_after_a_reply") {
        ASSERT_TRUE(sock.ReadReply(10000));
    }
    bool closed = false;
    while (!closed && MsSince(start) < 10000) {
        // A send that fails means that the server has already closed, so it counts as the close
        // being waited for.
        if (!c.trickle.empty() && !sock.Send(c.trickle)) {
            closed = true;
            break;
        }
        // Also serves as the 50 ms pause between two trickles.
        closed = sock.ClosedWithin(50);
    }
    const long long after = MsSince(start);
    EXPECT_TRUE(closed);
    // Time is taken after connecting, while the server may have started its clock a little
    // earlier, hence the 50 ms of slack. With a limit of 400 the close must fall between 350 and
    // 4400 ms.
    EXPECT_GE(after, c.limitMs - 50);
    EXPECT_LE(after, c.limitMs + 4000);  // prompt; the margin is for a loaded machine
}

// The body case announces 100 bytes and sends one at once. The other 99 at 50 ms each would take
// about 4950 ms, so the body cannot be complete before the upper bound of 4400 ms and only a time
// limit can end it.
INSTANTIATE_TEST_SUITE_P(
    Table, SlowClient,
    ::testing::Values(SlowCase{"silent_after_connecting", "", "", 400},
                      SlowCase{"half_a_request_line", "POST /Lumigrid/ws_get_p", "", 400},
                      SlowCase{"a_header_line_at_a_time", "GET /Lumigrid/ws_rank_db_category.php HTTP/1.1\r\n",
                               "X-Slow: 1\r\n", 400},
                      SlowCase{"a_body_byte_at_a_time",
                               "POST /Lumigrid/ws_get_point_category.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nD",
                               "x", 400},
                      SlowCase{"idle_after_a_reply", "GET /Lumigrid/ws_get_system_info_and.php HTTP/1.1\r\nHost: x\r\n\r\n", "",
                               400}),
    [](const auto& info) { return info.param.label; });

TEST(HttpLayer, AKeptAliveConnectionServesRequestsWithinTheIdleLimit) {
    ServerSettings s;
    s.idleTimeoutMs = 3000;  // well past a loaded machine's pause between two requests
    ServerHarness h(s);
    RawSocket sock;
    ASSERT_TRUE(sock.Connect(h.server().Port()));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sock.Send(RequestBytes("GET", proto::kGetSystemInfoPath)));
        const auto res = sock.ReadReply(10000);
        ASSERT_TRUE(res) << "request " << i;
        EXPECT_EQ(res->status, 200);
        // Doubles as the pause between requests: the connection must stay open through 200 ms of
        // silence.
        EXPECT_FALSE(sock.ClosedWithin(200));  // less than the limit between requests
    }
}

// ---- load shedding ----

/// A store whose reads wait at a gate until the test opens it.
class GatedStore final : public PlayerStore {
public:
    explicit GatedStore(std::unique_ptr<PlayerStore> inner) : inner_(std::move(inner)) {}
    // The flag is set under the mutex, so a reader about to wait cannot miss it, and the waiters
    // are woken after the lock is released. The gate never shuts again, so later reads pass
    // straight through.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Lets the test see that a read has really reached the gate, instead of guessing with a fixed
    // sleep.
    int Waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    Result<WriteOutcome> Register(const std::string& k, const std::string& n, std::int32_t p, std::int64_t t,
                                  std::int64_t point) override {
        return inner_->Register(k, n, p, t, point);
    }
    Result<std::optional<PlayerRecord>> Find(const std::string& k) override {
        // Waits before touching the inner store, and the gate's mutex is free again by the time
        // the real read runs. Only this read and TopRanks are held; the other calls go straight
        // through.
        Wait();
        return inner_->Find(k);
    }
    Result<WriteOutcome> SaveProgress(const std::string& k, const ProgressSave& s, std::int64_t t) override {
        return inner_->SaveProgress(k, s, t);
    }
    Result<WriteOutcome> SaveName(const std::string& k, const std::string& n) override { return inner_->SaveName(k, n); }
    Result<WriteOutcome> RecordMoreGame(const std::string& k, std::int64_t t) override {
        return inner_->RecordMoreGame(k, t);
    }
    Result<WriteOutcome> SetSecret(const std::string& k, const std::string& e, const std::string& n) override {
        return inner_->SetSecret(k, e, n);
    }
    Result<WriteOutcome> SetTransferCode(const std::string& k, const std::string& c, std::int64_t e,
                                         const TransferExtras& x) override {
        return inner_->SetTransferCode(k, c, e, x);
    }
    Result<std::optional<TransferExtras>> TakeOver(const std::string& c, const std::string& k, const std::string& s,
                                                   std::int64_t t) override {
        return inner_->TakeOver(c, k, s, t);
    }
    Result<std::vector<RankRow>> TopRanks(int limit) override {
        Wait();
        return inner_->TopRanks(limit);
    }
    Result<std::vector<PlayerRecord>> AllPlayers() override { return inner_->AllPlayers(); }
    Status CheckIntegrity() override { return inner_->CheckIntegrity(); }

private:
    void Wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        // Waiting gives up the mutex, so Open and Waiting can still take it. The 20 second bound
        // keeps a test that fails before opening the gate from blocking the reader for good; after
        // it the read simply goes ahead.
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
        --waiting_;
    }
    std::unique_ptr<PlayerStore> inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // This flag and the counter below are touched only with the mutex held.
    bool open_ = false;
    int waiting_ = 0;
};

TEST(HttpLayer, PastTheQueueBoundTheServerAnswersBusyAtOnceAndServesTheRestLater) {
    test::ScratchDir dir;
    SqliteStoreOptions options;
    options.path = dir.File("players.db");
    auto inner = SqlitePlayerStore::Open(options);
    ASSERT_TRUE(inner.ok()) << inner.error();
    ASSERT_TRUE((*inner)->Register(DeviceKey(kDevice), "Ann", 0, 1).ok());
    auto gated = std::make_unique<GatedStore>(std::move(*inner));
    // The server takes ownership of the store below, so this plain pointer is good only while the
    // server keeps it.
    GatedStore* gate = gated.get();
    // Declared before the server, as is the scratch directory, so both are destroyed after it and
    // outlive its last log lines and file use.
    test::LogLines log;
    ServerSettings s;
    // One reader and two places in the queue mean that three reads can be held and a fourth must
    // be turned away.
    s.readers = 1;
    s.queue = 2;
    s.retryAfterSeconds = 3;
    s.log = log.Sink();
    GameServer server;
    std::string error;
    ASSERT_TRUE(server.Start(s, std::move(gated), &error)) << error;

    // One read is held at the gate, two wait in the queue: the fourth finds the queue full.
    std::vector<RawSocket> held(3);
    for (std::size_t i = 0; i < held.size(); ++i) {
        ASSERT_TRUE(held[i].Connect(server.Port()));
        ASSERT_TRUE(held[i].Send(RequestBytes("POST", proto::kGetPointPath, GetPointBody(kDevice), kForm)));
        // The first read must have left the queue for the reader before the others are sent.
        // Otherwise all three could compete for two places and one of them would be refused.
        if (i == 0) {
            for (int spin = 0; spin < 10000 && gate->Waiting() == 0; ++spin) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ASSERT_EQ(gate->Waiting(), 1);
        }
    }
    // Sending returns before the server has queued the request, so the test waits until both are
    // counted. At 2 ms a turn this gives up after about 20 seconds.
    for (int spin = 0; spin < 10000 && server.QueuedRequests() < 2; ++spin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.QueuedRequests(), 2u);
    RawSocket late;
    ASSERT_TRUE(late.Connect(server.Port()));
    const auto sent = Clock::now();
    ASSERT_TRUE(late.Send(RequestBytes("GET", proto::kRankPath)));
    const auto busy = late.ReadReply(10000);
    ASSERT_TRUE(busy);
    // Shed at once rather than queued behind the held read (which never ends by itself); the
    // margin is for a loaded machine.
    EXPECT_LT(MsSince(sent), 5000);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->get_header_value("Retry-After"), "3");
    EXPECT_EQ(busy->body, R"([{"result":"error","message":"server busy, try again later"}])");
    // Requests that need no store are still answered.
    ASSERT_TRUE(late.Send(RequestBytes("GET", proto::kGetSystemInfoPath)));
    const auto info = late.ReadReply(10000);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 200);

    // Nothing that was accepted may be lost: the held read and the two queued ones must now all be
    // answered.
    gate->Open();
    for (auto& sock : held) {
        const auto res = sock.ReadReply(10000);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    EXPECT_TRUE(log.Has("[GameServer] Refused /Lumigrid/ws_rank_db_category.php (503): server busy, try again later"));
    server.Stop();
}

// ---- the refusal log ----

TEST(HttpLayer, RefusalLinesAreLimitedAndTheRestSummedUp) {
    ServerHarness h;
    HttpClient client("127.0.0.1", h.server().Port());
    // The id "short" has 5 characters where at least 10 are needed, so each post is refused for
    // the same cause.
    for (int i = 0; i < 500; ++i) {
        const auto res = client.Post(std::string(proto::kGetPointPath), "Device_uid=short", kForm);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 400);
    }
    const auto refusedLines = [&] {
        int n = 0;
        // A search from the end limited to position 0 matches only at the start of the line; the
        // comparison adds 1 or 0.
        for (const auto& line : h.log().Lines()) n += line.rfind("[GameServer] Refused ", 0) == 0;
        return n;
    };
    EXPECT_LE(refusedLines(), 20);
    EXPECT_GE(refusedLines(), 1);
    // Stopping makes the server write the summary of the period still running, so the log is
    // complete before it is counted.
    h.server().Stop();
    bool summed = false;
    for (const auto& line : h.log().Lines()) {
        if (line.rfind("[GameServer] Not logged one by one in the last ", 0) == 0 &&
            line.find("400 Device_uid must be 10 to 128 printable characters without spaces: ") != std::string::npos) {
            summed = true;
        }
    }
    EXPECT_TRUE(summed);
    // Every refusal is in a line or in a count.
    long long counted = 0;
    for (const auto& line : h.log().Lines()) {
        const std::string key = "without spaces: ";
        const auto at = line.find(key);
        if (line.rfind("[GameServer] Not logged", 0) == 0 && at != std::string::npos) {
            // The number is read up to the first character that is not a digit. Summing over the
            // lines covers a run that crosses into a second period and so leaves more than one
            // summary.
            counted += std::stoll(line.substr(at + key.size()));
        }
    }
    // If 10 refusals got a line of their own, for example, the summaries must account for the
    // other 490.
    EXPECT_EQ(counted + refusedLines(), 500);
}

TEST(RefusalLogRules, FirstLinesWrittenTheRestCountedAndSummedPerPeriod) {
    // Two lines per period of 5000 ms. The times are passed in as numbers, so the test needs no
    // real waiting.
    RefusalLog log(2, 5000);
    EXPECT_TRUE(log.Note("400 a", 0));
    EXPECT_TRUE(log.Note("400 a", 10));
    EXPECT_FALSE(log.Note("400 a", 20));
    // The two lines are shared by all causes, so even the first refusal of a new cause is only
    // counted once they are used up.
    EXPECT_FALSE(log.Note("413 b", 30));
    // Adds to the summary without asking for a line.
    log.Count("closed at the header time limit", 40);
    EXPECT_EQ(log.Summary(4999), "");  // the period is not over
    // Only what got no line is summed: the third "400 a", the "413 b" and the counted close make
    // 3. The two written lines are left out.
    EXPECT_EQ(log.Summary(5000),
              "Not logged one by one in the last 5 s: 3 (400 a: 1, 413 b: 1, closed at the header time limit: 1)");
    // A new period writes lines again; a quiet one has nothing to say.
    EXPECT_TRUE(log.Note("400 a", 5001));
    EXPECT_EQ(log.Summary(10001), "");
    // Asking for the summary early does not force out an empty one: the only refusal since the
    // last summary had its own line.
    EXPECT_EQ(log.Summary(20000, true), "");
}

TEST(RefusalLogRules, ManyCausesAreKeptToABoundedSet) {
    // With no lines allowed, all 100 notes go into the counts.
    RefusalLog log(0, 1000);
    for (int i = 0; i < 100; ++i) log.Note("cause " + std::to_string(i), 0);
    // The last argument asks for the summary at once, although the 1000 ms period has only begun.
    const std::string summary = log.Summary(0, true);
    EXPECT_NE(summary.find(": 100 ("), std::string::npos) << summary;
    // The first 32 causes fill the set and the remaining 68 share one entry. The total stays 100,
    // so the bound costs detail but no refusals.
    EXPECT_NE(summary.find("other: 68"), std::string::npos) << summary;
}

}  // namespace
}  // namespace lg::server
