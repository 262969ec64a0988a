// Board generator benchmark: time per board and share of boards with every word placed, for the
// game's board sizes, in exhaustive mode (stopped and counted as failed after 5 s) and in attempt
// mode with the game's 2000 ms budget (and the full search after it, as the game asks). Words
// come from the fixed dictionary pool of the tests.
//
//   build/bench/bench_board [--boards=N] [--attempt-boards=N] [--sizes=8,10,12,15,20]
//                           [--modes=exhaustive,attempt] [--print-words]
// --print-words prints the word sets of the exhaustive table instead (a line per board, "side:"
// then the words), so that another generator can be timed on the very same boards. On 4 Jan 2027,
// pinned to one core, medians of three runs, 8x8 with 6 words: 6.2 us per board here (12.3 us
// before the search checked lines against the letters placed), the npm generator
// @blex41/word-search 1.2 on the same 200 word sets 105.9 us on its first pass and 68.1 us once
// warm (it placed every word on 86-91 % of them).
// An attempt-mode board that never gets every word spends the whole 2 s budget, hence fewer of them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "src/board/board_creator_worker.h"
#include "src/board/worker_runner.h"
#include "board/board_fixture.h"

namespace {

using lg::BoardCreator;
using lg::BoardCreatorWorker;

// One benchmark case: a square board's side, how many words it asks for, the longest word allowed,
// and the median time an exhaustive run is judged against.
struct Size {
    int side;
    int words;
    int maxLength;
    double goalMedianUs;
};

// The side is also the key that --sizes selects by, so sides should stay unique here, and a
// requested side missing from this table adds no benchmark.
const Size kSizes[] = {{8, 6, 7, 50}, {10, 10, 9, 100}, {12, 15, 10, 250}, {15, 20, 12, 500}, {20, 35, 14, 2000}};

// One row of the closing table, filled by RunSize and printed by main after the benchmarks have
// run. The goal is compared only when exhaustive is true.
struct Figures {
    std::string label;
    double medianUs = 0, p95Us = 0, meanUs = 0, maxUs = 0, placedShare = 0;
    int boards = 0;
    double goalMedianUs = 0;
    bool exhaustive = true;
    int badBoards = 0;
};

std::vector<std::string> g_pool;
int g_boards = 200;
int g_attemptBoards = 50;
std::vector<int> g_sides;
std::vector<std::string> g_modes = {"exhaustive", "attempt"};
std::vector<Figures> g_results;
bool g_printWords = false;

using lg::testing_board::LoadPool;

// Draws distinct pool entries with a partial shuffle, repeatable for a given seed. Step k swaps a
// random entry from position k onward into position k, so earlier picks are never drawn again. If
// fewer words fit the length limit than the size asks for, the result is shorter.
std::vector<std::string> PickWords(const Size& size, std::uint64_t seed) {
    std::vector<const std::string*> fit;
    for (const auto& w : g_pool)
        if (static_cast<int>(w.size()) <= size.maxLength) fit.push_back(&w);
    lg::Rng rng(seed);
    std::vector<std::string> picked;
    for (int k = 0; k < size.words && k < static_cast<int>(fit.size()); ++k) {
        const int j = rng.Next(k, static_cast<int>(fit.size()));
        std::swap(fit[static_cast<std::size_t>(k)], fit[static_cast<std::size_t>(j)]);
        picked.push_back(*fit[static_cast<std::size_t>(k)]);
    }
    return picked;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void RunSize(benchmark::State& state, Size size, bool exhaustive) {
    Figures f;
    f.label = std::to_string(size.side) + "x" + std::to_string(size.side) + "/" + std::to_string(size.words) + "/<=" +
              std::to_string(size.maxLength);
    f.exhaustive = exhaustive;
    f.goalMedianUs = size.goalMedianUs;
    const int boards = exhaustive ? g_boards : g_attemptBoards;
    for (auto _ : state) {
        std::vector<double> times;
        int placed = 0;
        for (int b = 0; b < boards; ++b) {
            BoardCreator::BoardConfig config;
            config.rows = config.cols = size.side;
            config.words = PickWords(size, 1000003ull * static_cast<std::uint64_t>(size.side) + static_cast<std::uint64_t>(b));
            config.randomCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            config.random.Seed(0xB0A4D000ull + static_cast<std::uint64_t>(b));
            config.algoTimeoutInMilliseconds = exhaustive ? 0 : 2000;
            config.numSamplesToGenerate = 0;
            // As the game asks for casual boards.
            config.fullSearchWhenAttemptsFail = !exhaustive;
            auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
            const auto outcome = lg::WorkerRunner::Run(worker, std::chrono::milliseconds(exhaustive ? 5000 : 0));
            times.push_back(static_cast<double>(outcome.nanoseconds) / 1000.0);
            const auto& board = worker->CompletedBoard();
            if (board && static_cast<int>(board->words.size()) == size.words) ++placed;
            if (board && !lg::BoardChecker::CheckBoard(*board).empty()) ++f.badBoards;
        }
        f.boards = boards;
        f.medianUs = Percentile(times, 0.5);
        f.p95Us = Percentile(times, 0.95);
        f.maxUs = Percentile(times, 1.0);
        double sum = 0;
        for (double t : times) sum += t;
        f.meanUs = times.empty() ? 0 : sum / static_cast<double>(times.size());
        f.placedShare = boards ? 100.0 * placed / boards : 0;
    }
    state.counters["median_us"] = f.medianUs;
    state.counters["p95_us"] = f.p95Us;
    state.counters["placed_pct"] = f.placedShare;
    g_results.push_back(f);
}

// The same jobs run inline on the benchmark's thread, many times, for a steady per-board figure
// without thread start-up (the table above times each job on a thread of its own).
void RunInline(benchmark::State& state, Size size, bool exhaustive) {
    std::vector<std::vector<std::string>> wordSets;
    for (int b = 0; b < 64; ++b) wordSets.push_back(PickWords(size, 1000003ull * static_cast<std::uint64_t>(size.side) + static_cast<std::uint64_t>(b)));
    std::uint64_t b = 0;
    for (auto _ : state) {
        BoardCreator::BoardConfig config;
        config.rows = config.cols = size.side;
        config.words = wordSets[b % wordSets.size()];
        config.randomCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        config.random.Seed(0xB0A4D000ull + b);
        config.algoTimeoutInMilliseconds = exhaustive ? 0 : 2000;
        config.fullSearchWhenAttemptsFail = !exhaustive;
        auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
        worker->Run();
        benchmark::DoNotOptimize(worker->CompletedBoard());
        ++b;
    }
}

// Empty items are dropped: "8,,10," gives "8" and "10".
std::vector<std::string> Split(const char* s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--boards=", 9) == 0) g_boards = std::atoi(argv[i] + 9);
        else if (std::strncmp(argv[i], "--attempt-boards=", 17) == 0) g_attemptBoards = std::atoi(argv[i] + 17);
        else if (std::strncmp(argv[i], "--sizes=", 8) == 0)
            for (const auto& s : Split(argv[i] + 8)) g_sides.push_back(std::atoi(s.c_str()));
        else if (std::strncmp(argv[i], "--modes=", 8) == 0) g_modes = Split(argv[i] + 8);
        else if (std::strcmp(argv[i], "--print-words") == 0) g_printWords = true;
        else rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    g_pool = LoadPool();
    if (g_pool.empty()) {
        std::fprintf(stderr, "bench_board: no word pool at %s/board/dictionary_words.txt\n", LUMIGRID_TEST_DATA_DIR);
        return 1;
    }
    if (g_printWords) {
        for (const Size& size : kSizes) {
            if (!g_sides.empty() && std::find(g_sides.begin(), g_sides.end(), size.side) == g_sides.end()) continue;
            for (int b = 0; b < g_boards; ++b) {
                std::printf("%d:", size.side);
                for (const auto& w : PickWords(size, 1000003ull * static_cast<std::uint64_t>(size.side) + static_cast<std::uint64_t>(b)))
                    std::printf(" %s", w.c_str());
                std::printf("\n");
            }
        }
        return 0;
    }
    for (const auto& mode : g_modes) {
        const bool exhaustive = mode == "exhaustive";
        for (const Size& size : kSizes) {
            if (!g_sides.empty() && std::find(g_sides.begin(), g_sides.end(), size.side) == g_sides.end()) continue;
            const std::string name = "BoardGeneration/" + mode + "/" + std::to_string(size.side) + "x" + std::to_string(size.side);
            benchmark::RegisterBenchmark(name.c_str(), [size, exhaustive](benchmark::State& s) { RunSize(s, size, exhaustive); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const Size& size : kSizes) {
        if (!g_sides.empty() && std::find(g_sides.begin(), g_sides.end(), size.side) == g_sides.end()) continue;
        const std::string name = "BoardJobInline/exhaustive/" + std::to_string(size.side) + "x" + std::to_string(size.side);
        benchmark::RegisterBenchmark(name.c_str(), [size](benchmark::State& s) { RunInline(s, size, true); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nBoard generation: time per board on one core; exhaustive boards still unsolved after 5 s are\n"
                "stopped and count as failed; attempt mode runs with the game's 2000 ms budget.\n");
    std::printf("%-11s %-14s %7s %11s %11s %11s %11s %9s %12s %s\n", "mode", "size", "boards", "median_us", "p95_us",
                "mean_us", "max_us", "placed_%", "goal_med_us", "");
    for (const auto& f : g_results) {
        std::string verdict;
        if (f.exhaustive) verdict = (f.medianUs <= f.goalMedianUs && f.placedShare >= 99.0) ? "ok" : "MISSED";
        if (f.badBoards) verdict += " (" + std::to_string(f.badBoards) + " boards break a rule!)";
        const std::string goal = f.exhaustive ? std::to_string(static_cast<int>(f.goalMedianUs)) : "-";
        std::printf("%-11s %-14s %7d %11.1f %11.1f %11.1f %11.1f %9.1f %12s %s\n", f.exhaustive ? "exhaustive" : "attempt",
                    f.label.c_str(), f.boards, f.medianUs, f.p95Us, f.meanUs, f.maxUs, f.placedShare, goal.c_str(),
                    verdict.c_str());
    }
    return 0;
}
