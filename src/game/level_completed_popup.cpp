/*
 * Shows the result of a finished board and offers the ways on from it. OnShowingIn does the main
 * work: it fills in the time and share parts, then either lays out a board played from a code and
 * stops there, or raises the category's counter, reports the credits and sets up buttons, title
 * and rewards. The handlers wired in Start run later: sharing uses the code kept from the showing,
 * and the other buttons close the popup with an action that tells its opener where to go.
 */
#include "src/game/level_completed_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "src/board/board_code.h"
#include "engine/ui/text.h"
#include "src/common/common_mgr.h"
#include "src/game/category_table.h"
#include "src/game/game_manager.h"
#include "src/online/data_mgr.h"
#include "src/ui/screen_manager.h"
#include "src/support/texts.h"

namespace lg {

namespace {

constexpr const char* kLevelsScreenId = "levels";

// Accepts null, as does ObjectOf below, so a layout may leave out any part shown or hidden through
// them.
void SetShown(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}

GameObject* ObjectOf(const Ref<Button>& b) { return b ? &b->gameObject() : nullptr; }

}  // namespace

void LevelCompletedPopup::Start() {
    if (nextLevelButton) nextLevelButton->onClick().AddListener(*this, [this] { HideWithAction(kNextAction); });
    // Closes cancelled, as openNextThemeButton does; the action tells the two apart.
    if (backToCategoriesButton) backToCategoriesButton->onClick().AddListener(*this, [this] {
        HideWith(true, PopupAction{kCategoriesAction});
    });
    if (openNextThemeButton) openNextThemeButton->onClick().AddListener(*this, [this] { ClickedOpenNextTheme(); });
    if (shareButton) shareButton->onClick().AddListener(*this, [this] { ClickedShare(); });
}

// Gives minutes and seconds below an hour and adds hours from there: 65 becomes "1:05" and 3725
// becomes "1:02:05". Negative input counts as 0.
std::string LevelCompletedPopup::FormatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // Minutes are taken modulo 60 because the hours already hold the rest: 3725 / 60 is 62, shown
    // as 02.
    if (seconds >= 3600) return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    return std::to_string(seconds / 60) + ":" + two(seconds % 60);
}

// A negative time means there is none to show and gives an empty line. A new best takes precedence
// over the comparison with an earlier one.
std::string LevelCompletedPopup::TimeLine(const In& in) {
    if (in.seconds < 0) return {};
    const std::string line = TextTable::Format(texts::kTime, {FormatTime(in.seconds)});
    if (in.newBest) return TextTable::Format(texts::kNewBest, {line});
    // The best time is added only when it is faster than this one: 90 seconds against a best of 75
    // shows 1:30 and 1:15, while an equal time shows the plain line. A negative best means there
    // is none.
    if (in.bestSeconds >= 0 && in.bestSeconds < in.seconds) return TextTable::Format(texts::kBest, {line, FormatTime(in.bestSeconds)});
    return line;
}

std::string LevelCompletedPopup::ShareCode(const std::string& code) {
    std::string host = Http::baseUrl();
    // Drops the scheme together with its "://", hence the 3; a base URL without one is used whole.
    if (const auto scheme = host.find("://"); scheme != std::string::npos) host = host.substr(scheme + 3);
    if (host.empty()) host = "localhost";
    const std::string link = BoardCode::Link(host, code);
    // The link is part of the returned text whether or not the copy worked, so the player can
    // still read it off the popup; only the heading differs.
    const bool copied = Application::SetClipboardText(link);
    return TextTable::Get(copied ? texts::kLinkCopied : texts::kShareThisLink) + "\n" + link;
}

std::string LevelCompletedPopup::PlaceLine(int place, int players) {
    if (players == 1) return TextTable::Format(texts::kDailyPlaceAlone, {TextTable::Ordinal(place)});
    return TextTable::Format(texts::kDailyPlace, {TextTable::Ordinal(place), TextTable::Number(players)});
}

void LevelCompletedPopup::ShowDailyPlace(int place, int players) {
    // Replaces the caption that OnShowingIn sets, so it has to be called after the showing. The
    // player count is raised to the place when it lags behind: place 5 of 3 reads as 5 of 5. A
    // place of 0 or less changes nothing.
    if (captionText && place > 0) captionText->SetText(PlaceLine(place, std::max(place, players)));
}

