/*
 * Brings level text and blocklist files to the board fairness rules: text becomes a Board before
 * Problems judges it, and a blocklist is read whole before ParseBlocklist splits it.
 */
#include "tools/levels/fairness_check.h"

#include <fstream>
#include <sstream>

#include "src/board/board.h"

namespace lg {

std::vector<std::string> FairnessCheck::CheckText(std::string_view text, const std::vector<std::string>& blocklist) {
    auto board = Board::FromText(text);
    // An unreadable record becomes a one-entry problem list, so callers treat it like a broken
    // rule.
    if (!board) return {"cannot be read as a board: " + board.error()};
    return Problems(*board, blocklist);
}

Result<std::vector<std::string>> FairnessCheck::LoadBlocklist(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::vector<std::string>>::Fail("cannot read the blocklist " + path);
    std::ostringstream text;
    text << in.rdbuf();
    auto words = ParseBlocklist(text.str());
    if (!words) return Result<std::vector<std::string>>::Fail("the blocklist " + path + ": " + words.error());
    return words;
}

}  // namespace lg
