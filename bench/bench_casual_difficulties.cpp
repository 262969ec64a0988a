// Casual difficulties of content/game.json: for each, boards made as the game makes them (the
// category's words up to the difficulty's length, a partial shuffle of maxWords, the game's
// 2000 ms attempt-mode search on a thread of its own) from every category's word file.
//
// Each board is made twice from the same words and seed: without the fairness pass, printing the
// time per board, the share with every word placed, and the share that a level would reject as
// unfair (a word readable twice, or a blocked word readable; blocked_% counts the latter alone);
// then as the game makes it, with the pass (content/blocklist.txt), printing the time per board,
// the time the filler repair took, the share of fair boards after it, and the share of boards
// that lost a word no board can hold fairly (short_%).
//
//   build/bench/bench_casual_difficulties [--boards=N]   (boards per category and difficulty)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/board/board_creator_worker.h"
#include "src/board/worker_runner.h"
#include "src/board/board_fairness.h"
#include "src/game/word_file.h"
#include "src/support/partial_shuffle.h"

namespace {

// One entry of difficultyInfos. main fills it with positional braces, so the order of the fields
// here has to match the order of the values there.
struct Difficulty {
    std::string name;
    int rows = 0, cols = 0, maxWords = 0, maxWordLength = 0;
};

// Raw results of one difficulty over all categories. The counts are boards, and become percentages
// of boards only when printed; times are in microseconds.
struct Figures {
    Difficulty d;
    int boards = 0, placed = 0, unfair = 0, blocked = 0;
    double medianUs = 0, p95Us = 0, maxUs = 0;
    // With the fairness pass.
    int fair = 0, shortened = 0;
    double fairMedianUs = 0, fairP95Us = 0, repairMedianUs = 0, repairP95Us = 0, repairMaxUs = 0, repairMeanUs = 0;
};

// A file that can't be opened gives an empty string, so callers notice a missing file only when
// they parse the text.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Nearest rank, rounded to the closest index of the sorted values: with 20 times, p = 0.5 gives
// index 10 (9.5 + 0.5), p = 0.95 gives 18 (18.05 + 0.5, cut) and p = 1 the largest. The vector is
// a copy, so sorting leaves the caller's order alone.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Set by main before the benchmarks run and only read by RunDifficulty, which adds its own row to
// g_results for the tables printed at the end.
int g_boards = 20;
std::vector<std::string> g_wordFiles;
std::vector<std::string> g_blocklist;
std::string g_alphabet;
std::vector<Figures> g_results;

void RunDifficulty(benchmark::State& state, const Difficulty& d) {
    Figures f;
    f.d = d;
    for (auto _ : state) {
        std::vector<double> times, fairTimes, repairTimes;
        // One stream serves all categories of a difficulty in turn, so changing --boards or the
        // order of the categories also changes which words the later boards draw.
        lg::Rng pick(0xCA5A1ull + static_cast<std::uint64_t>(d.rows));
        for (std::size_t c = 0; c < g_wordFiles.size(); ++c) {
            // The length limit applies before the draw, so maxWords counts usable words only. If
            // there are no entries to read, the list is empty and the category still runs its
            // boards.
            const auto read = lg::WordFile::Entries(g_wordFiles[c], d.maxWordLength);
            const std::vector<std::string> words = read ? *read : std::vector<std::string>{};
            for (int b = 0; b < g_boards; ++b) {
                // Each board starts from a new copy in file order, because the shuffle reorders
                // the pool.
                std::vector<std::string> pool = words, picked;
                // The callback adds a word before it tests the count, so without this check a
                // maxWords of 0 would still pick one. With 3 it returns true, true, then false.
                if (d.maxWords > 0)
                    lg::PartialShuffle(pool, [&pick](int lo, int hi) { return pick.Next(lo, hi); },
                                       [&](const std::string& w) {
                                           picked.push_back(w);
                                           return static_cast<int>(picked.size()) < d.maxWords;
                                       });
                // Makes one board from the picked words. It draws nothing from pick, so making a
                // board twice doesn't shift the words of the next one.
                const auto make = [&](bool fairPass) {
                    lg::BoardCreator::BoardConfig config;  // the game's defaults: 2000 ms, attempt mode
                    config.rows = d.rows;
                    config.cols = d.cols;
                    config.words = picked;
                    config.randomCharacters = g_alphabet;
                    // The seed depends on category and board index alone, not on fairPass, so both
                    // makes start their search alike. Seeds stay distinct while a category has at
                    // most 1009 boards.
                    config.random.Seed(0xD1FFull * 1000003ull + c * 1009ull + static_cast<std::uint64_t>(b));
                    if (fairPass) config.blocklist = g_blocklist;
                    auto worker = std::make_shared<lg::BoardCreatorWorker>(std::move(config));
                    const auto outcome = lg::WorkerRunner::Run(worker, std::chrono::milliseconds(0));
                    (fairPass ? fairTimes : times).push_back(static_cast<double>(outcome.nanoseconds) / 1000.0);
                    return worker;
                };
                // Counted before the search result is known: a search that ends without a board
                // stays in the divisor and lowers placed_% and fair_%.
                ++f.boards;
                // The worker is held by the if statement so that it outlives the board reference
                // taken from it.
                if (const auto worker = make(false); const auto& board = worker->CompletedBoard()) {
                    // Compared with the words picked, not with maxWords, so a category with too
                    // few words can still count as fully placed.
                    if (board->words.size() == picked.size()) ++f.placed;
                    const auto violations = lg::BoardFairness::Violations(*board, g_blocklist);
                    // Counts boards, not violations: three violations on a board add one. Blocked
                    // boards are a subset of these.
                    if (!violations.empty()) ++f.unfair;
                    if (std::any_of(violations.begin(), violations.end(), [](const auto& v) { return v.blocked; }))
                        ++f.blocked;
                }
                if (const auto worker = make(true); const auto& board = worker->CompletedBoard()) {
                    repairTimes.push_back(static_cast<double>(worker->RepairNanoseconds()) / 1000.0);
                    if (lg::BoardFairness::Violations(*board, g_blocklist).empty()) ++f.fair;
                    if (board->words.size() < picked.size()) ++f.shortened;
                }
            }
        }
        f.medianUs = Percentile(times, 0.5);
        f.p95Us = Percentile(times, 0.95);
        f.maxUs = Percentile(times, 1.0);
        f.fairMedianUs = Percentile(fairTimes, 0.5);
        f.fairP95Us = Percentile(fairTimes, 0.95);
        f.repairMedianUs = Percentile(repairTimes, 0.5);
        f.repairP95Us = Percentile(repairTimes, 0.95);
        f.repairMaxUs = Percentile(repairTimes, 1.0);
        double sum = 0;
        for (double t : repairTimes) sum += t;
        f.repairMeanUs = repairTimes.empty() ? 0 : sum / static_cast<double>(repairTimes.size());
    }
    state.counters["median_us"] = f.medianUs;
    state.counters["placed_pct"] = f.boards ? 100.0 * f.placed / f.boards : 0;
    state.counters["repair_median_us"] = f.repairMedianUs;
    state.counters["fair_pct"] = f.boards ? 100.0 * f.fair / f.boards : 0;
    g_results.push_back(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        // Taken out here so the library sees only its own flags. Text that is not a number reads
        // as 0 and is raised to 1.
        if (std::strncmp(argv[i], "--boards=", 9) == 0) g_boards = std::max(1, std::atoi(argv[i] + 9));
        else rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    const std::string content = LUMIGRID_CONTENT_DIR;
    // With exceptions off, bad JSON gives a discarded value that is not an object, so a missing
    // and a malformed file both end in the message below.
    const auto doc = nlohmann::json::parse(Read(content + "/game.json"), nullptr, false);
    if (!doc.is_object() || !doc.contains("game_manager")) {
        std::fprintf(stderr, "bench_casual_difficulties: cannot read %s/game.json\n", content.c_str());
        return 1;
    }
    const auto& gm = doc["game_manager"];
    g_alphabet = gm.value("characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const auto& c : gm["categoryInfos"]) g_wordFiles.push_back(Read(content + "/" + c.value("wordFile", "")));
    // When parsing gives no list, the run goes on with no blocked words, and the second table's
    // heading shows 0.
    if (auto list = lg::BoardFairness::ParseBlocklist(Read(content + "/blocklist.txt"))) g_blocklist = std::move(*list);
    for (const auto& j : gm["difficultyInfos"]) {
        Difficulty d{j.value("name", "?"), j.value("boardRowSize", 0), j.value("boardColumnSize", 0), j.value("maxWords", 0),
                     j.value("maxWordLength", 0)};
        // The lambda copies d, since the benchmark runs after this loop has ended. One fixed
        // iteration keeps the library from calling RunDifficulty repeatedly to find a count, which
        // would add a row each time and sum the counts over iterations.
        benchmark::RegisterBenchmark(("CasualBoard/" + d.name).c_str(), [d](benchmark::State& s) { RunDifficulty(s, d); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nCasual boards, %d per category and difficulty, %zu categories (times per board, one thread each)\n",
                g_boards, g_wordFiles.size());
    std::printf("%-8s %-14s %8s %11s %11s %11s %9s %9s %10s\n", "name", "size", "boards", "median_us", "p95_us", "max_us",
                "placed_%", "unfair_%", "blocked_%");
    for (const auto& f : g_results) {
        // Rows x columns / words / longest word: 5 rows, 6 columns, 8 words of up to 7 letters
        // print as 5x6/8/<=7.
        const std::string size = std::to_string(f.d.rows) + "x" + std::to_string(f.d.cols) + "/" + std::to_string(f.d.maxWords) +
                                 "/<=" + std::to_string(f.d.maxWordLength);
        // 19 of 20 boards give 95.0; with no categories there are no boards, and 0 is printed
        // instead of dividing by zero.
        const auto pct = [&](int n) { return f.boards ? 100.0 * n / f.boards : 0.0; };
        std::printf("%-8s %-14s %8d %11.1f %11.1f %11.1f %9.1f %9.1f %10.1f\n", f.d.name.c_str(), size.c_str(), f.boards,
                    f.medianUs, f.p95Us, f.maxUs, pct(f.placed), pct(f.unfair), pct(f.blocked));
    }
    std::printf("\nThe same boards as the game makes them, with the fairness pass (%zu blocked words)\n", g_blocklist.size());
    std::printf("%-8s %11s %11s %13s %13s %13s %13s %8s %9s\n", "name", "median_us", "p95_us", "repair_med_us",
                "repair_avg_us", "repair_p95_us", "repair_max_us", "fair_%", "short_%");
    for (const auto& f : g_results) {
        const auto pct = [&](int n) { return f.boards ? 100.0 * n / f.boards : 0.0; };
        std::printf("%-8s %11.1f %11.1f %13.1f %13.1f %13.1f %13.1f %8.1f %9.1f\n", f.d.name.c_str(), f.fairMedianUs,
                    f.fairP95Us, f.repairMedianUs, f.repairMeanUs, f.repairP95Us, f.repairMaxUs, pct(f.fair),
                    pct(f.shortened));
    }
    return 0;
}
