/*
 * Lets headers hold pointers and references to these types without including their full
 * definitions.
 */
#pragma once
namespace lg {
class CharacterGrid;
class GridZoom;
class CharacterGridItem;
class PlayfieldLayout;
class GridGeometry;
class SelectedWord;
class WordBottomCover;
class WordFlowLayout;
class WordList;
class WordListItem;
class WordListLayoutGroup;
}  // namespace lg
