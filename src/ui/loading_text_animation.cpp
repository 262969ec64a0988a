/*
 * Treats the strings as a ring: each step shows the front one and moves it to the back, so the
 * queue's own order remembers the position while the component is disabled.
 */
#include "src/ui/loading_text_animation.h"

namespace lg {

LoadingTextAnimation::LoadingTextAnimation()
    : loadingTextStates{"LOADING.", "LOADING..", "LOADING...", "LOADING.."} {}

void LoadingTextAnimation::Awake() {
    if (!loadingText) loadingText = Ref<Text>(GetComponent<Text>());
}

void LoadingTextAnimation::OnEnable() {
    if (!loadingText) loadingText = Ref<Text>(GetComponent<Text>());
    routine_ = StartRoutine(Cycle());
}

void LoadingTextAnimation::OnDisable() {
    if (routine_ != 0) StopRoutine(routine_);
    routine_ = 0;
}

Routine LoadingTextAnimation::Cycle() {
    Ref<LoadingTextAnimation> self(this);
    while (self) {
        co_await WaitSeconds(0.1f);
        // Checked after the wait, since the component may have been destroyed or the queue emptied
        // meanwhile.
        if (!self || self->loadingTextStates.empty()) co_return;
        std::string shown = self->loadingTextStates.front();
        self->loadingTextStates.pop_front();
        if (self->loadingText) self->loadingText->SetText(shown);
        self->loadingTextStates.push_back(std::move(shown));
    }
}

}  // namespace lg
