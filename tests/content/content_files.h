#pragma once
// Shared helpers of the content checks: the shipped category ids and plain line readers.
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/game/category_table.h"

namespace lg::content_test {

struct CategoryRow {
    std::string saveId;
    int counterMaximum;  // the server counter's cap, which is also the category's level count
    friend void PrintTo(const CategoryRow& row, std::ostream* os) { *os << row.saveId; }
};

/// The rows of the server's category table, in its order.
inline std::vector<CategoryRow> Categories() {
    std::vector<CategoryRow> rows;
    for (int i = 0; i < CategoryTable::kCount; ++i)
        rows.push_back({CategoryTable::SaveId(i), CategoryTable::CounterMaximum(i)});
    return rows;
}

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
