// Hostile files against every reader of outside files: the game's --level, `lumigrid-levels check`,
// the save file and the preference store. Each must end with a clear error (or, for a store,
// start without the file) soon after the same run on good files (a few seconds of margin, for a
// loaded machine running tests in parallel or a sanitizer build), with peak memory under 64 MB
// plus twice the file size, and never crash or hang. The figures are printed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "e2e/run_measured.h"
#include "engine/core/files.h"

namespace lg {
namespace {

using namespace testing_e2e;
namespace fs = std::filesystem;

const std::string kLevels = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-levels";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // shadow memory and slower code: the figures are printed only
#else
constexpr bool kSanitized = false;
#endif

struct Hostile {
    const char* name;
    std::string (*make)();
    const char* levelError;  // what the game and check say about it as a level file
    bool storeRefuses;       // a save or preference file with this text is kept aside
};

std::string Record(const std::string& sizes, const std::string& words, const std::string& placements) {
    return "{" + sizes + R"(,"words":)" + words + R"(,"boardCharacters":[["C","A","T"]],"wordPlacements":)" +
           placements + "}";
}

std::string Big() {  // 50 MB: a small record padded with blanks
    return Record(R"("rows":1,"cols":3)", R"(["CAT"])", R"([{"word":"CAT","row":0,"col":0,"h":1,"v":0}])") +
           std::string(50u << 20, ' ');
}
std::string HugeGrid() { return Record(R"("rows":1000000000,"cols":1000000000)", R"(["CAT"])", "[]"); }
std::string Deep() { return R"({"rows":1,"cols":3,"words":)" + std::string(100000, '[') + std::string(100000, ']') + "}"; }
std::string ManyWords() {
    std::string words = "[";
    for (int i = 0; i < 200000; ++i) words += (i ? ",\"W" : "\"W") + std::to_string(i) + "\"";
    return Record(R"("rows":1,"cols":3)", words + "]", "[]");
}
std::string LongWord() { return Record(R"("rows":1,"cols":3)", "[\"" + std::string(1000000, 'Q') + "\"]", "[]"); }
std::string ManyPlacements() {
    std::string p = "[";
    for (int i = 0; i < 600000; ++i) p += i ? ",{}" : "{}";
    return Record(R"("rows":1,"cols":3)", R"(["CAT"])", p + "]");
}
std::string NotUtf8() {
    return "{\"rows\":1,\"cols\":3,\"words\":[\"CA\xC9\"],\"boardCharacters\":[[\"C\",\"A\",\"\xC9\"]],"
           "\"wordPlacements\":[{\"word\":\"CA\xC9\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}";
}
std::string NaNSize() { return Record(R"("rows":NaN,"cols":3)", R"(["CAT"])", "[]"); }
std::string NaNText() { return Record(R"("rows":"NaN","cols":3)", R"(["CAT"])", "[]"); }
std::string Negative() { return Record(R"("rows":-1,"cols":-3)", R"(["CAT"])", "[]"); }

class HostileFiles : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        dir_ = TempDir("lumigrid_hostile_");
        file_ = dir_ + "/hostile.json";
        std::ofstream(file_, std::ios::binary) << GetParam().make();
        size_ = static_cast<long>(fs::file_size(file_));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> Game(const std::string& data, bool withLevel) const {
        std::vector<std::string> a = {kProgram, "--data-dir", data, "--offscreen", "--mute", "--frames", "3",
                                      "--screenshot", dir_ + "/s.png"};
        if (withLevel) {
            a.push_back("--level");
            a.push_back(file_);
        }
        return a;
    }
    // The same run on good files, to tell the hostile file's own time and memory.
    Measured Baseline() const {
        const std::string good = dir_ + "/good";
        fs::create_directories(good);
        return RunMeasured(Game(good, false), dir_ + "/baseline.txt");
    }
    void Expect(const char* who, const Measured& m, const Measured& base) const {
        const double limitMb = 64.0 + 2.0 * size_ / (1024.0 * 1024.0);
        std::printf("[hostile] %-16s %-12s file %9.2f MB: %5.2f s (good files %5.2f s), peak %7.1f MB, limit %6.1f MB\n",
                    GetParam().name, who, size_ / (1024.0 * 1024.0), m.seconds, base.seconds, m.peakKb / 1024.0, limitMb);
        EXPECT_TRUE(m.exited) << who << " died from signal " << -m.status << "\n" << m.output.substr(0, 2000);
        // Refusing a file is quick whatever its size; reading all of a huge one is not. The margins
        // are for instrumented code and a loaded machine (tests run in parallel slow the good run
        // too), not goals: the printed figures tell how quick it really is.
        const double slack = kSanitized ? 8.0 : 5.0;
        EXPECT_LT(m.seconds, std::max(base.seconds + slack, 3.0 * base.seconds + 0.5)) << who << " took too long";
        if (!kSanitized) {
            EXPECT_LT(m.peakKb / 1024.0, limitMb) << who;
        }
    }

