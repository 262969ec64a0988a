/*
 * Checks the system helpers that decide which addresses may be opened, start programs without a
 * shell, and classify hosts for reachability. The rule running through the first two is that an
 * address or argument is passed on as plain data, never as command text. Programs such as true,
 * false and test stand in for real openers, so the launcher tests need a Unix-like system.
 */
#include <gtest/gtest.h>

#include "engine/platform/system/network_probe.h"
#include "engine/platform/system/process_launcher.h"
#include "engine/platform/system/url_opener.h"
#include "case_names.h"

namespace lg {
namespace {

// The host is checked apart from the verdict: an address refused for a space or line break after
// its host still reports that host, while one with another scheme reports none.
struct UrlCase {
    const char* url;
    bool allowed;
    const char* host;
};

class UrlOpenerTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerTest, OnlyWebAddressesAreOpened) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
    EXPECT_EQ(UrlOpener::HostOf(c.url), c.host) << c.url;
}

// The scheme matches in any letter case, but the host keeps its own. User name, port and IPv6
// brackets are stripped, so "user@[::1]:99" gives "::1". Shell characters are allowed, because no
// shell reads them.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlOpenerTest,
    ::testing::Values(UrlCase{"https://play.example.com/store/apps?id=lumigrid", true, "play.example.com"},
                      UrlCase{"http://127.0.0.1:8080/Lumigrid/", true, "127.0.0.1"},
                      UrlCase{"HTTPS://Example.org", true, "Example.org"},
                      UrlCase{"http://user@[::1]:99/x", true, "::1"},
                      UrlCase{"file:///etc/passwd", false, ""},
                      UrlCase{"javascript:alert(1)", false, ""},
                      UrlCase{"market://details?id=x", false, ""},
                      UrlCase{"https://", false, ""},
                      UrlCase{"https://a.com/$(id)&x=`id`", true, "a.com"},
                      UrlCase{"https://a.com/ --help", false, "a.com"},
                      UrlCase{"https://a.com/\nrm", false, "a.com"},
                      UrlCase{"-https://a.com", false, ""},
                      UrlCase{"", false, ""}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.url, info.index); });

TEST(UrlOpenerCommandTest, AddressIsOneArgumentOfXdgOpen) {
    // A shell would expand $(...); a spawned opener gets the address as a single argument.
    EXPECT_EQ(UrlOpener::CommandFor("https://a.com/$(id)"), (std::vector<std::string>{"xdg-open", "https://a.com/$(id)"}));
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd").ok());
}

TEST(ProcessLauncherTest, RunsWithoutShellAndReportsExitStatus) {
    auto ok = ProcessLauncher::Run({"true"});
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(*ok, 0);
    // A program that runs and exits with a non-zero status is still an ok result carrying that
    // status. An error result means it could not be started, as with the unknown program below.
    auto fail = ProcessLauncher::Run({"false"});
    ASSERT_TRUE(fail.ok());
    EXPECT_EQ(*fail, 1);
    // Shell syntax reaches the program as plain text: `test` sees three literal arguments.
    auto literal = ProcessLauncher::Run({"test", "$(echo a)", "=", "$(echo a)"});
    ASSERT_TRUE(literal.ok());
    EXPECT_EQ(*literal, 0);
    EXPECT_FALSE(ProcessLauncher::Run({"lumigrid-no-such-program"}).ok());
    EXPECT_FALSE(ProcessLauncher::Spawn({}).ok());
}

TEST(NetworkProbeTest, LoopbackServerIsReachable) {
    for (const char* host : {"127.0.0.1", "127.3.2.1", "localhost", "::1"}) {
        EXPECT_TRUE(NetworkProbe::IsLoopbackHost(host)) << host;
        EXPECT_EQ(NetworkProbe::Check(host), NetworkReachability::ReachableViaLocalAreaNetwork) << host;
    }
    EXPECT_FALSE(NetworkProbe::IsLoopbackHost("example.com"));
    EXPECT_FALSE(NetworkProbe::IsLoopbackHost("128.0.0.1"));
}

}  // namespace
}  // namespace lg
