/*
 * Pairs the category ids with the server's level counts in one table, built on first use and
 * unchanged afterwards. Ids are looked up by a linear scan, and the unlock chain is simply the
 * next row, so row order carries meaning for callers.
 */
#include "src/game/category_table.h"

#include <array>
#include <cassert>

#include "protocol/category_levels.h"

namespace lg {

namespace {

struct Row {
    std::string saveId;
    int counterMaximum;
};

// The builder below reads both lists with one index, so a count list of another length must stop
// the build.
static_assert(CategoryTable::kCount == static_cast<int>(protocol::kCategoryLevelCounts.size()));

const std::array<Row, CategoryTable::kCount>& Rows() {
    // The order is the server's category numbering; "measurment" is spelled as the server has it.
    // The level counts are the server's, so both sides cap progress alike.
    static const std::array<Row, CategoryTable::kCount> rows = [] {
        static constexpr const char* kIds[CategoryTable::kCount] = {
            "animals",    "art",      "birds",      "boats",       "business",      "careers", "carnival",
            "cars",       "clothing", "computers",  "country_names", "dentist",     "driving", "emotions",
            "family",     "farm",     "fire_fighting", "fish",     "food",          "halloween", "house",
            "kitchen",    "legal",    "math",       "measurment",  "military",      "money",   "instruments",
            "pirates",    "plants",   "restaurant", "sports",      "structures",    "transportation", "trees",
            "weapons",    "weather",  "winter"};
        std::array<Row, CategoryTable::kCount> built;
        for (std::size_t i = 0; i < built.size(); ++i) built[i] = {kIds[i], protocol::kCategoryLevelCounts[i]};
        return built;
    }();
    return rows;
}

}  // namespace

const std::string& CategoryTable::SaveId(int row) {
    // Release builds drop the assert, so an IndexOf result of -1 must be caught before it gets
    // here.
    assert(row >= 0 && row < kCount && "category table row out of range");
    return Rows()[static_cast<std::size_t>(row)].saveId;
}

int CategoryTable::CounterMaximum(int row) {
    assert(row >= 0 && row < kCount && "category table row out of range");
    return Rows()[static_cast<std::size_t>(row)].counterMaximum;
}

int CategoryTable::IndexOf(std::string_view saveId) {
    for (int i = 0; i < kCount; ++i)
        if (Rows()[static_cast<std::size_t>(i)].saveId == saveId) return i;
    return -1;
}

std::string CategoryTable::NextInChain(std::string_view saveId) {
    int row = IndexOf(saveId);
    // An unknown id and the last row both end the chain: "art" is row 1 and gives "birds",
    // "winter" is row 37 and gives an empty string.
    if (row < 0 || row + 1 >= kCount) return {};
    return Rows()[static_cast<std::size_t>(row + 1)].saveId;
}

}  // namespace lg
