#pragma once
// Sets of word directions, as the board search takes them: bit d stands for Board::WordDirection d.
// Content names them by the direction names ("Right", "DownLeft", ...).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "src/board/board.h"

namespace lg::word_directions {

using Mask = std::uint8_t;
/// All eight: the search as it always was.
inline constexpr Mask kAll = 0xFF;

constexpr Mask Bit(Board::WordDirection d) { return static_cast<Mask>(1u << static_cast<unsigned>(d)); }
constexpr bool Has(Mask mask, Board::WordDirection d) { return (mask & Bit(d)) != 0; }

/// The set named by a list of direction names; fails on an unknown name or an empty list.
Result<Mask> FromNames(const std::vector<std::string>& names);
/// The names of a set, Up to UpLeft, joined by ", ".
std::string Names(Mask mask);

}  // namespace lg::word_directions
