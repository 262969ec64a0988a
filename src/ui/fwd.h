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
}  // namespace lg
