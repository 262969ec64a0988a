/*
 * Forward declarations let headers name these interface types through pointers and references
 * without including their definitions; code that uses members must include the type's own header.
 */
#pragma once
namespace lg {
class ScreenManager;
class PopupManager;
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
class Popup;
struct PopupInfo;
class PopupData;
}  // namespace lg
