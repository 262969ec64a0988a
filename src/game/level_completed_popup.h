#pragma once
// LevelCompletedPopup, "level_completed": comes up when the last word of a board is found. It
// records the completion in the category's server counter, reports the credits and counters to the
// game server, shows what was won, and offers the ways on: the next level (or a new casual board),
// back to the levels, or after a category's last level the next category.
#include <string>

#include "engine/core/object.h"
#include "src/ui/popup.h"

namespace lg {

class GameManager;
class GameObject;
class Button;
class Text;

struct LevelCompletedPopupData {
    static constexpr const char* kId = "level_completed";

    /// Handed over by GameManager::BoardCompleted.
    struct In {
        /// The board was a progress level (not a casual board).
        bool progressMode = false;
        /// Coins the board earned.
        int coinsAwarded = 0;
        /// The completed level index; -1 for a casual board.
        int levelIndex = -1;
        /// The level is the last of its category.
        bool lastLevel = false;
        /// Keys the board earned.
        int keysAwarded = 0;
        /// Seconds the board took, and the best time of its kind (this one when it is the best);
        /// -1 when not known.
        int seconds = -1;
        int bestSeconds = -1;
        /// This time beat the best one kept.
        bool newBest = false;
        /// The board's code, for "Share board"; empty when it has none.
        std::string code{};
        /// A code's board (shared, daily, made): no award, no next level.
        bool codeBoard = false;
        /// The daily puzzle: its place among today's players comes in later, when online.
        bool daily = false;
        /// A made puzzle's title.
        std::string title{};
    };
    /// The button the player pressed ("next", "categories", "next_category").
    using Out = PopupAction;
};

class LevelCompletedPopup : public PopupOf<LevelCompletedPopupData> {
public:
    static constexpr const char* kNextAction = "next";
    static constexpr const char* kCategoriesAction = "categories";
    static constexpr const char* kNextCategoryAction = "next_category";

    /// Never shown: a board is not replayed from here.
    Ref<GameObject> playAgainButton;
    Ref<Button> nextLevelButton;
    Ref<Button> backToCategoriesButton;
    Ref<Button> openNextThemeButton;
    Ref<GameObject> rewardsContainer;
    Ref<GameObject> coinRewardContainer;
    Ref<GameObject> keyRewardContainer;
    /// Shown in the rewards' place when the board earned nothing.
    Ref<GameObject> noRewardBadge;
    Ref<Text> coinRewardAmountText;
    Ref<Text> keyRewardAmountText;
    /// "Level 3 complete!" or "Board complete!".
    Ref<Text> titleText;
    /// The next category's name on its button's caption.
    Ref<Text> nextThemeText;
    /// Under the rewards: what was won, or how often coins come when none came this time.
    Ref<Text> captionText;
    /// How far each reward chip sits from the middle when both show; a chip alone is centred.
    float rewardChipOffset = 160;
    /// The caption of backToCategoriesButton, which says where going back leads.
    Ref<Text> backButtonText;

    /// "Levels" when going back from the game screen leads to a level list, else "Menu".
    static std::string BackButtonLabel();
    /// "Time 1:23 · best 1:05"; hidden when the time is not known.
    Ref<Text> timeText;
    /// "Share board": copies the board's link (with its code) and shows them.
    Ref<Button> shareButton;
    /// The code and link after Share; empty until then.
    Ref<Text> shareText;

    /// "1:05" (minutes and seconds; hours when there are any: "1:02:03").
    static std::string FormatTime(int seconds);
    /// The line of the time taken and the best time.
    static std::string TimeLine(const In& in);
    /// Copies the link that opens code (on the game's server) to the clipboard; returns the text
    /// shown to the player.
    static std::string ShareCode(const std::string& code);
    void ClickedShare();
    /// The daily puzzle's place among today's players, once the server has answered.
    void ShowDailyPlace(int place, int players);
    /// "3rd of 12 players today".
    static std::string PlaceLine(int place, int players);

    /// Unlocks the category after the active one in the chain, then closes cancelled (back to the
    /// menus, where it is open now).
    void ClickedOpenNextTheme();

    /// Raises the active category's server counter for a completed level index: one step at most,
    /// and never past the row's maximum (the counter counts the levels completed in order).
    static void RaiseCategoryCounter(const GameManager& gameManager, int completedLevelIndex);
    /// "coins won", or for none "Coins every 2nd level" when the award comes every few levels.
    static std::string CoinsCaption(const GameManager& gameManager, int coinsAwarded);

    void Start() override;

protected:
    void OnShowingIn(const In& in) override;

private:
    void ReportProgress();
    std::string code_;
};

}  // namespace lg
