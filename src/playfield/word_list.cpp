#include "src/playfield/word_list.h"

namespace lg {

void WordList::Initialize() {}

void WordList::Setup(const std::shared_ptr<Board>& /*board*/) {}

void WordList::Clear() {}

void WordList::SetWordFound(const std::string& /*word*/) {}

}  // namespace lg
