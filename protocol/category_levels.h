#pragma once
// How many numbered levels each category holds, in server order (entry n-1 is counter "cn"). The
// server refuses progress past these counts; the game's shipped content must match them (a
// content test compares this table with content/game.json and the level folders).
#include <array>
#include <cstdint>

#include "protocol/protocol.h"

namespace lg::protocol {

inline constexpr std::array<std::int32_t, kCategoryCount> kCategoryLevelCounts = {
    61, 27, 79, 52, 60, 48, 58, 73, 75, 84, 48, 50, 52, 50, 54, 49, 51, 55, 70,
    53, 70, 69, 39, 63, 51, 57, 70, 43, 53, 63, 52, 62, 70, 58, 63, 74, 64, 65};

/// The largest player level the server keeps ("level" past the highest known is capped to it).
inline constexpr std::int32_t kMaxPlayerLevel = 1058;

}  // namespace lg::protocol