void LevelCompletedPopup::ClickedShare() {
    if (code_.empty()) return;
    // Copies the link even when there is no text element to show it in.
    const std::string shown = ShareCode(code_);
    if (shareText) {
        shareText->SetText(shown);
        shareText->gameObject().SetActive(true);
    }
}

void LevelCompletedPopup::OnShowingIn(const In& in) {
    GameManager* gm = GameManager::Instance();
    // Kept for ClickedShare, which runs after this call has ended.
    code_ = in.code;
    if (timeText) {
        timeText->SetText(TimeLine(in));
        timeText->gameObject().SetActive(in.seconds >= 0);
    }
    SetShown(ObjectOf(shareButton), !in.code.empty());
    if (shareText) {
        // Clears the link left by an earlier showing; it appears again only after a tap on share.
        shareText->SetText("");
        shareText->gameObject().SetActive(false);
    }
    // Parts that this branch does not use are hidden one by one, because an earlier showing may
    // have left them visible.
    if (in.codeBoard) {
        // No counter, no report, no reward: a code's board is played for itself.
        SetShown(playAgainButton.get(), false);
        SetShown(ObjectOf(nextLevelButton), false);
        SetShown(ObjectOf(openNextThemeButton), false);
        SetShown(ObjectOf(backToCategoriesButton), true);
        if (backButtonText) backButtonText->SetText(BackButtonLabel());
        SetShown(coinRewardContainer.get(), false);
        SetShown(keyRewardContainer.get(), false);
        SetShown(rewardsContainer.get(), false);
        SetShown(noRewardBadge.get(), true);
        // A daily puzzle's title comes first, then the board's own title, then the general text.
        if (titleText)
            titleText->SetText(in.daily ? TextTable::Get(texts::kDailyComplete)
                                        : !in.title.empty() ? TextTable::Format(texts::kTitledComplete, {in.title})
                                                            : TextTable::Get(texts::kBoardComplete));
        if (captionText) captionText->SetText(in.daily ? TextTable::Get(texts::kComeBackTomorrow) : "");
        Log::Info("LevelCompletedPopup", "A code's board is complete in " + std::to_string(in.seconds) + " s");
        return;
    }
    // The counter goes up before the report so that the report finds it already raised. Without a
    // game manager the counter stays, but the credits are still reported.
    if (gm) RaiseCategoryCounter(*gm, in.levelIndex);
    ReportProgress();

    SetShown(playAgainButton.get(), false);
    const std::string next = gm ? CategoryTable::NextInChain(gm->ActiveCategoryInfo() ? gm->ActiveCategoryInfo()->saveId : "") : "";
    // After the last level the way on is the next category; after the last category there is
    // none, so the player goes back to the levels.
    const bool endOfCategory = in.progressMode && in.lastLevel;
    // Three layouts follow: within a category, next level and back; after its last level, only the
    // next category; after the last level of the last category, only back.
    const bool offerNextTheme = endOfCategory && !next.empty();
    SetShown(ObjectOf(nextLevelButton), !endOfCategory);
    SetShown(ObjectOf(backToCategoriesButton), !offerNextTheme);
    SetShown(ObjectOf(openNextThemeButton), offerNextTheme);
    if (backButtonText) backButtonText->SetText(BackButtonLabel());
    if (nextThemeText && gm) {
        // Starts as the save id, so a category missing from the list still gets a label; an empty
        // next leaves the text blank.
        std::string name = next;
        for (const CategoryInfo& c : gm->CategoryInfos())
            if (c.saveId == next) name = texts::CategoryName(c.saveId, c.displayName);
        nextThemeText->SetText(name.empty() ? std::string() : TextTable::Format(texts::kUnlockCategory, {name}));
    }
    // Level indexes count from 0 and titles from 1, so index 0 reads as level 1. Boards outside
    // progress mode get the general title.
    if (titleText)
        titleText->SetText(in.progressMode && in.levelIndex >= 0
                               ? TextTable::Format(texts::kLevelNComplete, {std::to_string(in.levelIndex + 1)})
                               : TextTable::Get(texts::kBoardComplete));

    SetShown(coinRewardContainer.get(), in.coinsAwarded > 0);
    SetShown(keyRewardContainer.get(), in.keysAwarded > 0);
    // Two chips sit on either side of the centre, while a single one takes the centre itself. Only
    // x is changed, so each chip keeps its designed height on the card.
    const bool both = in.coinsAwarded > 0 && in.keysAwarded > 0;
    const auto place = [](const Ref<GameObject>& chip, float x) {
        if (chip) chip->rect().SetAnchoredPosition({x, chip->rect().anchoredPosition().y});
    };
    place(coinRewardContainer, both ? -rewardChipOffset : 0);
    place(keyRewardContainer, both ? rewardChipOffset : 0);
    SetShown(rewardsContainer.get(), in.coinsAwarded > 0 || in.keysAwarded > 0);
    // The exact opposite of the condition above, so either the rewards or the badge is shown, not
    // both.
    SetShown(noRewardBadge.get(), in.coinsAwarded <= 0 && in.keysAwarded <= 0);
    if (coinRewardAmountText) coinRewardAmountText->SetText("+" + std::to_string(in.coinsAwarded));
    if (keyRewardAmountText) keyRewardAmountText->SetText("+" + std::to_string(in.keysAwarded));
    if (captionText && gm) captionText->SetText(CoinsCaption(*gm, in.coinsAwarded));
    const std::string what = in.progressMode && in.levelIndex >= 0 ? "Level " + std::to_string(in.levelIndex + 1)
                                                                    : std::string("Casual board");
    Log::Info("LevelCompletedPopup", what + " complete, " + std::to_string(in.coinsAwarded) + " coins and " +
              std::to_string(in.keysAwarded) + " keys awarded");
}

