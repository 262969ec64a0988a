#pragma once
// WordListCover: the tinted cover under the word list. Each found word draws it a new colour
// (the theme's list, or the built-in table) and fades it in step by step. Part of the game
// manager, whose cover image and alpha it works on and whose timer runs the fade.
#include <vector>

#include "engine/core/math.h"

namespace lg {

class GameManager;

class WordListCover {
public:
    explicit WordListCover(GameManager& owner) : owner_(owner) {}

    /// Draws a colour and starts the fade-in from clear.
    void Show();
    /// One step of the fade-in; the timer stops at its end.
    void Step();
    /// The theme's colours (their alpha is ignored); a cover already drawn takes the new list's
    /// colour at its place and keeps its fade.
    void SetColors(std::vector<Color> colors);
    const std::vector<Color>& Colors() const { return colors_; }
    /// A new board: no cover shows.
    void Reset();

private:
    GameManager& owner_;
    std::vector<Color> colors_;
    int index_ = -1;  ///< The drawn colour's place; -1 while no cover shows.
};

}  // namespace lg
