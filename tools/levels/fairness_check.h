#pragma once
// FairnessCheck: the board fairness rules (src/board/board_fairness.h) as the level tool uses them:
// on the text of a level file, with the blocklist read from a file named on the command line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "src/board/board_fairness.h"

namespace lg {

/// The fairness rules on level files.
class FairnessCheck : public BoardFairness {
public:
    /// Problems of the text of a level file: the record must read as a board first.
    static std::vector<std::string> CheckText(std::string_view text, const std::vector<std::string>& blocklist);
    /// Reads a blocklist file (see ParseBlocklist).
    static Result<std::vector<std::string>> LoadBlocklist(const std::string& path);
};

}  // namespace lg
