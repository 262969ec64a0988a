/*
 * Produces repeatable pseudo-random numbers from four 64-bit state words. Seed expands one number
 * into that state, and the integer, double and float draws all take high bits from NextU64,
 * advancing it. Random forwards to one shared Rng, so its callers all consume the same sequence.
 */
#include "engine/core/random.h"

#include <chrono>

namespace lg {
namespace {

// Advances x through the reference, so Seed's four calls mix four different values. The mixing is
// one-to-one, hence the state can't become all zeros, where NextU64 would stay stuck at 0.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 63; 0 would shift by 64, which is undefined.
inline std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Rng::Rng(std::uint64_t seed) { Seed(seed); }

void Rng::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

std::uint64_t Rng::NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Rng::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since INT_MAX - INT_MIN overflows an int.
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased and cheap.
    std::uint64_t x = NextU64() >> 32;
    std::uint64_t m = x * range;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < range) {
        // This is 2^32 mod range, the number of surplus draws to reject. For range 6 it is 4, so
        // low values 0 to 3 are redrawn.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - range) % range);
        while (low < threshold) {
            x = NextU64() >> 32;
            m = x * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

double Rng::NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

float Rng::NextFloat() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

float Rng::Range(float minInclusive, float maxInclusive) {
    // Dividing by 2^24 - 1 rather than 2^24 lets the largest draw give u = 1, so the upper bound
    // is reachable.
    const float u = static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);
    return minInclusive + (maxInclusive - minInclusive) * u;
}

Rng& Random::Source() {
    // Seeded from the clock on first use, so runs differ until InitState is called.
    static Rng rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}

void Random::InitState(std::uint64_t seed) { Source().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) { return Source().Next(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Source().Range(minInclusive, maxInclusive); }
float Random::Value() { return Source().Range(0.0f, 1.0f); }

}  // namespace lg
