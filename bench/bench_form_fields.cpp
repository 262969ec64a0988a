// What parsing a form body costs on an I/O thread: the game's own save request, and the hostile
// body of 3 844 two-letter fields (12 KB), which the parser refuses past its field cap.
#include <benchmark/benchmark.h>

#include <string>

#include "protocol/protocol.h"
#include "server/form_fields.h"

namespace {

std::string GameSave() {
    std::string body = "device_uid=0123456789abcdef0123456789abcdef&game_point=1250&game_level=3";
    for (const auto field : lg::protocol::kCounterFields) body += "&" + std::string(field) + "=12";
    return body;
}

/// count distinct two-letter names without values ("aa&ab&..."), 3 bytes a field.
std::string TwoLetterFields(int count) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string body;
    for (int i = 0; i < count; ++i) {
        if (!body.empty()) body += '&';
        body += kLetters[i / 62 % 62];
        body += kLetters[i % 62];
    }
    return body;
}

void BM_ParseGameSave(benchmark::State& state) {
    const std::string body = GameSave();
    for (auto _ : state) benchmark::DoNotOptimize(lg::server::FormFields::Parse(body));
}
BENCHMARK(BM_ParseGameSave)->Unit(benchmark::kMicrosecond);

void BM_ParseManyFields(benchmark::State& state) {
    const std::string body = TwoLetterFields(static_cast<int>(state.range(0)));
    state.counters["bytes"] = static_cast<double>(body.size());
    for (auto _ : state) benchmark::DoNotOptimize(lg::server::FormFields::Parse(body));
}
BENCHMARK(BM_ParseManyFields)->Arg(64)->Arg(3844)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
