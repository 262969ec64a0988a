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

class LevelListScreen : public Screen {
public:
    /// Makes one tile (an object with a LevelListItem).
    Prefab levelListItemTemplate;
    Ref<RectTransform> levelListContainer;
    Ref<ScrollRect> levelListScrollRect;
    /// Made on the first forward show.
    std::unique_ptr<RecyclableListHandler<int>> levelListHandler;

    void Show(bool back, bool immediate) override;
    /// A tile tap: a level that is not locked starts.
    void OnLevelListItemClicked(int levelIndex);

private:
    void Rebuild();
    /// The category whose levels the list holds.
    std::string shownCategory_;
};

}  // namespace lg
