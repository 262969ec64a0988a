#pragma once
// Random numbers. `Rng` is a small seeded generator (xoshiro256**) whose sequence is the same on
// every platform and compiler, so a seed always gives the same board. `Random` is the engine's
// global source (main thread), seedable for tests.
#include <cstdint>

namespace lg {

/// Seeded pseudo-random generator; not thread-safe, one per thread of work.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x9E3779B97F4A7C15ull);
    void Seed(std::uint64_t seed);

    std::uint64_t NextU64();
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    /// Uniform integer in [0, maxExclusive).
    int Next(int maxExclusive) { return Next(0, maxExclusive); }
    /// Uniform double in [0, 1).
    double NextDouble();
    /// Uniform float in [0, 1).
    float NextFloat();
    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

private:
    std::uint64_t s_[4];
};

/// The engine's global random source.
class Random {
public:
    /// Reseeds the global source (tests make runs repeatable with this).
    static void InitState(std::uint64_t seed);
    /// Uniform integer in [minInclusive, maxExclusive).
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float Value();
    static Rng& Source();
};

}  // namespace lg
