#pragma once
// CategoryMenuPopup, "category_menu": what a category offers, opened from a row's menu button.
// Progress: play the next level, or the level list. Casual: a new board at one of the
// difficulties, or the board in progress when there is one.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "src/ui/popup.h"

namespace lg {

class Button;
class CardFitter;
class GameObject;
class Image;
class Text;

struct CategoryMenuPopupData {
    static constexpr const char* kId = "category_menu";

    struct In {
        std::string categoryName;
        Color categoryColor = Color::White();
        /// The level "Play" starts (0-based), or -1 when every level is completed.
        int nextLevel = 0;
        int levelCount = 0;
        bool hasSavedCasualBoard = false;
        /// The casual difficulties, by index.
        std::vector<std::string> difficultyNames;
        /// What "Share board" shares: the casual board in progress, else the next level; empty
        /// hides the button.
        std::string shareCode;
    };
    struct Out {
        /// "progress_play", "progress_levels", "casual_newgame" or "casual_continue".
        std::string action;
        /// For "casual_newgame".
        int difficultyIndex = -1;
    };
};

class CategoryMenuPopup : public PopupOf<CategoryMenuPopupData> {
public:
    static constexpr const char* kProgressPlay = "progress_play";
    static constexpr const char* kProgressLevels = "progress_levels";
    static constexpr const char* kCasualNewGame = "casual_newgame";
    static constexpr const char* kCasualContinue = "casual_continue";

    Ref<Text> titleText;
    Ref<Image> headerImage;
    Ref<Button> playButton;
    Ref<Text> playText;
    Ref<Button> levelsButton;
    Ref<Button> continueCasualButton;
    /// One per difficulty, in index order; those past the content's difficulties are hidden.
    std::vector<Ref<Button>> difficultyButtons;
    std::vector<Ref<Text>> difficultyTexts;
    Ref<Button> closeButton;
    /// Shortens the card by continueRowHeight when there is no board to continue.
    Ref<CardFitter> cardFitter;
    float continueRowHeight = 0;
    Ref<Button> shareButton;
    /// The link once shared.
    Ref<Text> shareText;

    /// Copies the link of the board to share to the clipboard and shows it.
    void ClickedShare();
    /// Closes not cancelled with that action.
    void Choose(const std::string& action, int difficultyIndex = -1);

    void Start() override;

protected:
    void OnShowingIn(const In& in) override;

private:
    std::string shareCode_;
};

}  // namespace lg
