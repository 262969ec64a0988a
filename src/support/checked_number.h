#pragma once
// Numbers read from the server or the save are checked where they are read, and the few sums made
// of them saturate instead of wrapping: a value out of range is clamped with a log line, so it is
// neither shown wrong nor written back.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace lg {

/// value clamped to [lo, hi]; a value outside is logged as "<what> <value> is out of range
/// <lo>..<hi>; using <clamped>" under tag.
inline std::int64_t CheckedNumber(std::int64_t value, std::int64_t lo, std::int64_t hi, std::string_view tag,
                                  std::string_view what) {
    if (value >= lo && value <= hi) return value;
    const std::int64_t clamped = value < lo ? lo : hi;
    Log::Warning(std::string(tag) + " " + std::string(what) + " " + std::to_string(value) + " is out of range " +
                 std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(clamped));
    return clamped;
}

/// A count of coins or keys: 0 to the largest int.
inline int CheckedCount(std::int64_t value, std::string_view tag, std::string_view what) {
    return static_cast<int>(CheckedNumber(value, 0, std::numeric_limits<int>::max(), tag, what));
}

/// a + b, held within the range of int.
inline int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

/// a + b, held within the range of std::int64_t.
inline std::int64_t SaturatingAdd64(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace lg
