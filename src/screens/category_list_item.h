#pragma once
// CategoryListItem: one row of the home screen's category list: the category's icon and name on
// its colours, and either its level progress ("3 / 30" with a bar) or, while it is locked, its
// price in coins or keys. A second button on the row opens the category's menu.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/sprite.h"
#include "src/game/category_info.h"
#include "src/ui/recyclable_list_item.h"

namespace lg {

class Button;
class GameObject;
class Image;
class ProgressBar;
class Text;

class CategoryListItem : public RecyclableListItem<CategoryInfo> {
public:
    Ref<Text> nameText;
    Ref<Image> iconImage;
    Ref<Image> backgroundImage;
    /// Tinted with the category's icon colour (the disc behind the icon).
    Ref<Image> iconImageColor;
    Ref<ProgressBar> levelProgressBar;
    Ref<Text> levelProgressText;
    /// Holds the bar and its text; shown while unlocked.
    Ref<GameObject> progressBarContainer;
    /// Holds the lock display; shown while locked.
    Ref<GameObject> lockedContainer;
    Ref<GameObject> coinsUnlockContainer;
    Ref<GameObject> keysUnlockContainer;
    Ref<Text> coinsUnlockAmountText;
    Ref<Text> keysUnlockAmountText;
    /// The row's second button: the category's menu.
    Ref<Button> menuButton;
    /// Called with the row's category when its menu button is tapped.
    std::function<void(const CategoryInfo&)> OnMenuClicked;
    /// Turns a category's icon name into a picture.
    std::function<SpriteRef(const std::string&)> iconSprites;

    void Initialize(const CategoryInfo& category) override;
    void Setup(const CategoryInfo& category) override;
    void SetProgress(const CategoryInfo& category);
    void SetLocked(const CategoryInfo& category);

    const CategoryInfo& category() const { return category_; }

private:
    CategoryInfo category_;
};

}  // namespace lg
