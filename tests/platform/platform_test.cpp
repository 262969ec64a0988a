// The platform owns every service's state: made on first use, in one place, and put back to its
// start by one reset, the later-made states going first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "engine/core/platform.h"

namespace lg::test {
namespace {

std::vector<std::string>* g_gone = nullptr;
Platform* g_platform = nullptr;

struct Early {
    ~Early() {
        if (g_gone) g_gone->push_back("early");
    }
};

struct Late {
    Late() { g_platform->Get<Early>(); }  // made while Late is made: filed first
    ~Late() {
        if (g_gone) g_gone->push_back("late");
    }
    int value = 7;
};

TEST(Platform, AStateIsMadeOnceAndResetGoesInTheReverseOfMaking) {
    Platform platform;
    g_platform = &platform;
    std::vector<std::string> gone;
    g_gone = &gone;
    Late& late = platform.Get<Late>();
    late.value = 9;
    EXPECT_EQ(platform.Get<Late>().value, 9) << "the same state every time";
    platform.Reset();
    EXPECT_EQ(gone, (std::vector<std::string>{"late", "early"}));
    EXPECT_EQ(platform.Get<Late>().value, 7) << "made afresh after the reset";
    platform.Reset();
    g_gone = nullptr;
}

TEST(Platform, OneResetPutsTheServicesBackToTheirStart) {
    Http::SetBaseUrl("http://127.0.0.1:9");
    Application::SetLinkNotOpenedHandler([](const std::string&) {});
    Platform::Current().Reset();
    EXPECT_EQ(Http::baseUrl(), "");
    // The link handler is gone with it: reporting a link nobody opened is now a no-op.
    Application::ReportLinkNotOpened("https://example.org");
}

}  // namespace
}  // namespace lg::test
