/*
 * Checks how the command line sets the local ads switch and the region host: both unset by
 * default, and a host accepted only over https or on a loopback address. Each case goes through
 * ParseArgs and looks at the options or the error that come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace lg {
namespace {

// Puts a program name in front, as argv[0], so callers list only the flags.
Result<Options> ParseArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "lumigrid");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(AdsOptionsTest, TheLocalNetworkIsOffUnlessAskedFor) {
    auto d = ParseArgs({});
    ASSERT_TRUE(d.ok());
    EXPECT_FALSE(d->adsLocal);
    EXPECT_EQ(d->adsRegionHost, "");
    auto o = ParseArgs({"--ads-local", "--ads-region-host", "https://region.example"});
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_TRUE(o->adsLocal);
    EXPECT_EQ(o->adsRegionHost, "https://region.example");
}

TEST(AdsOptionsTest, TheRegionHostIsHttpsOrThisMachine) {
    struct Case {
        const char* host;
        bool ok;
    };
    // Two refused hosts merely begin like loopback ones: in the last of them localhost is the user
    // part before the @, so comparing prefixes would not be enough.
    for (Case c : {Case{"https://region.example", true}, Case{"http://127.0.0.1:8080", true},
                   Case{"http://localhost:9", true}, Case{"http://region.example", false}, Case{"ftp://x", false},
                   Case{"region.example", false}, Case{"http://127.0.0.1.region.example", false},
                   Case{"http://localhost@region.example", false}, Case{"http://[::1]:81", true}}) {
        auto o = ParseArgs({"--ads-region-host", c.host});
        EXPECT_EQ(o.ok(), c.ok) << c.host;
        if (!o.ok()) {
            EXPECT_NE(o.error().find("--ads-region-host"), std::string::npos) << o.error();
        }
    }
}

}  // namespace
}  // namespace lg
