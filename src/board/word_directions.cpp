/*
 * Translates between lists of direction names and bit masks, both ways by walking the
 * Board::WordDirection values from 0 up to COUNT.
 */
#include "src/board/word_directions.h"

namespace lg::word_directions {

Result<Mask> FromNames(const std::vector<std::string>& names) {
    Mask mask = 0;
    for (const std::string& name : names) {
        bool known = false;
        for (int d = 0; d < static_cast<int>(Board::WordDirection::COUNT); ++d)
            if (name == Board::WordDirectionName(static_cast<Board::WordDirection>(d))) {
                // Setting a bit twice changes nothing, so a name listed twice counts once.
                mask |= Bit(static_cast<Board::WordDirection>(d));
                known = true;
            }
        if (!known) return Result<Mask>::Fail("\"" + name + "\" is not a word direction (Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft)");
    }
    // Reached with no bit set only when the list was empty, since an unknown name has already
    // returned.
    if (mask == 0) return Result<Mask>::Fail("no word direction is allowed");
    return mask;
}

std::string Names(Mask mask) {
    std::string out;
    for (int d = 0; d < static_cast<int>(Board::WordDirection::COUNT); ++d)
        if (Has(mask, static_cast<Board::WordDirection>(d))) {
            if (!out.empty()) out += ", ";
            out += Board::WordDirectionName(static_cast<Board::WordDirection>(d));
        }
    return out;
}

}  // namespace lg::word_directions
