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
class BonusWordsPopup;
class CategoryMenuPopup;
class UnlockCategoryPopup;
class Popup;
class InputField;
class Button;

struct PopupsBuilt {
    Ref<LevelCompletedPopup> levelCompleted;
    Ref<HighlightLetterPopup> letterPicker;
    Ref<Popup> notEnoughCoins;
    Ref<SettingsPopup> settings;
    Ref<BonusWordsPopup> bonusWords;
    Ref<CategoryMenuPopup> categoryMenu;
    Ref<UnlockCategoryPopup> unlockCategory;
    Ref<Popup> boardFailed;
    /// The transfer code entry: its field, and the button that hands the code in.
    Ref<Popup> transferCode;
    Ref<InputField> transferCodeField;
    Ref<Button> transferCodeOk;
    Ref<Popup> confirmNewBoard;
};

class MenuPopups {
public:
    static constexpr const char* kSettingsId = "settings";
    static constexpr const char* kTransferCodeId = "transfer_code";

    static PopupsBuilt Build(GameObject& canvas, PopupManager& popups, const MenuSettings& m,
                             const GameScreenSettings& s);
};

}  // namespace lg
