// Keyboard play in a real window under xvfb-run: xdotool presses the arrow keys, Space and
// Return through SDL as a player would, selecting one word of a level along each of the eight
// directions; the level then reports itself complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

constexpr int kDisplayBase = 4100;

struct Word {
    const char* word;
    int row, col, v, h;
};

// One three-letter word in each direction, on cells of their own, the rest Z.
const Word kWords[] = {{"CAT", 0, 0, 0, 1},  {"DOG", 0, 7, 0, -1}, {"EMU", 2, 0, 1, 0},  {"OWL", 7, 0, -1, 0},
                       {"BEE", 2, 2, 1, 1},  {"YAK", 7, 7, -1, -1}, {"RAM", 2, 7, 1, -1}, {"HEN", 7, 2, -1, 1}};

std::string LevelRecord() {
    std::vector<std::string> rows(8, std::string(8, 'Z'));
    for (const Word& w : kWords)
        for (int k = 0; k < 3; ++k) rows[static_cast<std::size_t>(w.row + k * w.v)][static_cast<std::size_t>(w.col + k * w.h)] = w.word[k];
    std::string json = "{\"rows\":8,\"cols\":8,\"words\":[";
    for (const Word& w : kWords) json += std::string(&w == kWords ? "" : ",") + "\"" + w.word + "\"";
    json += "],\"boardCharacters\":[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        json += r ? ",[" : "[";
        for (std::size_t c = 0; c < rows[r].size(); ++c) json += std::string(c ? "," : "") + "\"" + rows[r][c] + "\"";
        json += "]";
    }
    json += "],\"wordPlacements\":[";
    for (const Word& w : kWords)
        json += std::string(&w == kWords ? "" : ",") + "{\"word\":\"" + w.word + "\",\"row\":" + std::to_string(w.row) +
                ",\"col\":" + std::to_string(w.col) + ",\"h\":" + std::to_string(w.h) + ",\"v\":" + std::to_string(w.v) + "}";
    return json + "]}";
}

// The keys that walk the cursor from (r, c) to each word's start, select along it and end.
std::vector<std::string> Keys() {
    std::vector<std::string> keys = {"Right"};  // the first key shows the cursor at (0, 0)
    int r = 0, c = 0;
    for (const Word& w : kWords) {
        for (; r < w.row; ++r) keys.push_back("Down");
        for (; r > w.row; --r) keys.push_back("Up");
        for (; c < w.col; ++c) keys.push_back("Right");
        for (; c > w.col; --c) keys.push_back("Left");
        keys.push_back("space");
        for (int k = 0; k < 2; ++k) {
            if (w.v) keys.push_back(w.v > 0 ? "Down" : "Up");
            if (w.h) keys.push_back(w.h > 0 ? "Right" : "Left");
        }
        keys.push_back("Return");
        r = w.row + 2 * w.v;
        c = w.col + 2 * w.h;
    }
    return keys;
}

TEST(KeyboardPlayTest, EveryDirectionSelectedWithTheKeysCompletesTheLevelUnderXvfb) {
    const std::string dir = TempDir("lumigrid_keys_");
    const std::string level = dir + "/eight.json";
    std::ofstream(level) << LevelRecord();
    std::string script = "P=$1; D=$2; L=$3; LOG=$4\n"
                         "SDL_AUDIODRIVER=dummy \"$P\" --window 540x960 --data-dir \"$D\" --mute --level \"$L\" > \"$LOG\" 2>&1 &\n"
                         "PID=$!\n"
                         "i=0; WIN=; while [ -z \"$WIN\" ]; do i=$((i+1)); [ $i -gt 300 ] && { echo no window; kill $PID; exit 1; }; sleep 0.1; WIN=$(xdotool search --onlyvisible --pid $PID 2>/dev/null | head -1); done\n"
                                                  "i=0; until grep -q 'The letters are in' \"$LOG\"; do i=$((i+1)); [ $i -gt 600 ] && { kill $PID; exit 1; }; sleep 0.1; done\n";
    for (const std::string& k : Keys()) script += "xdotool key --window $WIN " + k + "; sleep 0.05\n";
    script += "i=0; until grep -q 'Board complete' \"$LOG\"; do i=$((i+1)); [ $i -gt 300 ] && break; sleep 0.1; done\n"
              "kill $PID\n";
    std::ofstream(dir + "/keys.sh") << script;
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s", "-screen 0 800x1100x24",
                                   "sh", dir + "/keys.sh", kProgram, dir + "/data", level, dir + "/log.txt"});
    ASSERT_TRUE(r.ok()) << r.error();
    auto log = ReadTextFile(dir + "/log.txt");
    ASSERT_TRUE(log.ok()) << log.error();
    EXPECT_NE(log->find("[LevelPreview] Board complete"), std::string::npos) << *log;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
