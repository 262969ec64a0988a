#pragma once
// LoadingTextAnimation: cycles a text through "LOADING.", "LOADING..", "LOADING...", "LOADING.."
// every 0.1 s while enabled, going on from where it stopped when enabled again; the word is
// shown in the game's language.
#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace lg {

class LoadingTextAnimation : public Component {
public:
    LoadingTextAnimation();

    /// The text shown; the element's own text when unset.
    Ref<Text> loadingText;
    std::deque<std::string> loadingTextStates;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Cycle();
    RoutineId routine_ = 0;
};

}  // namespace lg
