// A real window resized by hand (xdotool) far past the largest window the game makes, and back,
// three times: it is held to that size, and once small again the game's memory comes back to about
// where it started instead of keeping what the large frames took. The figures are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/application.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

constexpr int kDisplayBase = 3400;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // freed memory waits in quarantine: the figures are printed only
#else
constexpr bool kSanitized = false;
#endif
const std::string kScript = std::string(LUMIGRID_ROOT_DIR) + "/tests/e2e/window_resize.sh";

TEST(WindowResize, IsCappedAndWhatTheLargeSizeTookIsLetGoOnTheWayBack) {
    const std::string dir = TempDir("lumigrid_resize_");
    const std::string big = std::to_string(Application::kMaxWindowSide + 1808);
    const std::string screen = "-screen 0 " + std::to_string(Application::kMaxWindowSide + 200) + "x" +
                               std::to_string(Application::kMaxWindowSide + 200) + "x24 -noreset";
    const std::string figuresFile = dir + "/figures.txt";
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s", screen, "sh", kScript,
                                   kProgram, dir + "/data", big, "3", figuresFile});
    ASSERT_TRUE(r.ok()) << r.error();
    auto log = ReadTextFile(dir + "/data/game.log");
    auto output = ReadTextFile(figuresFile);
    ASSERT_TRUE(output.ok()) << output.error();
    ASSERT_EQ(*r, 0) << *output << (log.ok() ? *log : "");
    std::map<std::string, std::string> figures;
    std::istringstream lines(*output);
    for (std::string line; std::getline(lines, line);) {
        const auto space = line.find(' ');
        if (space != std::string::npos) figures[line.substr(0, space)] = line.substr(space + 1);
    }
    auto mb = [&](const std::string& key) { return std::stod(figures.count(key) ? figures[key] : "0") / 1024.0; };
    std::printf("[resize] start %.1f MB; big %.1f / %.1f / %.1f MB; small %.1f / %.1f / %.1f MB; peak %.1f MB\n",
                mb("rss_start"), mb("rss_big_1"), mb("rss_big_2"), mb("rss_big_3"), mb("rss_small_1"),
                mb("rss_small_2"), mb("rss_small_3"), mb("peak"));
    const std::string cap = std::to_string(Application::kMaxWindowSide);
    for (const char* g : {"geometry_1", "geometry_2", "geometry_3"}) EXPECT_EQ(figures[g], cap + "x" + cap) << g;
    ASSERT_GT(mb("rss_start"), 0);
    // Back at the small size, within a margin of the start (fonts and the ambient scene warm up),
    // and not growing from cycle to cycle.
    if (!kSanitized) {
        EXPECT_LT(mb("rss_small_3"), mb("rss_start") + 128) << *output;
        EXPECT_LT(mb("rss_small_3"), mb("rss_small_1") + 48) << *output;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
