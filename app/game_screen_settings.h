#pragma once
// GameScreenSettings: the look of the game screen (sizes, colours, fonts, sprites of the grid, the
// selected-word label, the word list and its cover) as the "game_screen" section of
// content/game.json gives them. A key that is absent keeps the default below; a bad value is
// logged, with the key path, and keeps it too.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/sprite.h"
#include "src/support/settings_table.h"

namespace lg {

class JsonNode;

struct GameScreenSettings {
    struct Margins {
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    Color background = Color::FromBytes(255, 244, 230);
    Color ink = Color::FromBytes(46, 49, 99);

    // Header: the board's name and the found count.
    float headerHeight = 300;
    std::string titleFont = "default";
    int titleFontSize = 76;
    int counterFontSize = 42;

    // The label of the selection in progress.
    std::string selectedWordFont = "default";
    int selectedWordFontSize = 64;
    Color selectedWordTextColor = Color::White();
    std::string selectedWordImage = "pill";
    float selectedWordTop = 300;
    float selectedWordHeight = 110;
    int selectedWordPadding = 44;

    // The grid panel and the grid's own settings.
    std::string panelImage = "round";
    std::string panelShadowImage = "shadow";
    Color panelColor = Color::White();
    float panelSize = 1000;
    float panelPadding = 20;
    float maxCellSize = 150;
    std::string letterFont = "default";
    int letterFontSize = 84;
    Color letterColor = Color::FromBytes(46, 49, 99);
    Color letterHighlightedColor = Color::White();
    Vec2 letterOffsetInCell{0, 0};
    bool highlightBelowLetters = true;
    std::string highlightImage = "pill";
    float highlightExtraSize = -30;
    std::vector<Color> highlightColors;
    std::string highlightLetterImage = "ring";
    float highlightLetterSize = 130;
    Color highlightLetterColor = Color::FromBytes(255, 179, 0);

    // The word list panel, its cover and its labels.
    float wordListHeight = 440;
    float wordListBottom = 40;
    float wordListWidth = 1000;
    std::string wordListPanelImage = "round";
    Color wordListPanelColor = Color(1, 1, 1, 0.6f);
    std::string coverImage = "round";
    int wordListRows = 3;
    int wordListSpacing = 18;
    Margins wordListPadding;
    std::string wordItemImage = "round";
    Color wordItemColor = Color::White();
    Margins wordItemPadding{24, 24, 10, 10};
    std::string wordFont = "default";
    int wordFontSize = 42;
    Color wordTextColor = Color::FromBytes(46, 49, 99);
    Color foundIndicatorColor = Color::FromBytes(46, 49, 99, 190);
    float foundIndicatorThickness = 6;

    // The banner shown when the board is complete.
    std::string completeText = "Board complete!";
    int completeFontSize = 80;
    Color completeColor = Color::FromBytes(91, 108, 246);
    /// Seconds between the last word and the level completed popup: the board's celebration.
    float celebrationSeconds = 1.2f;

    /// Reads the "game_screen" section of a parsed game.json over the defaults; what it cannot
    /// take is logged with the file's name and the key path.
    static GameScreenSettings FromJson(const JsonNode& gameJson, const std::string& file = "game.json");
    /// The section's keys, one per field.
    static const SettingsTable<GameScreenSettings>& Table();
    /// Reads <contentDir>/game.json; a missing or broken file is logged and gives the defaults.
    static GameScreenSettings Load(const std::string& contentDir);

    /// A sprite by the name the settings use, one of the generated shapes "round", "pill",
    /// "circle", "ring" and "shadow" (made once, then shared); "" or "none" is no sprite; any other
    /// name is logged and gives no sprite.
    static SpriteRef ResolveSprite(const std::string& name);
};

}  // namespace lg
