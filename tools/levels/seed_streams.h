#pragma once
// Independent random streams from one seed, so generated content is the same on every run and
// one choice (a word set, a placement, a fairness repair) never shifts another.
#include <cstdint>

namespace lg::seed_streams {

/// SplitMix64's finaliser: neighbouring inputs give unrelated outputs.
inline std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

/// One stream per (seed, board, try, purpose).
inline std::uint64_t SeedFor(std::uint64_t seed, std::uint64_t board, std::uint64_t attempt, std::uint64_t purpose) {
    return Mix(Mix(Mix(Mix(seed) ^ board) ^ attempt) ^ purpose);
}

}  // namespace lg::seed_streams
