// Runs build/lumigrid as a player would: offscreen with no display at all, and in a real X window
// under xvfb-run, and checks the pictures it takes show the title screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/options.h"
#include "e2e/e2e_fixture.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

// Each case starts its display search at its own number; the other xvfb test files start elsewhere.
constexpr int kDisplayBase = 100;

// Runs a fixed command line and returns (exit status, stdout).
std::pair<int, std::string> Capture(const std::string& command) {
    std::string out;
    // The command goes through a shell, so callers can use quotes and redirections. Standard error
    // is caught only where the command itself ends in 2>&1.
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {-1, out};
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The shares are fractions of all pixels from 0 to 1, so the same limits hold for pictures of
// different sizes.
struct PictureFacts {
    double stddev = 0;        // of the grey level, 0..255
    double backgroundShare = 0;  // pixels within 6 of the home screen's background colour
    double primaryShare = 0;     // pixels within 6 of the continue button's colour
};

// One pass gathers the sum and the sum of squares of the grey levels, and the deviation is the
// root of the mean square less the squared mean. Half black and half white gives a mean of 127.5,
// a mean square of 32512.5 and so a deviation of 127.5; a single colour gives 0.
PictureFacts Inspect(const RgbaPixels& img) {
    PictureFacts f;
    double sum = 0, sum2 = 0;
    long bg = 0, primary = 0;
    const long n = static_cast<long>(img.width) * img.height;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            // The weights add up to 1, which keeps the grey level within 0..255.
            const double grey = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += grey;
            sum2 += grey * grey;
            bg += Near(p, {255, 244, 230}, 6);
            primary += Near(p, {81, 99, 245}, 6);
        }
    }
    const double mean = sum / n;
    // For a single-colour frame rounding can leave the difference a little below zero, and its
    // root would be NaN without the max.
    f.stddev = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    f.backgroundShare = static_cast<double>(bg) / n;
    f.primaryShare = static_cast<double>(primary) / n;
    return f;
}

// A failed ASSERT in here leaves this helper alone; the calling test goes on to its clean-up. The
// limits are shares: 0.01 means 5184 pixels at 540x960 and 3840 at 480x800.
void ExpectHomeScreen(const std::string& png, int width, int height) {
    auto img = SdlImageLoader::LoadFile(png);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width, width);
    EXPECT_EQ(img->height, height);
    const PictureFacts f = Inspect(*img);
    EXPECT_GT(f.stddev, 10) << "not a blank or single-colour frame";
    EXPECT_GT(f.backgroundShare, 0.15) << "the cream background shows around the category rows";
    EXPECT_GT(f.primaryShare, 0.01) << "the blue continue button is on screen";
}

TEST(LumigridProgramTest, HelpListsTheFlagsAndBadFlagsFail) {
    auto [code, out] = Capture(kProgram + " --help");
    EXPECT_EQ(code, 0);
    // The expected text comes from the program's own option code, so a new flag needs no change
    // here.
    EXPECT_EQ(out, UsageText());
    auto [bad, badOut] = Capture(kProgram + " --no-such-flag 2>&1");
    EXPECT_EQ(bad, 2);
    EXPECT_NE(badOut.find("unknown option '--no-such-flag'"), std::string::npos) << badOut;
}

TEST(LumigridProgramTest, WindowWithoutDisplayFailsWithAReason) {
    // Taking the variables away makes the case hold on a desktop too, where a window could
    // otherwise open.
    auto [code, out] = Capture("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + kProgram + " --frames 1 2>&1");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("no display to open a window on"), std::string::npos) << out;
}

TEST(LumigridProgramTest, ScreenshotWorksWithNoDisplay) {
    const std::string dir = TempDir("lumigrid_e2e_");
    const std::string png = dir + "/offscreen.png";
    // Neither --offscreen nor --window is given: --screenshot must manage without a display by
    // itself, and the picture has the default size of 540x960.
    auto r = ProcessLauncher::Run({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                   "SDL_AUDIODRIVER=dummy", kProgram, "--data-dir", dir + "/data", "--screenshot",
                                   png, "--frames", "5"});
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(*r, 0);
    ExpectHomeScreen(png, 540, 960);
    std::filesystem::remove_all(dir);
}

TEST(LumigridProgramTest, RealWindowUnderXvfbShowsTheHomeScreen) {
    const std::string dir = TempDir("lumigrid_e2e_");
    const std::string png = dir + "/window.png";
    // The virtual screen is larger than the window, so all of it fits. With -a, xvfb-run moves on
    // from the number after -n until it finds a free display.
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s", "-screen 0 800x1100x24 -noreset", "env",
                                   "SDL_AUDIODRIVER=dummy", kProgram, "--window", "480x800", "--data-dir",
                                   dir + "/data", "--screenshot", png, "--frames", "10"});
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(*r, 0);
    ExpectHomeScreen(png, 480, 800);
    // A second opinion from ImageMagick, as a person checking the file would.
    auto [code, sd] = Capture("convert '" + png + "' -colorspace Gray -format '%[fx:standard_deviation]' info:");
    // Without ImageMagick the command fails and this check is skipped; stod would throw on its
    // empty output. The deviation is on a scale of 0 to 1 here, so 0.04 is about 10 of 255, the
    // same limit as in ExpectHomeScreen.
    if (code == 0) {
        EXPECT_GT(std::stod(sd), 0.04) << sd;
    }
    std::filesystem::remove_all(dir);
}

TEST(LumigridProgramTest, RealTimeLoopQuitsCleanlyAfterItsFrames) {
    const std::string dir = TempDir("lumigrid_e2e_");
    // No screenshot is asked for, so the exit status, which xvfb-run passes on from the program,
    // is the whole check.
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s",
                                   "-screen 0 1280x1024x24 -noreset", "env", "SDL_AUDIODRIVER=dummy", kProgram,
                                   "--data-dir", dir + "/data", "--frames", "20"});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
