#pragma once
// Screen: one full-screen page of the interface, known by its id. The screen manager shows and
// hides it; it arrives and leaves by its show and hide transitions (at once, a fade or a swipe).
// A hidden screen is transparent and takes no touches; its object stays active, so what it shows
// can be set up before it arrives.
#include <string>

#include "src/ui/safe_area_adjuster.h"
#include "src/ui/transition_info.h"

namespace lg {

class Screen : public SafeAreaAdjuster {
public:
    std::string id;
    TransitionInfo showTransition;
    TransitionInfo hideTransition;

    /// Once, at start-up, before the first hide.
    virtual void Initialize() {}
    virtual void Show(bool back, bool immediate);
    virtual void Hide(bool back, bool immediate);
    /// Redraws what the screen shows of the player's progress; the game asks after a change.
    virtual void UpdateUI() {}

    /// True from a show until a hide (also while a hide animation still plays, false).
    bool isShown() const { return shown_; }

private:
    void Transition(TransitionInfo& info, bool back, bool immediate, bool show);
    void SetVisibility(bool visible);

    bool shown_ = false;
};

}  // namespace lg
