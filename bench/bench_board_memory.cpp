// Board generator memory at the largest sizes it accepts: one board per case, each in a child
// process of its own so that its peak resident size is its own, in attempt mode (one attempt, as
// `lumigrid-levels generate --attempts 1` makes it) and in the full search. Prints the peak, the
// time and the words placed per case.
//
//   build/bench/bench_board_memory [--words=1000]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "board/board_fixture.h"
#include "src/board/board_creator_worker.h"

namespace {

using lg::BoardCreator;
using lg::BoardCreatorWorker;

int g_words = 1000;

struct Outcome {
    double peakMb = 0, seconds = 0;
    int placed = -1;
};

Outcome RunCase(int side, bool exhaustive) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        BoardCreator::BoardConfig config;
        config.rows = config.cols = side;
        for (const std::string& w : lg::testing_board::LoadPool()) {
            if (static_cast<int>(config.words.size()) >= g_words) break;
            if (w.size() <= 12) config.words.push_back(w);
        }
        config.random.Seed(1);
        config.algoTimeoutInMilliseconds = 0;
        config.numSamplesToGenerate = exhaustive ? 0 : 1;
        auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
        worker->Run();
        const int placed = worker->CompletedBoard() ? static_cast<int>(worker->CompletedBoard()->words.size()) : -1;
        (void)!write(fds[1], &placed, sizeof placed);
        _exit(0);
    }
    close(fds[1]);
    Outcome o;
    (void)!read(fds[0], &o.placed, sizeof o.placed);
    close(fds[0]);
    int status = 0;
    rusage ru{};
    wait4(child, &status, 0, &ru);
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    return o;
}

void Case(benchmark::State& state, int side, bool exhaustive) {
    Outcome o;
    for (auto _ : state) o = RunCase(side, exhaustive);
    state.counters["peak_MB"] = o.peakMb;
    state.counters["seconds"] = o.seconds;
    state.counters["placed"] = o.placed;
    std::printf("[memory] %dx%d, %d words, %s: peak %.1f MB, %.2f s, %d placed\n", side, side, g_words,
                exhaustive ? "full search" : "one attempt", o.peakMb, o.seconds, o.placed);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--words=", 8) == 0) g_words = std::atoi(argv[i] + 8);
    for (int side : {256, 512})
        for (bool exhaustive : {false, true}) {
            const std::string name = "BoardMemory/" + std::to_string(side) + (exhaustive ? "/full" : "/attempt");
            benchmark::RegisterBenchmark(name.c_str(), [side, exhaustive](benchmark::State& s) { Case(s, side, exhaustive); })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
