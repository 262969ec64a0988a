#pragma once
// MainScreen: the home screen "main". A continue button (the next level of the category last
// played) over the list of every category: tapping an open row goes to its levels, tapping a
// locked one offers to unlock it, and a row's menu button offers progress and casual play.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "src/game/category_info.h"
#include "src/screens/category_menu_popup.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/ui/screen.h"
#include "src/screens/unlock_category_popup.h"

namespace lg {

class Button;
class RectTransform;
class ScrollRect;
class Text;

class MainScreen : public Screen {
public:
    /// Makes one category row (an object with a CategoryListItem).
    Prefab categoryListItemTemplate;
    Ref<RectTransform> categoryListContainer;
    Ref<ScrollRect> categoryListScrollRect;
    /// Made by the first UpdateUI and kept.
    std::unique_ptr<RecyclableListHandler<CategoryInfo>> categoryListHandler;
    Ref<Button> continueButton;
    /// "Animals · Level 4".
    Ref<Text> continueText;

    void Show(bool back, bool immediate) override;
    /// Builds the category list on first use, otherwise refreshes its visible rows; and the
    /// continue button.
    void UpdateUI() override;
    /// A row tap: an open category goes to its levels, a locked one offers to unlock it.
    void OnCategoryListItemClicked(const CategoryInfo& category);
    /// A row's menu button: the category's menu (or the unlock offer while it is locked).
    void OnCategoryMenuClicked(const CategoryInfo& category);
    void OnCategoryMenuClosed(const CategoryInfo& category, bool cancelled, const CategoryMenuPopupData::Out* outData);
    void OnUnlockCategoryPopupClosed(const CategoryInfo& category, bool cancelled, const PopupAction* outData);
    /// Starts the next level of the category last played (the first category before any).
    void ClickedContinue();
    /// The category the continue button plays.
    const CategoryInfo* ContinueCategory() const;

    int updateCount() const { return updateCount_; }

    void Initialize() override;

private:
    void ShowUnlockOffer(const CategoryInfo& category);
    void UpdateContinue();

    int updateCount_ = 0;
};

}  // namespace lg
