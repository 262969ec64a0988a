#include "src/board/board_creator.h"

#include <atomic>
#include <chrono>

namespace lg {

std::uint64_t BoardCreator::BoardConfig::ClockSeed() {
    // Two configs made in the same clock tick still get different seeds.
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ (counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull);
}

}  // namespace lg
