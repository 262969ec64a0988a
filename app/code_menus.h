#pragma once
// The home screen's parts for board codes: the daily card above Continue, the row of "Play a
// code" and "Make a puzzle", and their popups.
#include "app/menu_settings.h"

namespace lg {

class GameObject;
class PopupManager;
class DailyCard;
class PlayCodePopup;
class MakePuzzlePopup;

class CodeMenus {
public:
    static constexpr float kDailyHeight = 300;
    static constexpr float kRowHeight = 120;
    /// The daily card, its top edge at top (from the screen's top), its calendar and one button per
    /// difficulty name.
    static DailyCard& BuildDailyCard(GameObject& screen, float top, const MenuSettings& m,
                                     const std::vector<std::string>& difficulties);
    /// The two buttons, their top edge at top; they open the two popups.
    static void BuildCodeRow(GameObject& screen, float top, const MenuSettings& m);
    static PlayCodePopup& BuildPlayCode(GameObject& canvas, PopupManager& popups, const MenuSettings& m);
    static MakePuzzlePopup& BuildMakePuzzle(GameObject& canvas, PopupManager& popups, const MenuSettings& m);
};

}  // namespace lg
