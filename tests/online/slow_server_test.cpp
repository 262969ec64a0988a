// Servers that do not answer: the request time-out (frame time, so stepped exactly), a loopback
// server that takes the connection and never replies, the start-up chain stopping with the flag the
// game manager acts on, the name rule before registering, and point reports one at a time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/curl/curl_http.h"
#include "online/online_test_support.h"
#include "protocol/protocol.h"
#include "server/game_server.h"

namespace lg::test {
namespace {

// Gives the first form field with this name. A missing field comes back as "<absent>", so a
// comparison tells it apart from a field sent empty.
std::string Field(const HttpTransfer& t, const std::string& name) {
    for (const auto& f : t.fields)
        if (f.first == name) return f.second;
    return "<absent>";
}

using SlowServerTest = FakeServerTest;

// The time-out counts frame time, and Steps advances it by 1/60 s a frame, so the bound can be
// closed in on from both sides without real waiting: 590 frames are 9.83 s and 610 are 10.17 s.
// The held backend gives no reply, so the time-out alone can end the request.
TEST_F(SlowServerTest, ARequestTimesOutAfterTenSecondsOfFrameTime) {
    ASSERT_FLOAT_EQ(Http::timeout(), Http::kDefaultTimeoutSeconds);
    http->hold = true;
    HttpRequest r = Http::Get("/a");
    Steps(590);  // 9.83 s
    EXPECT_FALSE(r.isDone());
    Steps(20);
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(r.error(), "timed out after 10 s");
    // Status 0 means that no HTTP status was received; the reason is in error().
    EXPECT_EQ(r.status(), 0);
}

TEST_F(SlowServerTest, TheTimeOutIsASetting) {
    http->hold = true;
    // The limit is set before the request is made. 130 frames are 2.17 s, just past it.
    Http::SetTimeout(2);
    HttpRequest two = Http::Get("/a");
    Steps(130);
    EXPECT_TRUE(two.isDone());
    Http::SetTimeout(0);  // no limit
    HttpRequest never = Http::Get("/a");
    // 1200 frames are 20 s, twice the default limit, so a zero taken as "use the default" would
    // show here.
    Steps(1200);
    EXPECT_FALSE(never.isDone());
    Http::SetTimeout(Http::kDefaultTimeoutSeconds);
}

TEST_F(SlowServerTest, AReplyInTimeIsNotCutShort) {
    http->SetReply("/a", {200, "ok", ""});
    http->delayPolls = 500;  // 8.3 s
    HttpRequest r = Http::Get("/a");
    // 520 frames are 8.67 s: past the 500 polls the reply is held back, yet still under the 10 s
    // limit.
    Steps(520);
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(r.text(), "ok");
}

// One way for the start-up chain to fail: reply is what failingPath answers with, while the other
// requests of the chain succeed. The name becomes the last part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct ChainStep {
    const char* name;
    std::string_view failingPath;
    HttpFakeReply reply;
};

class ChainStopTest : public FakeServerTest, public ::testing::WithParamInterface<ChainStep> {};

// Sets good replies for all three chain requests, then spoils one. Registration and the record run
// from MakeDeviceId; the system info is a request of its own, which the test has to start itself.
TEST_P(ChainStopTest, AFailedOrUnreadableChainReplyRaisesTheFlag) {
    http->SetReply(std::string(protocol::kMakeDeviceIdPath), {200, "[]", ""});
    http->SetReply(std::string(protocol::kGetPointPath), {200, R"([{"name":"A","point":"5"}])", ""});
    http->SetReply(std::string(protocol::kGetSystemInfoPath), {200, R"([{"version":"1002"}])", ""});
    // Has to come after the good replies, since it takes the place of the one set for the same
    // path.
    http->SetReply(std::string(GetParam().failingPath), GetParam().reply);
    common->SystemInfo_Finish = true;  // as the game manager sets it before asking
    runner->StartRoutine(dataMgr->MakeDeviceId());
    Steps(4);
    // With the system info as the failing step, registration and the record have succeeded by now,
    // so the flag must still be down. This shows that the system info reply is what raises it
    // below.
    if (GetParam().failingPath == protocol::kGetSystemInfoPath) {
        ASSERT_TRUE(common->internet_connect);
        EXPECT_FALSE(common->server_not_answering);
        runner->StartRoutine(dataMgr->Get_QZ_SystemInfo());
        Steps(2);
        EXPECT_FALSE(common->SystemInfo_Finish) << "asked again when the chain is tried again";
    }
    EXPECT_TRUE(common->server_not_answering);
}

// The cases cover three kinds of failure: an HTTP error status, a transfer that ends without a
// status, and a 200 whose body cannot be used. "{}" is valid JSON but not the array of rows that
// the good replies hold, so parsing without an error is not enough.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChainStopTest,
    ::testing::Values(ChainStep{"RegistrationBusy", protocol::kMakeDeviceIdPath, {503, "busy", ""}},
                      ChainStep{"RecordRefused", protocol::kGetPointPath, {0, "", "Connection refused"}},
                      ChainStep{"RecordUnreadable", protocol::kGetPointPath, {200, "<html>", ""}},
                      ChainStep{"SystemInfoBusy", protocol::kGetSystemInfoPath, {503, "", ""}},
                      ChainStep{"SystemInfoUnreadable", protocol::kGetSystemInfoPath, {200, "{}", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three requests fail side by side, and none may raise the flag. The same 503 to the system info
// does raise it in ChainStopTest, where check_version is not set to 2; that value is what makes
// this request a later one.
TEST_F(SlowServerTest, LaterReportsAndRankRequestsNeverRaiseTheChainFlag) {
    http->SetReply(std::string(protocol::kSavePointPath), {503, "", ""});
    http->SetReply(std::string(protocol::kRankPath), {0, "", "timed out"});
    http->SetReply(std::string(protocol::kGetSystemInfoPath), {503, "", ""});
    common->check_version = 2;  // a return to the foreground's system info
    runner->StartRoutine(dataMgr->Save_QZ_Point(5));
    runner->StartRoutine(dataMgr->Get_QZ_RankNoWeb());
    runner->StartRoutine(dataMgr->Get_QZ_SystemInfo());
    Steps(3);
    EXPECT_FALSE(common->server_not_answering);
    EXPECT_TRUE(common->unsent_progress) << "the failed report is kept for the next sync";
}

struct NameCase {
    const char* name;
    std::string stored;
    std::string sent;
};

// NameForServer is called without a CommonMgr object, so these cases need no engine, data folder
// or HTTP backend.
class NameRuleTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRuleTest, NamesAreCutAtACharacterBoundaryAndNeverEmpty) {
    EXPECT_EQ(CommonMgr::NameForServer(GetParam().stored), GetParam().sent);
}

// The limit of 20 counts characters, not bytes: in FourByte, 19 letters and one four-byte
// character make 20 characters in 23 bytes, and only "dd" is cut. End spaces go before the count,
// so SpacesDoNotCount keeps all 20 letters out of 23 characters. They go again after it:
// CutBeforeASpace is cut to 19 letters and a space, which leaves 19. A name with nothing left
// becomes "PLAYER".
INSTANTIATE_TEST_SUITE_P(
    Names, NameRuleTest,
    ::testing::Values(NameCase{"Empty", "", "PLAYER"}, NameCase{"Short", "Kit", "Kit"},
                      NameCase{"Twenty", std::string(20, 'a'), std::string(20, 'a')},
                      NameCase{"TwentyEight", std::string(28, 'b'), std::string(20, 'b')},
                      // 21 two-byte letters: 20 letters, 40 bytes, no half letter.
                      NameCase{"Accented", [] { std::string s; for (int i = 0; i < 21; ++i) s += "\xC3\xA9"; return s; }(),
                               [] { std::string s; for (int i = 0; i < 20; ++i) s += "\xC3\xA9"; return s; }()},
                      NameCase{"FourByte", std::string(19, 'c') + "\xF0\x9F\x98\x80" + "dd",
                               std::string(19, 'c') + "\xF0\x9F\x98\x80"},
                      NameCase{"NotUtf8", "Ann\xFF", "Ann"}, NameCase{"OnlyBrokenBytes", "\xC3", "PLAYER"},
                      NameCase{"One", "K", "K"},
                      // Tab, SOH, DEL, a C1 next-line: none reaches the server.
                      NameCase{"Controls", "A\tn\x01n\x7F\xC2\x85", "Ann"},
                      // A right-to-left override and a zero-width space are invisible on the list.
                      NameCase{"FormatCharacters", "Ann\xE2\x80\xAE\xE2\x80\x8B", "Ann"},
                      NameCase{"OnlySpaces", "  \xE3\x80\x80 ", "PLAYER"},
                      NameCase{"SpacesAtTheEnds", "  Kit  ", "Kit"},
                      NameCase{"SpacesDoNotCount", "  " + std::string(20, 'a') + " ", std::string(20, 'a')},
                      // The cut leaves a space at the end, which goes too.
                      NameCase{"CutBeforeASpace", std::string(19, 'a') + " bcd", std::string(19, 'a')},
                      NameCase{"OnlyControls", "\n\r\x1B", "PLAYER"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlowServerTest, AStoredNameTooLongIsCutBeforeRegistering) {
    common->USER_NAME = std::string(28, 'x');
    http->SetReply(std::string(protocol::kMakeDeviceIdPath), {200, "[]", ""});
    runner->StartRoutine(dataMgr->MakeDeviceId());
    // One frame is enough, as the test looks at the request sent and not at what its reply leads
    // to.
    Steps(1);
    const auto sent = http->RequestsTo(std::string(protocol::kMakeDeviceIdPath));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Field(*sent[0], "user_name"), std::string(20, 'x'));
}

TEST_F(SlowServerTest, ARegistrationRefusedForItsNameIsTriedOnceWithTheDefault) {
    common->USER_NAME = "Rude";
    // Replies by what the request holds, which a fixed reply per path cannot do: 400 for a name
    // other than "PLAYER", 200 for the default. For other paths it returns nullopt, which leaves
    // them to the replies set with SetReply, such as the record below.
    http->responder = [](const HttpTransfer& t) -> std::optional<HttpFakeReply> {
        if (t.path != protocol::kMakeDeviceIdPath) return std::nullopt;
        if (Field(t, "user_name") != "PLAYER") return HttpFakeReply{400, "bad name", ""};
        return HttpFakeReply{200, "[]", ""};
    };
    http->SetReply(std::string(protocol::kGetPointPath), {200, R"([{"name":"PLAYER","point":"7"}])", ""});
    runner->StartRoutine(dataMgr->MakeDeviceId());
    // Leaves frames for the refusal, the second registration and the record request that follows
    // it.
    Steps(4);
    const auto sent = http->RequestsTo(std::string(protocol::kMakeDeviceIdPath));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Field(*sent[1], "user_name"), "PLAYER");
    EXPECT_TRUE(common->internet_connect) << "the record loads";
    EXPECT_EQ(common->Credits(), 7);
}

TEST_F(SlowServerTest, ARegistrationRefusedEvenWithTheDefaultNameIsTriedOnlyOnce) {
    common->USER_NAME = "Rude";
    http->SetReply(std::string(protocol::kMakeDeviceIdPath), {400, "", ""});
    runner->StartRoutine(dataMgr->MakeDeviceId());
    // Six frames, two more than the successful retry above is given, so that a third registration
    // would have time to show up. The two requests counted are the first try with "Rude" and the
    // one retry.
    Steps(6);
    EXPECT_EQ(http->RequestsTo(std::string(protocol::kMakeDeviceIdPath)).size(), 2u);
    EXPECT_TRUE(common->server_not_answering);
}

// Follows three reports: 100 is sent at once and 90 has to wait, then 80 takes the waiting place
// of 90. When the reply to 100 is in, 80 goes out, and 90 is never sent. Sending one at a time
// keeps an older value from reaching the server after a newer one.
TEST_F(SlowServerTest, PointReportsGoOneAtATimeAndTheNewestWaitingReplacesOlderOnes) {
    http->SetReply(std::string(protocol::kSavePointPath), {200, "[]", ""});
    // Keeps the first report under way for a few frames, so that the later ones find it
    // unanswered.
    http->delayPolls = 3;
    // The level completed popup's report (before the hint's price) and then the hint's.
    runner->StartRoutine(dataMgr->Save_QZ_Point(100));
    runner->StartRoutine(dataMgr->Save_QZ_Point(90));
    runner->StartRoutine(dataMgr->Save_QZ_Point(80));
    Steps(1);
    auto sent = http->RequestsTo(std::string(protocol::kSavePointPath));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Field(*sent[0], "game_point"), "100");
    EXPECT_EQ(http->pendingCount(), 1);
    // Enough frames for the three polls of the first reply and for the waiting report to be sent.
    Steps(6);
    sent = http->RequestsTo(std::string(protocol::kSavePointPath));
    ASSERT_EQ(sent.size(), 2u) << "the 90 report was replaced by the newer 80 one";
    EXPECT_EQ(Field(*sent[1], "game_point"), "80");
    // As many frames again let the second report finish. The count stays at two and nothing is
    // pending, so the replaced report was dropped, not put off.
    Steps(6);
    EXPECT_EQ(http->RequestsTo(std::string(protocol::kSavePointPath)).size(), 2u);
    EXPECT_EQ(http->pendingCount(), 0);
}

TEST_F(SlowServerTest, AnAbandonedReportDoesNotHoldTheQueue) {
    http->SetReply(std::string(protocol::kSavePointPath), {200, "[]", ""});
    http->hold = true;
    // The first report runs on an object of its own, so it can be destroyed in the middle of the
    // transfer while runner lives on. The reference must not be used after the Destroy below.
    RoutineRunner& other = engine.CreateObject("other").AddComponent<RoutineRunner>();
    other.StartRoutine(dataMgr->Save_QZ_Point(1));
    Steps(1);
    GameObject::Destroy(&other.gameObject());
    Steps(1);
    http->hold = false;
    runner->StartRoutine(dataMgr->Save_QZ_Point(2));
    Steps(2);
    const auto sent = http->RequestsTo(std::string(protocol::kSavePointPath));
    // Both reports were sent. Were the abandoned one still counted as under way, the second would
    // be waiting behind it and the count would be 1.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Field(*sent[1], "game_point"), "2");
}

TEST_F(SlowServerTest, HeldReportsStayOnTheDevice) {
    // With this set, a report sends no request and marks the progress as unsent instead, so it is
    // not lost.
    common->hold_point_reports = true;
    runner->StartRoutine(dataMgr->Save_QZ_Point(3));
    Steps(2);
    EXPECT_TRUE(http->RequestsTo(std::string(protocol::kSavePointPath)).empty());
    EXPECT_TRUE(common->unsent_progress);
}

/// A loopback port that takes connections (the kernel's backlog) and never says a word.
class SilentServer {
public:
    // Listens but does not call accept: the kernel completes the connection by itself, so the
    // client connects, sends its request and then waits for a reply that does not come.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so test runs side by side do not collide. The
        // number is known only after bind, which is why getsockname reads it back.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        // Both input and output of getsockname: it has to hold the size of the buffer before the
        // call.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

class SilentServerTest : public FakeServerTest {
protected:
    SilentServerTest() {
        // Curl's own limits are far beyond the game's time-out, which is what must end the wait.
        Http::SetBackend(std::make_unique<CurlHttp>(600, 600));
        Http::SetBaseUrl(silent.BaseUrl());
        // The headless backend this pointed to has been replaced, so tests of this fixture cannot
        // use hold, SetReply or RequestsTo.
        http = nullptr;
    }
    // Runs before the silent member is destroyed, so the curl backend is gone before the listening
    // socket closes.
    ~SilentServerTest() override { Http::ResetBackend(); }
    // Members are built before the constructor's body runs, so the port is already known when
    // BaseUrl is asked for.
    SilentServer silent;
};

TEST_F(SilentServerTest, TheChainStopsAfterTheTimeOutAndARetryReachesTheServerOnceItAnswers) {
    LogCapture log;
    common->USER_NAME = "Kit";
    runner->StartRoutine(dataMgr->MakeDeviceId());
    // These frames pass far faster than 9.8 s of real time. The wait ends by the game's frame-time
    // limit, with no reply or refusal from the other side.
    Steps(590);
    EXPECT_FALSE(common->server_not_answering) << "still waiting at 9.8 s";
    Steps(20);
    EXPECT_TRUE(common->server_not_answering);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Error : timed out after 10 s"));
    EXPECT_FALSE(common->internet_connect);

    // The real server comes up; the retry goes through.
    server::GameServer server;
    server::ServerSettings settings;
    settings.database = data.File("server.sqlite");
    settings.threads = 2;
    settings.readers = 1;
    settings.log = [](server::ServerLogLevel, const std::string&) {};
    std::string error;
    ASSERT_TRUE(server.Start(settings, &error)) << error;
    // The retry below is a new request, so it goes to the new address.
    Http::SetBaseUrl(server.BaseUrl());
    // Frames now go by faster than the real transfers: frame time must not end them.
    Http::SetTimeout(0);
    // Lowered by hand, so that the check after the retry shows whether the second run raised it
    // again.
    common->server_not_answering = false;
    runner->StartRoutine(dataMgr->MakeDeviceId());
    // Real transfers take real time: step until the record is in, within a generous bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!common->internet_connect && std::chrono::steady_clock::now() < deadline) {
        engine.Step(kDt);
        std::this_thread::yield();
    }
    EXPECT_TRUE(common->internet_connect);
    EXPECT_FALSE(common->server_not_answering);
    // The stored name outlived the failed attempt, was registered by the retry and came back in
    // the record.
    EXPECT_EQ(common->USER_NAME, "Kit");
    Http::SetTimeout(Http::kDefaultTimeoutSeconds);
    // Drops the curl backend before its server stops.
    Http::ResetBackend();
    server.Stop();
}

/// A loopback server that answers one request with a reply past the game's reply limit.
class OversizedServer {
public:
    OversizedServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, when the socket is listening and port_ is set. The test's own thread steps
        // the engine, so the blocking socket calls need a thread of their own.
        thread_ = std::thread([this] {
            // Waits here until a client connects, or until the destructor shuts the listening
            // socket down and accept fails.
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char request[4096];
            (void)::recv(c, request, sizeof request, 0);
            // One MiB past the limit. Content-Length announces the full size, so a client can
            // refuse the reply from its head or while the body comes in.
            const std::size_t size = Http::kMaxReplyBytes + 1024 * 1024;
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
            (void)::send(c, head.data(), head.size(), MSG_NOSIGNAL);
            // Sent in 64 KiB pieces so that the loop ends soon after the client hangs up.
            // MSG_NOSIGNAL turns that into an error from send; without it, SIGPIPE would end the
            // whole test program.
            const std::string chunk(64 * 1024, 'x');
            for (std::size_t sent = 0; sent < size; sent += chunk.size())
                if (::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
            ::close(c);
        });
    }
    // The shutdown comes first because on Linux closing a listening socket does not wake a thread
    // waiting in accept. The join is needed because destroying a std::thread that is still
    // joinable terminates the program.
    ~OversizedServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(SlowServerTest, AReplyPastTheLimitIsRefusedSayingSo) {
    OversizedServer big;
    Http::SetBackend(std::make_unique<CurlHttp>(30, 30));
    Http::SetBaseUrl(big.BaseUrl());
    // Frames pass much faster than the real transfer, so the frame-time limit is switched off. The
    // loop's 20 s of real time bound the wait instead, below curl's own 30 s.
    Http::SetTimeout(0);
    HttpRequest r = Http::Get("/big");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
        engine.Step(kDt);
        std::this_thread::yield();
    }
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(r.error(), "the reply is larger than " + std::to_string(Http::kMaxReplyBytes) + " bytes");
    // No part of the body is handed over, so a caller cannot take a cut-off reply for a whole one.
    EXPECT_EQ(r.text(), "");
    Http::SetTimeout(Http::kDefaultTimeoutSeconds);
    Http::ResetBackend();
}

}  // namespace
}  // namespace lg::test
