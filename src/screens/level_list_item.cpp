/*
 * Dresses a recycled tile for one level and wobbles it on request. Setup clears the marks left by
 * the previous level, writes the label and icon, then hands over to one of SetCompleted, SetLocked
 * or SetPlayable. Shake runs ShakeCR as a routine, and shake_ holds its id so that a new wobble
 * can replace a running one.
 */
#include "src/screens/level_list_item.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/category_table.h"
#include "src/game/game_manager.h"
#include "src/support/texts.h"
#include "src/support/translated_text.h"

namespace lg {

void LevelListItem::HideAllIcons() {
    if (completedIcon) completedIcon->SetActive(false);
    if (lockedIcon) lockedIcon->SetActive(false);
    if (playIcon) playIcon->SetActive(false);
}

void LevelListItem::Setup(const int& levelIndex) {
    HideAllIcons();
    const GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const CategoryInfo* category = gm ? gm->ActiveCategoryInfo() : nullptr;
    // With no active category the tile keeps its old label and colour, but shows none of the three
    // marks.
    if (!category) return;
    // A category outside the table keeps the label its recycled tile showed last.
    if (CategoryTable::IndexOf(category->saveId) >= 0 && levelText)
        TranslatedText::Bind(*levelText, texts::kLevelTile, {std::to_string(levelIndex + 1)});
    if (categoryIcon) {
        // Calling an empty std::function throws, so the lookup is tried only when iconSprites is
        // set.
        SpriteRef sprite = iconSprites && !category->icon.empty() ? iconSprites(category->icon) : nullptr;
        categoryIcon->SetSprite(sprite);
        // Also brings back an icon that SetLocked hid when the tile stood for a locked level. This
        // has to come before the state is chosen, or a locked tile would get its icon back.
        categoryIcon->gameObject().SetActive(sprite != nullptr);
        categoryIcon->SetColor(category->categoryColor);
    }
    // Completed is tested first, so a finished level never shows as locked.
    if (gm->IsLevelCompleted(*category, levelIndex)) SetCompleted();
    else if (gm->IsLevelLocked(*category, levelIndex)) SetLocked();
    else SetPlayable();
}

void LevelListItem::SetCompleted() {
    if (completedIcon) completedIcon->SetActive(true);
    if (background) background->SetColor(completedColor);
}

void LevelListItem::SetLocked() {
    if (lockedIcon) lockedIcon->SetActive(true);
    if (background) background->SetColor(lockedColor);
    // The padlock takes the icon's place, so a locked tile reads as closed at a glance.
    if (categoryIcon) categoryIcon->gameObject().SetActive(false);
}

void LevelListItem::Shake() {
    if (!background || !isActiveAndEnabled()) return;
    // Two routines would both set the rotation of the same image, so the old one is stopped. The
    // new one starts at angle 0 and sets absolute values, so no tilt adds up.
    if (shake_) StopRoutine(shake_);
    shake_ = StartRoutine(ShakeCR());
}

Routine LevelListItem::ShakeCR() {
    Ref<Image> face = background;
    float t = 0;
    while (t < kShakeSeconds) {
        // The image can be destroyed between two frames, so it is tested again after each wait.
        if (!face) co_return;
        // Three swings that die away.
        const float swing = std::sin(t / kShakeSeconds * 6 * 3.14159265f) * 9 * (1 - t / kShakeSeconds);
        // A twelfth of the way through, the sine is at its first peak of 1 and the angle is 9 *
        // 11/12 = 8.25.
        face->rectTransform().SetLocalRotation(swing);
        t += Time::deltaTime();
        co_await NextFrame{};
    }
    // The last step seldom lands exactly on the end time, so the face is set straight here.
    if (face) face->rectTransform().SetLocalRotation(0);
    shake_ = 0;
}

void LevelListItem::SetPlayable() {
    if (playIcon) playIcon->SetActive(true);
    if (background) background->SetColor(playableColor);
}

}  // namespace lg
