#include "src/screens/top_bar.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/safe_area_adjuster.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "engine/platform/preferences.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"
#include "src/ui/ui_animation.h"
#include "src/support/texts.h"

namespace lg {

namespace {
constexpr const char* kHome = "main";
constexpr const char* kGame = "game";
}  // namespace

void TopBar::KeepInSafeArea() {
    // Clear of a notch: the bar sits below the safe area's top edge and inside its sides, as the
    // screens do.
    safeAreaFor_ = Canvas::screenSize();
    const Vec2 display = Application::screenSize();
    if (display.y <= 0) return;
    Canvas* canvas = Canvas::Main();
    const float scale = canvas ? canvas->scaleFactor() : Canvas::DefaultScaleFactor();
    const Rect safe = Application::safeArea();
    const Vec2 insets = SafeAreaAdjuster::Insets(safe, display.y, scale);
    RectTransform& r = rectTransform();
    r.SetAnchoredPosition({r.anchoredPosition().x, -insets.y});
    r.SetSizeDelta({-2 * SafeAreaAdjuster::SideInset(safe, display.x, scale), r.sizeDelta().y});
}

void TopBar::LateUpdate() {
    if (!(Canvas::screenSize() == safeAreaFor_)) KeepInSafeArea();
}

void TopBar::Start() {
    KeepInSafeArea();
    // What is faded out takes no taps: the home content and the back button share a corner.
    if (backButton) {
        backButton->SetAlpha(0);
        backButton->SetBlocksRaycasts(false);
    }
    if (categoryContainer) {
        categoryContainer->SetAlpha(0);
        categoryContainer->SetBlocksRaycasts(false);
    }
    if (levelNumberText) levelNumberText->gameObject().SetActive(false);
    // Added, not assigned: the screens' own back buttons listen to the same switches.
    if (ScreenManager* screens = ScreenManager::Instance())
        listener_ = screens->OnSwitchingScreens.AddListener(*this, [this](const std::string& from, const std::string& to) {
            OnSwitchingScreens(from, to);
        });
}

void TopBar::OnDestroy() {
    if (listener_ >= 0 && ScreenManager::Exists()) ScreenManager::Instance()->OnSwitchingScreens.RemoveListener(listener_);
}

void TopBar::SetIfChanged(Text* text, int value, int* shown) {
    if (!text || value == *shown) return;
    *shown = value;
    text->SetText(std::to_string(value));
}

void TopBar::Update() {
    if (!GameManager::Exists()) return;
    const GameManager& gm = *GameManager::Instance();
    SetIfChanged(coinAmountText.get(), gm.Coins(), &shownCoins_);
    SetIfChanged(keyAmountText.get(), gm.Keys(), &shownKeys_);
    // The category can change away from home too (the next category opened from a level's end).
    if (categoryNameText && !showingTitle_ && gm.ActiveCategoryInfo() &&
        (texts::CategoryName(gm.ActiveCategoryInfo()->saveId, gm.ActiveCategoryInfo()->displayName) != shownCategory_ || TextTable::Generation() != shownGeneration_)) {
        shownCategory_ = texts::CategoryName(gm.ActiveCategoryInfo()->saveId, gm.ActiveCategoryInfo()->displayName);
        categoryNameText->SetText(shownCategory_);
    }
    if (levelNumberText && (gm.ActiveLevelIndex() != shownLevel_ || TextTable::Generation() != shownGeneration_)) {
        shownLevel_ = gm.ActiveLevelIndex();
        levelNumberText->SetText(TextTable::Format(texts::kTopBarLevel, {std::to_string(shownLevel_ + 1)}));
    }
    shownGeneration_ = TextTable::Generation();
    if (timerText && onGameScreen_) {
        // Changes once a second at most, so the frame is redrawn only then; a still board wakes
        // the engine for the next whole second and for nothing in between.
        const std::string line = TimerLine(gm);
        if (line != shownTimer_) {
            shownTimer_ = line;
            timerText->SetText(line);
            timerText->gameObject().SetActive(!line.empty());
        }
        if (!line.empty() && gm.ActiveGameState() == GameManager::GameState::BoardActive)
            Engine::Current().RequestFrameIn(1.0 - std::fmod(gm.ElapsedTime(), 1.0));
    }
}

std::string TopBar::TimerLine(const GameManager& gm) {
    if (Preferences::GetInt(SettingsPopup::kShowTimerKey, 1) == 0 || !gm.ActiveBoard()) return {};
    const int s = gm.ElapsedSeconds();
    return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

void TopBar::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    const GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (fromScreenId == kHome) {
        if (backButton) FadeIn(*backButton);
        if (mainScreenContainer) FadeOut(*mainScreenContainer);
        if (categoryContainer) FadeIn(*categoryContainer);
        if (gm && gm->ActiveCategoryInfo() && categoryNameText) {
            shownCategory_ = texts::CategoryName(gm->ActiveCategoryInfo()->saveId, gm->ActiveCategoryInfo()->displayName);
            categoryNameText->SetText(shownCategory_);
        }
    } else if (toScreenId == kHome) {
        if (backButton) FadeOut(*backButton);
        if (mainScreenContainer) FadeIn(*mainScreenContainer);
        if (categoryContainer) FadeOut(*categoryContainer);
    }
    if (auto title = screenTitles.find(toScreenId); title != screenTitles.end()) {
        showingTitle_ = true;
        if (categoryNameText) categoryNameText->SetText(TextTable::Get(title->second));
    } else if (showingTitle_) {
        // Back to the category's name on the next update; going home, the title fades out as it is.
        showingTitle_ = false;
        shownCategory_.clear();
        if (categoryNameText && toScreenId != kHome) categoryNameText->SetText("");
    }
    onGameScreen_ = toScreenId == kGame;
    if (timerText) {
        shownTimer_ = onGameScreen_ && gm ? TimerLine(*gm) : std::string();
        timerText->SetText(shownTimer_);
        timerText->gameObject().SetActive(!shownTimer_.empty());
    }
    if (!levelNumberText) return;
    if (toScreenId == kGame)
        levelNumberText->gameObject().SetActive(gm && gm->ActiveGameMode() == GameManager::GameMode::Progress);
    else if (fromScreenId == kGame)
        levelNumberText->gameObject().SetActive(false);
}

void TopBar::FadeIn(CanvasGroup& group) {
    group.SetBlocksRaycasts(true);
    Fade(group, 0, 1);
}

void TopBar::FadeOut(CanvasGroup& group) {
    group.SetBlocksRaycasts(false);
    Fade(group, 1, 0);
}

void TopBar::Fade(CanvasGroup& group, float from, float to) {
    // The first change comes with the next frame's update.
    UIAnimation& a = UIAnimation::Alpha(group, from, to, fadeDuration);
    a.style = UIAnimation::Style::EaseOut;
    a.Play();
}

}  // namespace lg