std::string LevelCompletedPopup::BackButtonLabel() {
    // Closing cancelled goes back one screen: the level list when the level came from there, home
    // after Continue, the category menu's "Play level" or a casual board.
    ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
    // The stack is tested for being empty before its last entry is read. Without a screen manager
    // the label falls back to the menu text.
    const bool toLevels = screens && !screens->backStack().empty() && screens->backStack().back() == kLevelsScreenId;
    return TextTable::Get(toLevels ? texts::kLevels : texts::kMenu);
}

void LevelCompletedPopup::ClickedOpenNextTheme() {
    // A second tap while the popup closes is ignored, so the unlock and the closing action happen
    // once.
    if (state() == State::Hidding || state() == State::Hidden) return;
    if (GameManager* gm = GameManager::Instance()) {
        const CategoryInfo* active = gm->ActiveCategoryInfo();
        const std::string next = CategoryTable::NextInChain(active ? active->saveId : "");
        // Unlocked before closing, so that whoever handles the action finds the category open.
        if (!next.empty()) gm->UnlockedCategories().insert(next);
    }
    // Cancelled: not cancelled would start a level past the category's last.
    HideWith(true, PopupAction{kNextCategoryAction});
}

void LevelCompletedPopup::ReportProgress() {
    // The credits and every counter, the one just raised included; a failure is only logged and
    // the counter goes again with the next report.
    if (!DataMgr::instance) {
        Log::Warning("LevelCompletedPopup", "No server client; the progress is not reported");
        return;
    }
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    // Started and not waited for, so the popup is laid out without a pause for the server.
    StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
}

std::string LevelCompletedPopup::CoinsCaption(const GameManager& gm, int coinsAwarded) {
    if (coinsAwarded > 0) return TextTable::Get(texts::kCoinsWon);
    // The "every nth level" text makes sense only if coins come at intervals: with an interval of
    // 5 it names the 5th, while an interval of 1 or an award on every level gets the plain
    // caption.
    if (!gm.awardCoinsEveryLevel && gm.numLevelsToAwardCoins > 1 && gm.coinsToAward > 0)
        return TextTable::Format(texts::kCoinsEvery, {TextTable::Ordinal(gm.numLevelsToAwardCoins)});
    return TextTable::Get(texts::kCoins);
}

void LevelCompletedPopup::RaiseCategoryCounter(const GameManager& gameManager, int completedLevelIndex) {
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    const int row = gameManager.GetCurrentCategoryIndex();
    // Counters are numbered one above the category index, so index 0 uses Category(1). The
    // reference matters: the assignment below writes straight into the shared CommonMgr.
    int& counter = common->Category(row + 1);
    counter = LevelProgress::RaisedCounter(counter, completedLevelIndex, row);
}

}  // namespace lg
