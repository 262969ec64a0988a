// Kills the game at random moments and checks that nothing the player has is ever lost:
//   lumigrid-kill-test --program build/lumigrid --rounds 50 [--seed N] [--data-dir DIR]
// Each round starts the game in --autoplay (drawn offscreen, as fast as it can step) on one data
// folder and SIGKILLs it after 0.2 to 8 s. After each kill, save.json and preferences.json (when
// present) must parse, no file may have been kept aside as damaged, and the progress the last
// completed save records (levels completed, summed over the categories) must never go backwards.
// A final launch must run and quit cleanly. Prints the figures; exits 1 on any failure.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"

namespace {

using namespace lg;
namespace fs = std::filesystem;

pid_t Launch(const std::vector<std::string>& args) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        std::FILE* devnull = std::freopen("/dev/null", "w", stdout);
        (void)devnull;
        devnull = std::freopen("/dev/null", "w", stderr);
        (void)devnull;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Levels completed as the save records them: each category's last completed index + 1.
long Progress(const JsonNode& save) {
    const JsonNode levels = save["game_manager"]["last_completed_levels"];
    long sum = 0;
    for (int i = 0; i < levels.Count(); ++i) sum += levels[i]["index"].AsInt(-1) + 1;
    return sum;
}

bool KeptAside(const std::string& dir) {
    for (const auto& f : ListFiles(dir, ""))
        if (f.find(".corrupt-") != std::string::npos) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = "build/lumigrid", dataDir;
    long rounds = 50;
    unsigned seed = std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--program") program = v;
        else if (k == "--rounds") rounds = std::atol(v.c_str());
        else if (k == "--seed") seed = static_cast<unsigned>(std::atol(v.c_str()));
        else if (k == "--data-dir") dataDir = v;
        else {
            std::fprintf(stderr, "lumigrid-kill-test: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (dataDir.empty()) dataDir = (fs::temp_directory_path() / ("lumigrid-kill-" + std::to_string(getpid()))).string();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    const std::string data = dataDir + "/data";
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(200, 8000);
    std::printf("kill test: %ld rounds, seed %u, data folder %s\n", rounds, seed, data.c_str());

    long kills = 0, crashes = 0, unreadable = 0, lostProgress = 0, best = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long round = 1; round <= rounds; ++round) {
        const pid_t pid = Launch({program, "--data-dir", data, "--offscreen", "--mute", "--autoplay", "--screenshot",
                                  dataDir + "/s.png", "--frames", "1000000"});
        const int ms = delayMs(rng);
        int status = 0;
        bool ended = false;
        for (int waited = 0; waited < ms && !ended; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ended = waitpid(pid, &status, WNOHANG) == pid;
        }
        if (ended) {
            ++crashes;
            std::printf("round %ld: the game ended by itself after %d ms (status %d)\n", round, ms, status);
        } else {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ++kills;
        }
        for (const char* name : {"save.json", "preferences.json"}) {
            const std::string path = data + "/" + name;
            if (!FileExists(path)) continue;
            auto text = ReadTextFile(path);
            auto json = text.ok() ? JsonNode::Parse(*text) : Result<JsonNode>::Fail(text.error());
            if (!json.ok() || !json->IsObject()) {
                ++unreadable;
                std::printf("round %ld: %s does not parse after a kill at %d ms\n", round, name, ms);
                continue;
            }
            if (std::string(name) == "save.json") {
                const long p = Progress(*json);
                if (p < best) {
                    ++lostProgress;
                    std::printf("round %ld: progress went back from %ld to %ld\n", round, best, p);
                }
                if (p > best) best = p;
            }
        }
        if (KeptAside(data)) {
            ++unreadable;
            std::printf("round %ld: a launch found a damaged file and kept it aside\n", round);
            for (const auto& f : ListFiles(data, ""))
                if (f.find(".corrupt-") != std::string::npos) fs::remove(f);
        }
    }
    // The next launch after all that works and quits cleanly.
    int status = 0;
    const pid_t last = Launch({program, "--data-dir", data, "--offscreen", "--mute", "--screenshot", dataDir + "/s.png",
                               "--frames", "60"});
    waitpid(last, &status, 0);
    const bool lastOk = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !KeptAside(data);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kill test: %ld rounds in %.0f s, %ld kills, %ld crashes, %ld unreadable files, %ld times progress "
                "went back, %ld levels completed in the end, final launch %s\n",
                rounds, seconds, kills, crashes, unreadable, lostProgress, best, lastOk ? "ok" : "FAILED");
    fs::remove_all(dataDir);
    return crashes == 0 && unreadable == 0 && lostProgress == 0 && lastOk ? 0 : 1;
}
