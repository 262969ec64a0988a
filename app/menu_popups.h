#pragma once
// Builders of the popups over the screens: level completed, the letter picker, the not-enough-coins
// note, settings, a category's menu, the unlock offer and the failed-board note. Each is built
// hidden under the canvas and registered with the popup manager under its id.
#include "app/game_screen_settings.h"
#include "app/menu_settings.h"
#include "engine/core/object.h"

namespace lg {

class GameObject;
class PopupManager;
class LevelCompletedPopup;
class HighlightLetterPopup;
class SettingsPopup;
class CategoryMenuPopup;
class UnlockCategoryPopup;
class Popup;

struct PopupsBuilt {
    Ref<LevelCompletedPopup> levelCompleted;
    Ref<HighlightLetterPopup> letterPicker;
    Ref<Popup> notEnoughCoins;
    Ref<SettingsPopup> settings;
    Ref<CategoryMenuPopup> categoryMenu;
    Ref<UnlockCategoryPopup> unlockCategory;
    Ref<Popup> boardFailed;
    Ref<Popup> confirmNewBoard;
};

class MenuPopups {
public:
    static constexpr const char* kSettingsId = "settings";

    static PopupsBuilt Build(GameObject& canvas, PopupManager& popups, const MenuSettings& m,
                             const GameScreenSettings& s);
};

}  // namespace lg
