#include "src/playfield/character_grid.h"

namespace lg {

void CharacterGrid::Initialize() {}

void CharacterGrid::Setup(const std::shared_ptr<Board>& board) { currentBoard_ = board; }

void CharacterGrid::Clear() { currentBoard_.reset(); }

void CharacterGrid::SetWordFound(const std::string& /*word*/) {}

void CharacterGrid::ShowLetterHint(char /*letterToShow*/) {}

}  // namespace lg
