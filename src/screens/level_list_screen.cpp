/*
 * Lists the levels of the active category and answers taps on them. Show either refreshes the
 * existing rows or calls Rebuild, depending on whether shownCategory_ still matches the active
 * category. Rebuild creates the list handler the first time and gives it new data later. A tap
 * comes back through the handler to OnLevelListItemClicked, which starts the level or explains why
 * it is locked.
 */
#include "src/screens/level_list_screen.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "src/audio/sound_manager.h"
#include "src/game/game_manager.h"
#include "src/screens/level_list_item.h"
#include "src/support/texts.h"

namespace lg {

void LevelListScreen::Show(bool back, bool immediate) {
    Screen::Show(back, immediate);
    GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const CategoryInfo* category = gm ? gm->ActiveCategoryInfo() : nullptr;
    // Back from a level of the same category: same place, new marks. A level list reached back
    // after the category changed (the next category opened from the level completed popup) is
    // built afresh.
    if (back && levelListHandler && category && category->saveId == shownCategory_) {
        levelListHandler->Refresh();
        return;
    }
    Rebuild();
}

void LevelListScreen::Rebuild() {
    GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const CategoryInfo* category = gm ? gm->ActiveCategoryInfo() : nullptr;
    std::vector<int> levels;
    // The list's data are plain zero-based indices: three level files give 0, 1, 2.
    if (category)
        for (int i = 0; i < static_cast<int>(category->levelFiles.size()); ++i) levels.push_back(i);
    // Set together with the data, as Show relies on it to tell whether the rows can be kept.
    shownCategory_ = category ? category->saveId : std::string();
    if (levelListHandler) {
        levelListHandler->UpdateDataObjects(std::move(levels));
        return;
    }
    if (!levelListItemTemplate || !levelListContainer || !levelListScrollRect) return;
    levelListHandler = std::make_unique<RecyclableListHandler<int>>(std::move(levels), levelListItemTemplate,
                                                                    *levelListContainer, *levelListScrollRect);
    // The callback holds a Ref rather than a bare this, so a click after the screen is destroyed
    // does nothing.
    Ref<LevelListScreen> self(this);
    levelListHandler->OnListItemClicked = [self](const int& levelIndex) {
        if (self) self->OnLevelListItemClicked(levelIndex);
    };
    levelListHandler->Setup();
}

void LevelListScreen::OnLevelListItemClicked(int levelIndex) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->ActiveCategoryInfo()) return;
    // A copy, so the category stays the same for the rest of the method even if starting a level
    // changes the manager's active one.
    const CategoryInfo category = *gm->ActiveCategoryInfo();
    if (gm->IsLevelLocked(category, levelIndex)) {
        if (SoundManager* sounds = SoundManager::Exists() ? SoundManager::Instance() : nullptr) sounds->Play(kLockedSoundId);
        // The dynamic_cast also gives null for a null row, so a level with no tile bound to it
        // simply does not shake.
        if (levelListHandler)
            if (auto* tile = dynamic_cast<LevelListItem*>(levelListHandler->BoundRow(levelIndex))) tile->Shake();
        if (lockedNotice) {
            if (lockedNoticeText) lockedNoticeText->SetText(LockedNoticeText(gm->NextLevelToPlay(category)));
            lockedNotice->SetActive(true);
            // The last sibling is drawn on top, which puts the note over the list.
            lockedNotice->SetAsLastSibling();
            Ref<GameObject> notice = lockedNotice;
            // Restarts the countdown. Without this, a second tap 1.0 s after the first would see
            // its note vanish after 0.8 s instead of 1.8 s.
            CancelInvoke("HideLockedNotice");
            Invoke("HideLockedNotice", kLockedNoticeSeconds, [notice] {
                if (notice) notice->SetActive(false);
            });
        }
        return;
    }
    // Hides a note still up from an earlier tap, so that it is not there when the player comes
    // back.
    if (lockedNotice) lockedNotice->SetActive(false);
    gm->StartLevel(category, levelIndex);
}

// The index is zero-based, so 2 names level 3. A negative index means there is no next level to
// name, and the general text is used.
std::string LevelListScreen::LockedNoticeText(int nextLevelIndex) {
    if (nextLevelIndex < 0) return TextTable::Get(texts::kLevelLocked);
    return TextTable::Format(texts::kFinishLevelFirst, {std::to_string(nextLevelIndex + 1)});
}

}  // namespace lg
