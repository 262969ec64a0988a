/*
 * Answers lookups on one fixed table, either by row number or by save id. IndexOf turns an id into
 * a row with a linear scan, and NextInChain builds on it, so moving a row changes both the
 * numbering and the unlock order.
 */
#include "src/game/category_table.h"

#include <array>
#include <cassert>

namespace lg {

namespace {

struct Row {
    std::string saveId;
    int counterMaximum;
};

// Built on the first call, so it is ready even for callers running during static initialisation.
// Too few entries still compile: the tail rows get an empty id and a maximum of 0.
const std::array<Row, CategoryTable::kCount>& Rows() {
    // The order is the server's category numbering; "measurment" is spelled as the server has it.
    static const std::array<Row, CategoryTable::kCount> rows{{
        {"animals", 61},       {"art", 27},           {"birds", 79},          {"boats", 52},
        {"business", 60},      {"careers", 48},       {"carnival", 58},       {"cars", 73},
        {"clothing", 75},      {"computers", 84},     {"country_names", 48},  {"dentist", 50},
        {"driving", 52},       {"emotions", 50},      {"family", 54},         {"farm", 49},
        {"fire_fighting", 51}, {"fish", 55},          {"food", 70},           {"halloween", 53},
        {"house", 70},         {"kitchen", 69},       {"legal", 39},          {"math", 63},
        {"measurment", 51},    {"military", 57},      {"money", 70},          {"instruments", 43},
        {"pirates", 53},       {"plants", 63},        {"restaurant", 52},     {"sports", 62},
        {"structures", 70},    {"transportation", 58}, {"trees", 63},         {"weapons", 74},
        {"weather", 64},       {"winter", 65},
    }};
    return rows;
}

}  // namespace

const std::string& CategoryTable::SaveId(int row) {
    // With NDEBUG defined this check is gone, so the caller must guarantee the range.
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
    // Without the first test an unknown id (-1) would yield row 0, "animals". "weather" (36) gives
    // "winter"; "winter" (37) stops, as 38 is past the end.
    if (row < 0 || row + 1 >= kCount) return {};
    return Rows()[static_cast<std::size_t>(row + 1)].saveId;
}

}  // namespace lg
