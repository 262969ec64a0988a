/*
 * Declares the screens, list items and popups without their full headers.
 */
#pragma once
namespace lg {
class MainScreen;
class GameScreen;
class LevelListScreen;
class CategoryListItem;
class LevelListItem;
class TopBar;
class SettingsPopup;
class CategoryMenuPopup;
class UnlockCategoryPopup;
}  // namespace lg
