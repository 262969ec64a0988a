#pragma once
// LevelListItem: one tile of the level list: "LEVEL n", the category's icon, and exactly one of
// the completed, locked and play marks.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"
#include "src/ui/recyclable_list_item.h"

namespace lg {

class GameObject;
class Image;
class Text;

class LevelListItem : public RecyclableListItem<int> {
public:
    Ref<Text> levelText;
    Ref<Image> categoryIcon;
    Ref<GameObject> completedIcon;
    Ref<GameObject> lockedIcon;
    Ref<GameObject> playIcon;
    /// The tile's face, tinted by its state.
    Ref<Image> background;
    Color playableColor = Color::White();
    Color completedColor = Color::White();
    Color lockedColor = Color::White();
    /// Turns a category's icon name into a picture.
    std::function<SpriteRef(const std::string&)> iconSprites;

    void Setup(const int& levelIndex) override;
    void HideAllIcons();
    void SetCompleted();
    void SetLocked();
    void SetPlayable();
    /// A short side-to-side wobble of the tile's face: "not yet".
    void Shake();
    static constexpr float kShakeSeconds = 0.35f;

private:
    Routine ShakeCR();
    RoutineId shake_ = 0;
};

}  // namespace lg
