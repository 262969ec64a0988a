// Addresses handed to the platform (server links, store pages) open only when they are web pages,
// whatever the backend: the rule sits in Application::OpenURL, so the headless backend, which
// records every address it is given, sees only the ones that pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/platform/url_rule.h"
#include "case_names.h"

namespace lg {
namespace {

// opens is the expected answer of both the rule and OpenURL.
struct AddressCase {
    const char* url;
    bool opens;
};

// Installs a fresh headless backend for each case, so openedUrls starts empty and holds only what
// that case passed on.
class UrlRuleTest : public ::testing::TestWithParam<AddressCase> {
protected:
    UrlRuleTest() {
        auto backend = std::make_unique<HeadlessApplication>();
        // Taken before the move: ownership goes to Application, and app only observes the backend.
        app = backend.get();
        Application::SetBackend(std::move(backend));
    }
    // Replaces the recording backend, so later tests start without its addresses.
    ~UrlRuleTest() override { Application::SetBackend(std::make_unique<HeadlessApplication>()); }
    HeadlessApplication* app = nullptr;
};

TEST_P(UrlRuleTest, OnlyWebAddressesReachTheBackend) {
    const AddressCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(UrlRule::IsWebAddress(c.url), c.opens);
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (c.opens) {
        EXPECT_EQ(app->openedUrls, (std::vector<std::string>{c.url}));
    } else {
        EXPECT_TRUE(app->openedUrls.empty());
        // Logged escaped: a line break in an address cannot start a line of its own.
        EXPECT_TRUE(log.Has(LogLevel::Warning,
                            Log::Escaped(std::string("[Application] Refused to open a non-web address: ") + c.url)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlRuleTest,
    ::testing::Values(AddressCase{"https://play.example.com/store/apps/details?id=lumigrid", true},
                      AddressCase{"http://127.0.0.1:8080/Lumigrid/more.html", true},
                      AddressCase{"HTTPS://Example.org/Games", true},
                      AddressCase{"https://games.example.com/?ref=lumigrid#top", true},
                      AddressCase{"", false},
                      AddressCase{"javascript:alert(document.cookie)", false},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"data:text/html,<script>alert(1)</script>", false},
                      AddressCase{"intent://scan/#Intent;scheme=zxing;end", false},
                      AddressCase{"market://details?id=lumigrid", false},
                      AddressCase{"//evil.example.com/", false},
                      AddressCase{"http:/example.com", false},
                      AddressCase{"https://", false},
                      AddressCase{" https://example.com", false},
                      AddressCase{"https://example.com/a b", false},
                      AddressCase{"https://example.com/\r\nSet-Cookie: x", false},
                      AddressCase{"-https://example.com", false}),
                         [](const ::testing::TestParamInfo<AddressCase>& info) {
                             return case_names::FromTextAt(info.param.url, info.index);
                         });

}  // namespace
}  // namespace lg
