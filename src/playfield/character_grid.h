#pragma once
// CharacterGrid: the on-screen letter grid of the game screen. Shows the active board as square
// cells, lets one finger at a time select straight runs of letters, and keeps the bars of found
// words and the marks of letter hints.
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace lg {

class Board;

class CharacterGrid : public Component {
public:
    /// Builds the fixed structure (containers, templates, pools); call once.
    void Initialize();
    /// Shows a board: lays it out into cells and starts the letters' wave.
    void Setup(const std::shared_ptr<Board>& board);
    /// Removes everything shown; the grid stays hidden until the next Setup.
    void Clear();
    /// Marks a word found earlier (a restored board): its bar and letters, no label, no sound.
    void SetWordFound(const std::string& word);
    /// Marks every cell holding the letter.
    void ShowLetterHint(char letterToShow);

    const std::shared_ptr<Board>& currentBoard() const { return currentBoard_; }

private:
    std::shared_ptr<Board> currentBoard_;
};

}  // namespace lg
