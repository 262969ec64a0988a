// Board codes: time to read a code and build its board from the shipped content, per kind (each
// difficulty, a size of its own, a made puzzle), and to make a puzzle from typed words (which
// tries sizes until every word fits fairly). Codes are built on the calling thread, as the tools
// and the page do.
//
//   build/bench/bench_board_codes
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "src/board/board_code.h"
#include "src/game/code_boards.h"

namespace {

const lg::CodeContent& Content() {
    static const lg::CodeContent content = *lg::CodeContent::Load(LUMIGRID_CONTENT_DIR);
    return content;
}

void BuildAtDifficulty(benchmark::State& state) {
    const auto& content = Content();
    std::uint32_t seed = 1;
    std::size_t category = 0;
    for (auto _ : state) {
        const auto code = lg::CodeBoards::ForDifficulty(content, content.categories[category], static_cast<int>(state.range(0)), seed++);
        auto board = lg::BoardCode::Decode(code.Encode());
        auto built = lg::CodeBoards::Build(*board, content);
        if (!built) state.SkipWithError(built.error().c_str());
        benchmark::DoNotOptimize(built);
        category = (category + 1) % content.categories.size();
    }
    state.SetLabel(content.difficulties[static_cast<std::size_t>(state.range(0))].name);
}
BENCHMARK(BuildAtDifficulty)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void MakePuzzle(benchmark::State& state) {
    const std::vector<std::string> words = {"ELEPHANT", "GIRAFFE", "KANGAROO", "PENGUIN", "DOLPHIN", "CHEETAH",
                                            "OSTRICH",  "PANTHER", "BUFFALO",  "GORILLA", "HAMSTER", "LOBSTER"};
    std::uint32_t seed = 1;
    for (auto _ : state) {
        auto made = lg::CodeBoards::MakePuzzle(Content(), "For Sam", words, seed++);
        if (!made) state.SkipWithError(made.error().c_str());
        benchmark::DoNotOptimize(made);
    }
    state.SetLabel("12 words");
}
BENCHMARK(MakePuzzle)->Unit(benchmark::kMicrosecond);

void DecodeOnly(benchmark::State& state) {
    const auto& content = Content();
    const std::string text = lg::CodeBoards::ForDifficulty(content, content.categories[0], 3, 7).Encode();
    for (auto _ : state) benchmark::DoNotOptimize(lg::BoardCode::Decode(text));
}
BENCHMARK(DecodeOnly);

}  // namespace

BENCHMARK_MAIN();
