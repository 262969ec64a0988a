#pragma once
// LevelListScreen: the screen "levels": one tile per level of the active category. Choosing a
// category shows its list from the top; coming back from a level keeps the scroll place and
// shows the new completion state.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/ui/screen.h"

namespace lg {

class RectTransform;
class ScrollRect;
class Text;

class LevelListScreen : public Screen {
public:
    /// Makes one tile (an object with a LevelListItem).
    Prefab levelListItemTemplate;
    Ref<RectTransform> levelListContainer;
    Ref<ScrollRect> levelListScrollRect;
    /// Made on the first forward show.
    std::unique_ptr<RecyclableListHandler<int>> levelListHandler;
    /// A short note over the list after a tap on a locked level ("Finish level 3 first").
    Ref<GameObject> lockedNotice;
    Ref<Text> lockedNoticeText;
    static constexpr float kLockedNoticeSeconds = 1.8f;
    static constexpr const char* kLockedSoundId = "locked";

    /// What the note says for a tap on a locked level.
    static std::string LockedNoticeText(int nextLevelIndex);

    void Show(bool back, bool immediate) override;
    /// A tile tap: a level that is not locked starts; a locked one shakes, sounds and says why.
    void OnLevelListItemClicked(int levelIndex);

private:
    void Rebuild();
    /// The category whose levels the list holds.
    std::string shownCategory_;
};

}  // namespace lg
