#pragma once
// UnlockCategoryPopup, "unlock_category": a locked category's price, opened by tapping its row.
// Unlock closes it not cancelled (the main screen then buys the category); with too few coins or
// keys the button is dimmed and says how many more are needed.
#include <string>

#include "engine/core/object.h"
#include "src/game/category_info.h"
#include "src/ui/popup.h"

namespace lg {

class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;

struct UnlockCategoryPopupData {
    static constexpr const char* kId = "unlock_category";

    struct In {
        std::string categoryName;
        Color categoryColor = Color::White();
        CategoryInfo::LockType lockType = CategoryInfo::LockType::Coins;
        int price = 0;
        /// Coins or keys the player has, of the kind the price is in.
        int owned = 0;
    };
    using Out = PopupAction;
};

class UnlockCategoryPopup : public PopupOf<UnlockCategoryPopupData> {
public:
    static constexpr const char* kUnlockAction = "unlock";

    Ref<Text> titleText;
    Ref<Image> headerImage;
    Ref<Text> priceText;
    Ref<GameObject> coinIcon;
    Ref<GameObject> keyIcon;
    /// "Finish a category to earn keys" and the like.
    Ref<Text> captionText;
    Ref<Button> unlockButton;
    Ref<Text> unlockText;
    Ref<CanvasGroup> unlockGroup;
    Ref<Button> closeButton;

    void ClickedUnlock();
    bool canAfford() const { return canAfford_; }

    void Start() override;

protected:
    void OnShowingIn(const In& in) override;

private:
    bool canAfford_ = false;
};

}  // namespace lg
