/*
 * Declares the UI types by name only, which is enough for headers that hold pointers or references
 * to them; code that calls their members or needs their size must include the header that defines
 * them.
 */
#pragma once
namespace lg {
class ScreenManager;
class PopupManager;
class MainScreen;
class UIAnimation;
class UIBase;
class ToggleSlider;
class ToggleSliderHandle;
class LoadingTextAnimation;
class ClickableListItem;
template <class T> class RecyclableListItem;
class RecyclableListHandlerBase;
template <class T> class RecyclableListHandler;
class ProgressBar;
class ProgressRing;
class OpenLinkButton;
class IconSpriteCache;
class Screen;
class SafeAreaAdjuster;
struct TransitionInfo;
class ScreenBackButton;
class GameScreen;
class LevelListScreen;
class CategoryListItem;
class LevelListItem;
class TopBar;
class Popup;
struct PopupInfo;
class PopupData;
class SettingsPopup;
class CategoryMenuPopup;
class UnlockCategoryPopup;
}  // namespace lg