    std::string dir_, file_;
    long size_ = 0;
};

TEST_P(HostileFiles, EveryReaderRefusesItQuicklyAndWithinItsMemory) {
    const Hostile& h = GetParam();
    const Measured base = Baseline();
    ASSERT_TRUE(base.exited && base.status == 0) << base.output;

    const Measured game = RunMeasured(Game(dir_ + "/level_data", true), dir_ + "/game.txt");
    Expect("--level", game, base);
    EXPECT_EQ(game.status, 0);
    // Too large to be a level, it is refused unread; anything else is read and refused as no board.
    EXPECT_TRUE(game.output.find(file_ + " is not a valid board: ") != std::string::npos ||
                game.output.find("Cannot read level file " + file_ + ": ") != std::string::npos)
        << game.output.substr(0, 2000);
    EXPECT_NE(game.output.find(h.levelError), std::string::npos) << game.output.substr(0, 2000);

    const std::string good = std::string(LUMIGRID_CONTENT_DIR) + "/levels/samples/pets_5x5.json";
    const Measured checkBase = RunMeasured({kLevels, "check", good}, dir_ + "/check_good.txt");
    const Measured check = RunMeasured({kLevels, "check", file_}, dir_ + "/check.txt");
    Expect("check", check, checkBase);
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.output.find(file_ + ": "), std::string::npos) << check.output.substr(0, 2000);
    EXPECT_NE(check.output.find(h.levelError), std::string::npos) << check.output.substr(0, 2000);

    for (const char* store : {"save.json", "preferences.json"}) {
        const std::string data = dir_ + "/data_" + store;
        fs::create_directories(data);
        fs::copy_file(file_, data + "/" + store);
        const Measured run = RunMeasured(Game(data, false), dir_ + "/" + store + ".txt");
        Expect(store, run, base);
        EXPECT_EQ(run.status, 0) << store << "\n" << run.output.substr(0, 2000);
        // A file no store can be is kept aside; one that is merely no record of ours is read as empty.
        const bool aside = !ListFiles(data, "").empty() &&
                           [&] {
                               for (const auto& f : ListFiles(data, ""))
                                   if (f.find(std::string(store) + ".corrupt-") != std::string::npos) return true;
                               return false;
                           }();
        const bool mustRefuse = h.storeRefuses || (std::string(store) == "preferences.json" && size_ > (1 << 20));
        if (mustRefuse) {
            EXPECT_TRUE(aside) << store << " was not kept aside\n" << run.output.substr(0, 2000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFiles,
    ::testing::Values(
        Hostile{"Size50MB", Big, "larger than", true},
        Hostile{"Grid1e9x1e9", HugeGrid, "is larger than a board can be", false},
        Hostile{"Nested100000", Deep, "nested deeper than 100 levels", true},
        Hostile{"Words200000", ManyWords, "the board lists 200000 words but its grid has only 3 cells", false},
        Hostile{"MillionLetterWord", LongWord, "is longer than any board's line", false},
        Hostile{"Placements600000", ManyPlacements, "the record has more than 524288 values", true},
        Hostile{"NotUtf8", NotUtf8, "UTF-8", true},
        Hostile{"NaNLiteral", NaNSize, "not valid JSON", true},
        Hostile{"NaNText", NaNText, "\"rows\" is 0, a grid needs at least one row", false},
        Hostile{"NegativeSizes", Negative, "\"rows\" is -1, a grid needs at least one row", false}),
    [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lg
