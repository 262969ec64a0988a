#pragma once
// CategoryTable: the fixed list of the 38 category save ids known to the game server. Row i is
// server category number i + 1 (the counter CATEGORY_(i+1)); the next row is the category that
// completing row i unlocks; each row caps how far the server counter may grow.
#include <string>
#include <string_view>

namespace lg {

class CategoryTable {
public:
    static constexpr int kCount = 38;

    /// Save id of row i (0 <= i < kCount).
    static const std::string& SaveId(int row);
    /// Highest value the row's server counter may reach.
    static int CounterMaximum(int row);
    /// Row of the first equal id (exact comparison), or -1.
    static int IndexOf(std::string_view saveId);
    /// Save id that follows saveId in the unlock chain, or empty after "winter" and for ids not in
    /// the table.
    static std::string NextInChain(std::string_view saveId);
};

}  // namespace lg
