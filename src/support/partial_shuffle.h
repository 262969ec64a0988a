#pragma once
// The partial Fisher-Yates shuffle that picks a board's words: the game's casual boards and the
// level tool's generate command draw their word sets the same way, one draw per word looked at.
#include <cstddef>
#include <utility>
#include <vector>

namespace lg {

/// Hands the elements of items to visit in random order, each at most once: position i (from 0)
/// swaps with position draw(i, size), a uniform integer in [i, size), and the element now at i
/// is visited. Stops when visit returns false (enough taken) or every element was visited.
template <class T, class Draw, class Visit>
void PartialShuffle(std::vector<T>& items, Draw&& draw, Visit&& visit) {
    const int size = static_cast<int>(items.size());
    for (int i = 0; i < size; ++i) {
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(draw(i, size))]);
        if (!visit(items[static_cast<std::size_t>(i)])) return;
    }
}

}  // namespace lg
