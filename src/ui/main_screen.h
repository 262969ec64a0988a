#pragma once
// STAND-IN: replaced by MainScreen, the "main" Screen with the category list.
// MainScreen: the home screen "main" with the category list. For now it only counts refreshes;
// the list arrives with the menus.
#include "engine/core/component.h"

namespace lg {

class MainScreen : public Component {
public:
    /// Builds the category list on first use, otherwise refreshes its visible rows.
    void UpdateUI();

    int updateRequests() const { return updateRequests_; }

private:
    int updateRequests_ = 0;
};

}  // namespace lg
