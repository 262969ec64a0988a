#pragma once
// Shared helpers of the content checks: the shipped category ids and plain line readers.
#include <array>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lg::content_test {

struct CategoryRow {
    const char* saveId;
    int counterMaximum;  // the server counter's cap, which is also the category's level count
};

// The server's category numbering: row i is counter CATEGORY_(i + 1).
inline constexpr std::array<CategoryRow, 38> kCategories{{
    {"animals", 61},       {"art", 27},         {"birds", 79},          {"boats", 52},
    {"business", 60},      {"careers", 48},     {"carnival", 58},       {"cars", 73},
    {"clothing", 75},      {"computers", 84},   {"country_names", 48},  {"dentist", 50},
    {"driving", 52},       {"emotions", 50},    {"family", 54},         {"farm", 49},
    {"fire_fighting", 51}, {"fish", 55},        {"food", 70},           {"halloween", 53},
    {"house", 70},         {"kitchen", 69},     {"legal", 39},          {"math", 63},
    {"measurment", 51},    {"military", 57},    {"money", 70},          {"instruments", 43},
    {"pirates", 53},       {"plants", 63},      {"restaurant", 52},     {"sports", 62},
    {"structures", 70},    {"transportation", 58}, {"trees", 63},       {"weapons", 74},
    {"weather", 64},       {"winter", 65},
}};

inline std::string ContentPath(std::string_view relative) {
    return std::string(LUMIGRID_CONTENT_DIR) + "/" + std::string(relative);
}

/// Every line of a text file, without its line end; empty when the file cannot be read.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

/// Lines of a list file with notes removed: text after '#' is a note, blank lines are skipped.
inline std::vector<std::string> ReadListEntries(const std::string& path) {
    std::vector<std::string> entries;
    for (std::string line : ReadLines(path)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (!line.empty()) entries.push_back(line);
    }
    return entries;
}

inline std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

}  // namespace lg::content_test
