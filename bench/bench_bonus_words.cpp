// How long a board's bonus words take to find when it is set up, and what the dictionary costs to
// load: the shipped dictionary over shipped level boards of each size, and the largest board a
// code can ask for.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/board/bonus_words.h"
#include "src/board/word_dictionary.h"

namespace lg {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const WordDictionary& Dictionary() {
    static const WordDictionary d = [] {
        auto parsed = WordDictionary::Parse(ReadAll(std::string(LUMIGRID_CONTENT_DIR) + "/dictionary.txt"));
        return parsed.ok() ? std::move(*parsed) : WordDictionary();
    }();
    return d;
}

void BM_LoadDictionary(benchmark::State& state) {
    const std::string text = ReadAll(std::string(LUMIGRID_CONTENT_DIR) + "/dictionary.txt");
    for (auto _ : state) {
        auto d = WordDictionary::Parse(text);
        benchmark::DoNotOptimize(d);
    }
    state.counters["words"] = static_cast<double>(Dictionary().size());
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

// A shipped level: the first (6 x 6), a middle one and the last (14 x 14) of the animals.
void BM_FindOnLevel(benchmark::State& state) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.json", static_cast<int>(state.range(0)));
    auto board = Board::FromText(ReadAll(std::string(LUMIGRID_CONTENT_DIR) + "/levels/animals/" + name));
    if (!board.ok()) {
        state.SkipWithError(board.error().c_str());
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        auto words = BonusWords::Find(*board, Dictionary());
        found = words.size();
        benchmark::DoNotOptimize(words);
    }
    state.counters["cells"] = board->rows * board->cols;
    state.counters["bonus_words"] = static_cast<double>(found);
}
BENCHMARK(BM_FindOnLevel)->Arg(1)->Arg(31)->Arg(61)->Unit(benchmark::kMicrosecond);

// Random letters at the largest side a code allows.
void BM_FindOnRandom20x20(benchmark::State& state) {
    Board board;
    board.rows = board.cols = 20;
    Rng rng(7);
    for (int r = 0; r < 20; ++r) {
        board.boardCharacters.emplace_back();
        for (int c = 0; c < 20; ++c) board.boardCharacters.back().push_back(static_cast<Board::Letter>('A' + rng.Next(0, 26)));
    }
    for (auto _ : state) benchmark::DoNotOptimize(BonusWords::Find(board, Dictionary()));
}
BENCHMARK(BM_FindOnRandom20x20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lg

BENCHMARK_MAIN();
