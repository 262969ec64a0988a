/*
 * Turns a tap on the menu into an action string and a difficulty index and returns them as the
 * popup's result, leaving the action itself to whoever opened it. OnShowingIn refills the popup
 * from its input at each opening and hides what isn't offered. Sharing is the exception: it shows
 * its text and leaves the popup open.
 */
#include "src/screens/category_menu_popup.h"

#include "src/ui/card_fitter.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/level_completed_popup.h"
#include "src/support/texts.h"

namespace lg {

void CategoryMenuPopup::Start() {
    auto bind = [this](const Ref<Button>& button, std::string action, int difficulty) {
        if (!button) return;
        // The action and index are captured by value, because the arguments of bind are gone by
        // the time of a tap.
        button->onClick().AddListener(*this, [this, action, difficulty] { Choose(action, difficulty); });
    };
    bind(playButton, kProgressPlay, -1);
    if (shareButton) shareButton->onClick().AddListener(*this, [this] { ClickedShare(); });
    bind(levelsButton, kProgressLevels, -1);
    bind(continueCasualButton, kCasualContinue, -1);
    // A button's position is its difficulty index, so the third button returns "casual_newgame"
    // with 2.
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i)
        bind(difficultyButtons[i], kCasualNewGame, static_cast<int>(i));
    if (closeButton) closeButton->onClick().AddListener(*this, [this] { Hide(true); });
}

void CategoryMenuPopup::Choose(const std::string& action, int difficultyIndex) {
    // A second tap while the popup is already closing is ignored, so one opening gives one choice.
    if (state() == State::Hidden || state() == State::Hidding) return;
    HideWith(false, Out{action, difficultyIndex});
}

void CategoryMenuPopup::ClickedShare() {
    if (shareCode_.empty()) return;
    const std::string shown = LevelCompletedPopup::ShareCode(shareCode_);
    if (shareText) {
        shareText->SetText(shown);
        shareText->gameObject().SetActive(true);
    }
}

void CategoryMenuPopup::OnShowingIn(const In& in) {
    shareCode_ = in.shareCode;
    if (shareButton) shareButton->gameObject().SetActive(!in.shareCode.empty());
    // Hides the link shared at an earlier opening, which may belong to another category.
    if (shareText) shareText->gameObject().SetActive(false);
    if (titleText) titleText->SetText(in.categoryName);
    if (headerImage) headerImage->SetColor(in.categoryColor);
    // Levels count from 0 inside and from 1 on screen: 4 reads as level 5, and -1 gives the
    // all-done text.
    if (playText)
        playText->SetText(in.nextLevel >= 0 ? TextTable::Format(texts::kPlayLevel, {std::to_string(in.nextLevel + 1)})
                                            : TextTable::Get(texts::kAllLevelsDone));
    if (continueCasualButton) continueCasualButton->gameObject().SetActive(in.hasSavedCasualBoard);
    // Starts from the designed height and not the current one, so repeated openings don't add up:
    // 900 with a row of 120 gives 780 each time.
    if (cardFitter) cardFitter->SetHeight(cardFitter->designedHeight() - (in.hasSavedCasualBoard ? 0 : continueRowHeight));
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i) {
        // With three buttons and two names the third button is hidden; names past the last button
        // are not shown.
        const bool offered = i < in.difficultyNames.size();
        if (difficultyButtons[i]) difficultyButtons[i]->gameObject().SetActive(offered);
        if (offered && i < difficultyTexts.size() && difficultyTexts[i]) difficultyTexts[i]->SetText(in.difficultyNames[i]);
    }
}

}  // namespace lg
