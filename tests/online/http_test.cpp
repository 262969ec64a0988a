/*
 * Checks the Http layer against a headless backend that records requests and plays back scripted
 * replies. A request is refused at once when its address or the configured server is unacceptable,
 * without reaching the backend; otherwise it stays open until an engine step polls the backend.
 * The backend and base address are static, so the fixture installs them for each test and clears
 * them afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "online/online_test_support.h"

namespace lg::test {
namespace {

class HttpTest : public ::testing::Test {
protected:
    // Http takes ownership of the backend; the raw pointer is kept for scripting replies and
    // reading requests. The base address ends in a slash on purpose, as a later test expects it to
    // be trimmed.
    HttpTest() {
        auto backend = std::make_unique<HeadlessHttp>();
        http = backend.get();
        Http::SetBackend(std::move(backend));
        Http::SetBaseUrl("http://127.0.0.1:9/");
    }
    ~HttpTest() override {
        Http::ResetBackend();
        Http::SetBaseUrl("");
    }
    Engine engine;
    HeadlessHttp* http = nullptr;
};

// Fields keep the order given rather than being sorted, and an empty value still sends its key. A
// space becomes a plus sign, other special characters become percent codes byte by byte, so é
// takes two.
TEST_F(HttpTest, FormsAreUrlEncodedInOrder) {
    EXPECT_EQ(Http::EncodeForm({{"b", "2"}, {"a", "x y&z=1/é"}, {"c", ""}}), "b=2&a=x+y%26z%3D1%2F%C3%A9&c=");
    EXPECT_EQ(Http::UrlEncode("AZaz09-_.~"), "AZaz09-_.~");
}

// Paths are joined to the server address, so anything that could change the host, climb out of a
// folder, or add a query or header line is refused. A refused request is already done and names
// the path in its error.
TEST_F(HttpTest, OnlyPlainPathsOnTheConfiguredServerAreAsked) {
    EXPECT_EQ(Http::baseUrl(), "http://127.0.0.1:9");
    const std::vector<std::string> refused = {"", "x", "//evil.example/x", "/a/../b", "/a?x=1", "/a b",
                                              "http://evil.example/", "/a@b", "/a\r\nHost: x"};
    for (const auto& path : refused) {
        HttpRequest r = Http::Get(path);
        EXPECT_TRUE(r.isDone()) << path;
        EXPECT_EQ(r.error(), "refused address: " + path);
    }
    EXPECT_TRUE(http->requests().empty());
    HttpRequest ok = Http::Get("/Lumigrid/Image/image1_update.jpg");
    EXPECT_FALSE(ok.isDone());
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0]->url, "http://127.0.0.1:9/Lumigrid/Image/image1_update.jpg");
}

// An unusable base address is stored as empty rather than kept, so requests made afterwards fail
// at once instead of going somewhere unexpected.
TEST_F(HttpTest, NoServerNoRequest) {
    for (const char* bad : {"", "ftp://127.0.0.1", "file:///etc/passwd", "http://a b"}) {
        Http::SetBaseUrl(bad);
        EXPECT_EQ(Http::baseUrl(), "") << bad;
        HttpRequest r = Http::PostForm("/Lumigrid/x.php", {{"a", "1"}});
        EXPECT_TRUE(r.isDone());
        EXPECT_EQ(r.error(), "no game server configured");
    }
    EXPECT_TRUE(http->requests().empty());
}

// With a delay of two polls and one poll per step, nothing is done after the first step and
// everything after the second. An HTTP error still gives access to the body, and a path without a
// script gets an error of its own.
TEST_F(HttpTest, RepliesArriveInTheInputPhaseOfALaterFrame) {
    http->SetReply("/a", {200, "body-a", ""});
    http->SetReply("/b", {503, "busy", ""});
    http->delayPolls = 2;
    HttpRequest a = Http::Get("/a");
    HttpRequest b = Http::Get("/b");
    HttpRequest c = Http::Get("/c");
    engine.Step(0.016f);
    EXPECT_FALSE(a.isDone());
    engine.Step(0.016f);
    ASSERT_TRUE(a.isDone() && b.isDone() && c.isDone());
    EXPECT_EQ(a.error(), "");
    EXPECT_EQ(a.text(), "body-a");
    EXPECT_EQ(a.status(), 200);
    EXPECT_EQ(b.error(), "HTTP status 503");
    EXPECT_EQ(b.text(), "busy");
    EXPECT_EQ(c.error(), "no reply scripted for /c");
}

// A held transfer does not finish however many frames pass. Replacing the backend must complete it
// with an error, or code waiting on it would never continue.
TEST_F(HttpTest, HeldTransfersWaitAndFailWhenTheBackendIsReplaced) {
    http->SetReply("/a", {200, "x", ""});
    http->hold = true;
    HttpRequest a = Http::Get("/a");
    for (int i = 0; i < 5; ++i) engine.Step(0.016f);
    EXPECT_FALSE(a.isDone());
    Http::ResetBackend();
    EXPECT_TRUE(a.isDone());
    EXPECT_EQ(a.error(), "request cancelled");
}

TEST_F(HttpTest, ARoutineAwaitsTheRequest) {
    http->SetReply("/a", {200, "hello", ""});
    auto& runner = engine.CreateObject("r").AddComponent<RoutineRunner>();
    std::string got;
    // The lambda takes its target as a parameter instead of capturing it. Coroutine parameters are
    // copied into the coroutine's frame, while captures live in the lambda object, which is gone
    // after this statement, before the routine resumes.
    runner.StartRoutine([](std::string* out) -> Routine {
        HttpRequest r = co_await Http::Get("/a");
        *out = r.text();
    }(&got));
    EXPECT_EQ(got, "");
    engine.Step(0.016f);
    EXPECT_EQ(got, "hello");
}

// Polling must not be tied to one engine: a second engine created later polls too, and the first
// goes on polling once the second is destroyed.
TEST_F(HttpTest, ANewEngineIsPolledToo) {
    http->SetReply("/a", {200, "x", ""});
    HttpRequest first = Http::Get("/a");
    engine.Step(0.016f);
    EXPECT_TRUE(first.isDone());
    {
        Engine inner;
        HttpRequest second = Http::Get("/a");
        inner.Step(0.016f);
        EXPECT_TRUE(second.isDone());
    }
    HttpRequest third = Http::Get("/a");
    engine.Step(0.016f);
    EXPECT_TRUE(third.isDone());
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct AddressCase {
    const char* name;
    const char* url;
    bool fetched;
};

class AddressRuleTest : public HttpTest, public ::testing::WithParamInterface<AddressCase> {};

// GetAddress uses the full address as given, without the base address. The rule is checked twice:
// by the predicate alone, and by whether a request really reaches the backend.
TEST_P(AddressRuleTest, OnlyHttpsOrLoopbackHttpIsFetchedOffTheServer) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(Http::IsFetchableAddress(c.url), c.fetched);
    HttpRequest r = Http::GetAddress(c.url);
    if (c.fetched) {
        EXPECT_FALSE(r.isDone());
        ASSERT_EQ(http->requests().size(), 1u);
        EXPECT_EQ(http->requests()[0]->url, c.url) << "the address as given, not under the game server";
        EXPECT_EQ(http->requests()[0]->path, c.url) << "scripted replies name the address";
    } else {
        EXPECT_TRUE(r.isDone());
        EXPECT_EQ(r.error(), std::string("refused address: ") + c.url);
        EXPECT_TRUE(http->requests().empty());
    }
}

// The lookalike rows show that the whole host must be compared: 127.0.0.1.example begins like a
// loopback address but is another host. In an address with a user part, the real host comes after
// the @ sign; such addresses are refused even over https.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressRuleTest,
    ::testing::Values(AddressCase{"Https", "https://pictures.example/p/a.jpg?size=120", true},
                      AddressCase{"HttpsWithPort", "https://pictures.example:8443/a.png", true},
                      AddressCase{"LoopbackHttp", "http://127.0.0.1:9/a.png", true},
                      AddressCase{"LoopbackRange", "http://127.8.9.10/a.png", true},
                      AddressCase{"Localhost", "http://localhost:8080/a.png", true},
                      AddressCase{"LoopbackIpv6", "http://[::1]:8080/a.png", true},
                      AddressCase{"PlainHttpElsewhere", "http://pictures.example/a.png", false},
                      AddressCase{"LoopbackLookalike", "http://127.0.0.1.example/a.png", false},
                      AddressCase{"LocalhostLookalike", "http://localhost.example/a.png", false},
                      AddressCase{"UserPartNamesAnotherHost", "http://127.0.0.1@pictures.example/a.png", false},
                      AddressCase{"UserPartOverHttps", "https://me@pictures.example/a.png", false},
                      AddressCase{"NoHost", "https:///a.png", false},
                      AddressCase{"File", "file:///etc/passwd", false},
                      AddressCase{"Ftp", "ftp://pictures.example/a.png", false},
                      AddressCase{"Javascript", "javascript:alert(1)", false},
                      AddressCase{"Space", "https://pictures.example/a b.png", false},
                      AddressCase{"HeaderInjection", "https://pictures.example/a\r\nHost: x", false},
                      AddressCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg::test
