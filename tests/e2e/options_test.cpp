/*
 * Checks the command line parser by handing it argument lists as main would and comparing the
 * Options, or the exact error text, that come back. The Parse helper supplies the program name,
 * and the flag tests go through it. A table of server addresses pins which ones are accepted, how
 * they are rewritten and which transport description goes with them. The last test compares the
 * usage text with the option table itself. No test starts the program, and they share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "case_names.h"

namespace lg {
namespace {

// The list is taken by value, so putting the program name in front leaves the case tables
// untouched. Unlike main's argv it has no null pointer at the end, so argc alone marks where the
// arguments stop.
Result<Options> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "lumigrid");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, DefaultsAndEveryFlag) {
    auto d = Parse({});
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->windowWidth, 540);
    EXPECT_EQ(d->windowHeight, 960);
    EXPECT_EQ(d->frames, 0);
    // Mixes both spellings on purpose: "--window 720x1280" as two arguments and
    // "--screenshot=out.png" as one.
    auto o = Parse({"--window", "720x1280", "--data-dir", "/tmp/lg", "--screenshot=out.png", "--server",
                    "http://127.0.0.1:9000", "--scene", "title_demo", "--offscreen", "--mute", "--content-dir", "c"});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_EQ(o->dataDir, "/tmp/lg");
    EXPECT_EQ(o->screenshotPath, "out.png");
    // The default of 0 seen above gives way to 30 only because a screenshot was asked for; an
    // explicit --frames is tested separately below.
    EXPECT_EQ(o->frames, 30) << "a screenshot without --frames draws 30";
    EXPECT_EQ(o->serverUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(o->scene, "title_demo");
    EXPECT_TRUE(o->offscreen);
    EXPECT_TRUE(o->mute);
    EXPECT_EQ(o->contentDir, "c");
    EXPECT_EQ(Parse({"--frames", "7"})->frames, 7);
    EXPECT_FALSE(d->fixedStep);
    EXPECT_TRUE(Parse({"--fixed-step"})->fixedStep);
    EXPECT_TRUE(Parse({"--help"})->help);
    EXPECT_EQ(d->socialLocal, "") << "no social network unless asked for";
    // The value is kept whole, comma and address included; the bad cases below show that a name
    // must still come before the comma.
    EXPECT_EQ(Parse({"--social-local", "Ada,https://pictures.example/a.png"})->socialLocal,
              "Ada,https://pictures.example/a.png");
}

struct BadCase {
    std::vector<const char*> args;
    const char* error;
};

TEST(OptionsTest, BadFlagsNameTheProblem) {
    // The texts are compared in full, so rewording an error means editing its row. They quote the
    // smallest faulty piece: "10x960" splits well, so only '10' is named, while "540" has no x and
    // is quoted whole. A frame count of 0 is the default but cannot be asked for, as the range
    // starts at 1.
    const BadCase cases[] = {
        {{"--nope"}, "unknown option '--nope'"},
        {{"--window"}, "--window needs WxH"},
        {{"--window", "540"}, "--window: expected WIDTHxHEIGHT, got '540'"},
        {{"--window", "10x960"}, "--window: expected a whole number from 64 to 8192, got '10'"},
        {{"--frames", "abc"}, "--frames: expected a whole number from 1 to 1000000, got 'abc'"},
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 1000000, got '0'"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--data-dir="}, "--data-dir: expected a value"},
        {{"--social-local", ",https://pictures.example/a.png"}, "--social-local: expected a name"},
        {{"--social-local="}, "--social-local: expected a name"},
    };
    for (const BadCase& c : cases) {
        auto r = Parse(c.args);
        ASSERT_FALSE(r.ok()) << c.args[0];
        EXPECT_EQ(r.error(), c.error);
    }
}

struct ServerCase {
    std::vector<const char*> args;
    const char* url;        // nullptr: refused
    const char* transport;  // or the error when refused
};

class ServerAddressTest : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ServerAddressTest, RemoteServersAreHttpsUnlessLoopbackOrAllowed) {
    const ServerCase& c = GetParam();
    auto r = Parse(c.args);
    // A null url marks a row that must be refused, with transport holding the error. The return
    // keeps the checks below from reading a result that holds no options.
    if (!c.url) {
        ASSERT_FALSE(r.ok()) << "took " << (r.ok() ? r->serverUrl : "");
        EXPECT_EQ(r.error(), c.transport);
        return;
    }
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->serverUrl, c.url);
    EXPECT_EQ(r->serverTransport, c.transport);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerAddressTest,
    ::testing::Values(
        ServerCase{{"--server", "games.example.com"}, "https://games.example.com", "https"},
        ServerCase{{"--server", "games.example.com:8443/lg"}, "https://games.example.com:8443/lg", "https"},
        ServerCase{{"--server", "https://games.example.com"}, "https://games.example.com", "https"},
        ServerCase{{"--server", "HTTPS://Games.Example.com"}, "https://Games.Example.com", "https"},
        ServerCase{{"--server", "http://127.0.0.1:8080"}, "http://127.0.0.1:8080", "plain http on loopback"},
        ServerCase{{"--server", "http://127.8.9.10"}, "http://127.8.9.10", "plain http on loopback"},
        ServerCase{{"--server", "http://LocalHost:81/x"}, "http://LocalHost:81/x", "plain http on loopback"},
        ServerCase{{"--server", "http://[::1]:8080"}, "http://[::1]:8080", "plain http on loopback"},
        // Only the host counts: a look-alike name, a user part or a path naming loopback does not.
        ServerCase{{"--server", "http://127.0.0.1.example.com"}, nullptr,
                   "--server: plain http is only for loopback addresses; use https://127.0.0.1.example.com or add "
                   "--allow-insecure-http"},
        ServerCase{{"--server", "http://127.0.0.1@games.example.com"}, nullptr,
                   "--server: plain http is only for loopback addresses; use https://127.0.0.1@games.example.com or "
                   "add --allow-insecure-http"},
        ServerCase{{"--server", "http://games.example.com/127.0.0.1"}, nullptr,
                   "--server: plain http is only for loopback addresses; use https://games.example.com/127.0.0.1 or "
                   "add --allow-insecure-http"},
        ServerCase{{"--server", "http://128.0.0.1"}, nullptr,
                   "--server: plain http is only for loopback addresses; use https://128.0.0.1 or add "
                   "--allow-insecure-http"},
        // The flag may come before or after --server.
        ServerCase{{"--server", "http://10.0.0.5:8080", "--allow-insecure-http"}, "http://10.0.0.5:8080",
                   "plain http (--allow-insecure-http)"},
        ServerCase{{"--allow-insecure-http", "--server", "http://games.example.com"}, "http://games.example.com",
                   "plain http (--allow-insecure-http)"},
        ServerCase{{"--allow-insecure-http", "--server", "games.example.com"}, "https://games.example.com", "https"},
        ServerCase{{"--server", "ftp://games.example.com"}, nullptr,
                   "--server: expected an http or https address, got 'ftp://games.example.com'"},
        ServerCase{{"--server", "http://"}, nullptr, "--server: no host in 'http://'"},
        ServerCase{{"--server", "http://[::1"}, nullptr, "--server: unclosed '[' in 'http://[::1'"}),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
        // gtest names cannot hold the dashes, colons and slashes of these arguments, so the joined
        // text goes through case_names. Names must also be unique, so two rows should not have the
        // same arguments.
        std::string args;
        for (const char* a : info.param.args) args += std::string(a) + " ";
        return case_names::FromText(args);
    });

TEST(OptionsTest, NoServerFlagLeavesTheEmbeddedServer) {
    // Allowing plain http chooses no server by itself: the flag is recorded and the address stays
    // unset.
    auto r = Parse({"--allow-insecure-http"});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->serverUrl, "");
    EXPECT_TRUE(r->allowInsecureHttp);
}

TEST(OptionsTest, UsageListsEveryFlagOfTheTable) {
    const std::string usage = UsageText();
    // Walking the table covers a newly added flag without an edit here. Each help text must appear
    // unbroken, so wrapping a long one in the usage output would fail this test.
    for (const OptionSpec& s : OptionTable()) {
        EXPECT_NE(usage.find(std::string(s.name)), std::string::npos) << s.name;
        EXPECT_NE(usage.find(std::string(s.help)), std::string::npos) << s.name;
    }
}

}  // namespace
}  // namespace lg
