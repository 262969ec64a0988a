#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "online/online_test_support.h"

namespace lg::test {
namespace {

class HttpTest : public ::testing::Test {
protected:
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

TEST_F(HttpTest, FormsAreUrlEncodedInOrder) {
    EXPECT_EQ(Http::EncodeForm({{"b", "2"}, {"a", "x y&z=1/é"}, {"c", ""}}), "b=2&a=x+y%26z%3D1%2F%C3%A9&c=");
    EXPECT_EQ(Http::UrlEncode("AZaz09-_.~"), "AZaz09-_.~");
}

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
    runner.StartRoutine([](std::string* out) -> Routine {
        HttpRequest r = co_await Http::Get("/a");
        *out = r.text();
    }(&got));
    EXPECT_EQ(got, "");
    engine.Step(0.016f);
    EXPECT_EQ(got, "hello");
}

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

}  // namespace
}  // namespace lg::test
