/*
 * Applies the inherited board rules to the text of a level and loads the blocklist they take,
 * turning failures into messages.
 */
#include "tools/levels/fairness_check.h"

#include "src/board/board.h"
#include "tools/levels/level_files.h"

namespace lg {

std::vector<std::string> FairnessCheck::CheckText(std::string_view text, const std::vector<std::string>& blocklist) {
    auto board = Board::FromText(text);
    // A parse failure comes back as the only problem, since the rules need a board to run on.
    if (!board) return {"cannot be read as a board: " + board.error()};
    return Problems(*board, blocklist);
}

Result<std::vector<std::string>> FairnessCheck::LoadBlocklist(const std::string& path) {
    auto text = LevelFiles::Read(path);
    // Unreadable adds no reason, as the prefix already says it.
    if (!text) return Result<std::vector<std::string>>::Fail("cannot read the blocklist " + path + (text.kind() == ErrorKind::Unreadable ? std::string() : ": " + text.error()));
    auto words = ParseBlocklist(*text);
    if (!words) return Result<std::vector<std::string>>::Fail("the blocklist " + path + ": " + words.error());
    return words;
}

}  // namespace lg
