#pragma once
namespace lg {
class ScreenManager;
class PopupManager;
class MainScreen;
}  // namespace lg
