#include <gtest/gtest.h>

#include "app/options.h"

namespace lg {
namespace {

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
    auto o = Parse({"--window", "720x1280", "--data-dir", "/tmp/lg", "--screenshot=out.png", "--server",
                    "http://127.0.0.1:9000", "--scene", "title_demo", "--offscreen", "--mute", "--content-dir", "c"});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_EQ(o->dataDir, "/tmp/lg");
    EXPECT_EQ(o->screenshotPath, "out.png");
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
    EXPECT_EQ(Parse({"--social-local", "Ada,https://pictures.example/a.png"})->socialLocal,
              "Ada,https://pictures.example/a.png");
}

struct BadCase {
    std::vector<const char*> args;
    const char* error;
};

TEST(OptionsTest, BadFlagsNameTheProblem) {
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

TEST(OptionsTest, UsageListsEveryFlagOfTheTable) {
    const std::string usage = UsageText();
    for (const OptionSpec& s : OptionTable()) {
        EXPECT_NE(usage.find(std::string(s.name)), std::string::npos) << s.name;
        EXPECT_NE(usage.find(std::string(s.help)), std::string::npos) << s.name;
    }
}

}  // namespace
}  // namespace lg
