#pragma once
namespace lg {
class CharacterGrid;
class CharacterGridItem;
class SelectedWord;
class WordList;
class WordListItem;
class WordListLayoutGroup;
}  // namespace lg
