// The region lookup is the one request that goes to another service than the game server: its
// address is checked like the server's, and only a plain path is asked of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"

namespace lg {
namespace {

class GetFromTest : public ::testing::Test {
protected:
    HeadlessHttp* http = nullptr;
    void SetUp() override {
        auto backend = std::make_unique<HeadlessHttp>();
        http = backend.get();
        Http::SetBackend(std::move(backend));
        Http::SetBaseUrl("http://127.0.0.1:9000");
    }
    void TearDown() override {
        Http::ResetBackend();
        Http::SetBaseUrl("");
    }
};

TEST_F(GetFromTest, AsksTheOtherServiceAndLeavesTheGameServerAlone) {
    HttpRequest r = Http::GetFrom("https://region.example//", "/getconfig/pubvendors");
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0]->url, "https://region.example/getconfig/pubvendors");
    EXPECT_FALSE(r.isDone());
    EXPECT_EQ(Http::baseUrl(), "http://127.0.0.1:9000");
}

TEST_F(GetFromTest, RefusesAddressesAndPathsThatAreNotPlain) {
    struct Case {
        const char* base;
        const char* path;
    };
    for (Case c : {Case{"ftp://region.example", "/x"}, Case{"region.example", "/x"}, Case{"https://a b", "/x"},
                   Case{"https://user@evil.example", "/x"}, Case{"https://region.example?q=", "/x"},
                   Case{"https://region.example", "/../etc"}, Case{"https://region.example", "//evil.example/x"}}) {
        HttpRequest r = Http::GetFrom(c.base, c.path);
        EXPECT_TRUE(r.isDone()) << c.base << c.path;
        EXPECT_FALSE(r.error().empty()) << c.base << c.path;
    }
    EXPECT_TRUE(http->requests().empty());
}

}  // namespace
}  // namespace lg
