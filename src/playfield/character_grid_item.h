#pragma once
// CharacterGridItem: one cell of the letter grid, its board coordinates and whether a found or
// revealed word has claimed its letter's colour.
#include "engine/core/component.h"
#include "src/board/position.h"

namespace lg {

class Text;

class CharacterGridItem : public Component {
public:
    /// The letter.
    Ref<Text> characterText;
    int Row = 0;
    int Col = 0;
    /// The letter belongs to a found or revealed word and keeps the highlighted colour.
    bool IsHighlighted = false;

    Position GetPosition() const { return Position(Row, Col); }
};

}  // namespace lg
