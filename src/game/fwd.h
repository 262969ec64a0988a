/*
 * Forward declarations for headers that need only pointers or references.
 */
#pragma once
namespace lg {
struct CategoryInfo;
struct DifficultyInfo;
class CategoryTable;
class GameManager;
class LevelCompletedPopup;
class HighlightLetterPopup;
class HighlightLetterButton;
}  // namespace lg
