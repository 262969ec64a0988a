/*
 * Runs a coroutine between OnEnable and OnDisable that rotates the deque of states and shows each
 * one translated. The rotation lives in the deque rather than the coroutine, so a restart
 * continues the sequence.
 */
#include "src/ui/loading_text_animation.h"

#include "src/support/texts.h"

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
        // The component may have been destroyed during the wait, so self is tested before any
        // member is touched.
        if (!self || self->loadingTextStates.empty()) co_return;
        std::string shown = self->loadingTextStates.front();
        self->loadingTextStates.pop_front();
        // The untranslated state goes back, so the prefix test still matches next time round. Only
        // the word is swapped: "LOADING.." keeps its two dots.
        self->loadingTextStates.push_back(shown);
        // The states are written with the English word; the player reads it in the game's language.
        constexpr std::string_view kWord = "LOADING";
        if (std::string_view(shown).substr(0, kWord.size()) == kWord)
            shown = TextTable::Get(texts::kLoading) + shown.substr(kWord.size());
        if (self->loadingText) self->loadingText->SetText(shown);
    }
}

}  // namespace lg
