#pragma once
// The look and motion of the menus, popups and top bar, from the "menus" section of
// content/game.json: colours, sizes, each screen's transitions, the popups' animation and the
// developer page address. Absent keys keep the defaults below.
#include <map>
#include <string>

#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/ui/animation_curve.h"
#include "src/support/settings_table.h"
#include "src/ui/popup.h"
#include "src/ui/transition_info.h"

namespace lg {

struct MenuSettings {
    /// One transition as game.json states it (the event listeners are bound in code).
    struct Transition {
        bool animate = true;
        TransitionInfo::Type type = TransitionInfo::Type::Swipe;
        float duration = 0.35f;
        UIAnimation::Style style = UIAnimation::Style::EaseOut;
        AnimationCurve curve;
        void ApplyTo(TransitionInfo& info) const;
    };
    struct ScreenTransitions {
        Transition show;
        Transition hide;
    };

    Color background = Color::FromBytes(255, 244, 230);
    Color ink = Color::FromBytes(46, 49, 99);
    Color accent = Color::FromBytes(91, 108, 246);
    Color good = Color::FromBytes(76, 175, 80);
    Color coin = Color::FromBytes(255, 193, 59);
    Color coinRim = Color::FromBytes(232, 150, 30);
    Color key = Color::FromBytes(255, 171, 64);
    Color shadow = Color::FromBytes(60, 50, 120);
    Color backdrop = Color::FromBytes(30, 28, 60, 150);
    std::string font = "default";

    // Top bar.
    float topBarHeight = 250;
    std::string title = "Lumigrid";
    int titleFontSize = 84;
    int categoryFontSize = 64;
    int levelFontSize = 40;
    float topBarFadeDuration = 0.5f;

    // Home screen.
    float listWidth = 980;
    float continueHeight = 170;
    Color continueColor = Color::FromBytes(91, 108, 246);
    float rowHeight = 184;
    float rowSpacing = 26;
    int rowNameFontSize = 56;

    // Level list.
    int levelColumns = 3;
    float tileSize = 300;
    float tileSpacing = 34;
    Color tilePlayable = Color::White();
    Color tileCompleted = Color::FromBytes(232, 246, 233);
    Color tileLocked = Color::FromBytes(236, 234, 244);

    // Popups.
    Popup::AnimType popupAnimType = Popup::AnimType::Zoom;
    float popupAnimDuration = 0.3f;
    AnimationCurve popupAnimCurve;

    std::map<std::string, ScreenTransitions> transitions;
    std::string developerPageUrl;

    /// The transitions of a screen, or the defaults for an id game.json does not name.
    ScreenTransitions TransitionsOf(const std::string& screenId) const;

    static MenuSettings FromJson(const JsonNode& gameJson, const std::string& file = "game.json");
    /// The section's keys, one per field; the screens' transitions have a table of their own.
    static const SettingsTable<MenuSettings>& Table();
    static MenuSettings Load(const std::string& contentDir);
};

}  // namespace lg
