// The whole program against a lumigrid-server on loopback that has a notice up: the home screen
// opens the notice panel with the server's picture in it; with no pictures on the server the
// panel still opens, on its placeholder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

const std::string kServer = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server";

/// A lumigrid-server child on a free loopback port, stopped when this goes.
class ServerProcess {
public:
    ServerProcess(const std::string& dir, const std::vector<std::string>& flags) {
        std::filesystem::create_directories(dir);
        const std::string out = dir + "/server.out";
        std::vector<std::string> argv = {"env", "LG_OUT=" + out, "sh", "-c", "exec \"$0\" \"$@\" >\"$LG_OUT\" 2>&1",
                                         kServer, "--port", "0", "--database", dir + "/server.sqlite"};
        argv.insert(argv.end(), flags.begin(), flags.end());
        auto pid = ProcessLauncher::Spawn(argv);
        if (!pid.ok()) return;
        pid_ = *pid;
        // Waiting for a child process to come up, not timing the game.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (url_.empty() && std::chrono::steady_clock::now() < end) {
            if (auto text = ReadTextFile(out); text.ok()) {
                const std::size_t at = text->find("listening on ");
                const std::size_t eol = at == std::string::npos ? at : text->find('\n', at);
                if (eol != std::string::npos) url_ = text->substr(at + 13, eol - at - 13);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ServerProcess() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    const std::string& url() const { return url_; }

private:
    int pid_ = -1;
    std::string url_;
};

struct GameRun {
    std::string log;
    RgbaPixels picture;
};

GameRun Screenshot(const std::string& dir, const std::string& serverUrl) {
    GameRun run;
    const std::string png = dir + "/notice.png", logFile = dir + "/game.log";
    auto r = ProcessLauncher::Run({"env", "SDL_AUDIODRIVER=dummy", "LG_LOG=" + logFile, "sh", "-c",
                                   "exec \"$0\" \"$@\" 2>\"$LG_LOG\"", kProgram, "--offscreen", "--mute", "--window",
                                   "540x960", "--data-dir", dir + "/data", "--server", serverUrl, "--screenshot", png,
                                   "--frames", "120"});
    if (auto text = ReadTextFile(logFile); text.ok()) run.log = *text;
    if (!r.ok() || *r != 0) return run;
    if (auto img = SdlImageLoader::LoadFile(png); img.ok()) run.picture = std::move(*img);
    return run;
}

// The picture's box on a 540 x 960 screen, as fractions, well inside its edges.
constexpr double kBox[4] = {0.2, 0.33, 0.8, 0.57};

// The notice picture is mostly purple; the placeholder and the home screen are not.
double PurpleShare(const RgbaPixels& img) {
    long hits = 0, n = 0;
    for (int y = static_cast<int>(img.height * kBox[1]); y < static_cast<int>(img.height * kBox[3]); ++y)
        for (int x = static_cast<int>(img.width * kBox[0]); x < static_cast<int>(img.width * kBox[2]); ++x) {
            const std::uint8_t* p = img.At(x, y);
            ++n;
            hits += p[2] > 110 && p[0] > 60 && p[1] < 90 && p[0] < p[2];
        }
    return n ? static_cast<double>(hits) / n : 0;
}

TEST(NoticeProgramTest, TheServersNoticeOpensWithItsPictureAndWithoutOne) {
    const std::string dir = TempDir("lumigrid_notice_");
    {
        ServerProcess server(dir + "/with", {"--notice", "1", "--images", kContent + "/images"});
        ASSERT_FALSE(server.url().empty()) << "lumigrid-server did not start";
        const GameRun run = Screenshot(dir + "/with", server.url());
        ASSERT_FALSE(run.picture.empty()) << run.log;
        EXPECT_NE(run.log.find("[GameManager] Notice 1 shown"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("notice picture"), std::string::npos) << run.log;
        EXPECT_GT(PurpleShare(run.picture), 0.4) << "the server's picture fills the panel's frame";
    }
    {
        std::filesystem::create_directories(dir + "/without/no_pictures");
        ServerProcess server(dir + "/without", {"--notice", "1", "--images", dir + "/without/no_pictures"});
        ASSERT_FALSE(server.url().empty()) << "lumigrid-server did not start";
        const GameRun run = Screenshot(dir + "/without", server.url());
        ASSERT_FALSE(run.picture.empty()) << run.log;
        EXPECT_NE(run.log.find("[GameManager] The notice picture did not download: "), std::string::npos) << run.log;
        EXPECT_NE(run.log.find("[GameManager] Notice 1 shown"), std::string::npos) << run.log;
        EXPECT_LT(PurpleShare(run.picture), 0.05) << "the placeholder shows instead";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
