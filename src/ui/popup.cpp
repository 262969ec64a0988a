/*
 * Runs a popup through its states, with animations timing the two moving ones. Show stores the
 * input and callback, activates the object and starts the entry, whose last animation turns
 * Showing into Shown. Hide reports to the owner, starts the fade-out and tells the manager; the
 * fade's end deactivates the object. Both end handlers check the state again, so one that arrives
 * after the state has moved on does nothing.
 */
#include "src/ui/popup.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/popup_manager.h"
#include "src/ui/ui_animation.h"

namespace lg {

void Popup::Initialize() {
    gameObject().SetActive(false);
    CG().SetAlpha(0);
    state_ = State::Hidden;
}

bool Popup::Show(PopupData inData, PopupClosed callback) {
    if (state_ != State::Hidden) return false;
    callback_ = std::move(callback);
    inData_ = std::move(inData);
    state_ = State::Showing;
    gameObject().SetActive(true);
    CanvasGroup& cg = CG();
    cg.SetInteractable(true);
    cg.SetBlocksRaycasts(true);
    Ref<Popup> self(this);
    auto shown = [self](GameObject&) {
        if (!self || self->state_ != State::Showing) return;
        self->state_ = State::Shown;
        // Screen tours take their pictures once this is said, however slowly the frames come.
        Log::Info("PopupController", "Popup " + self->popupId + " is open");
    };
    // Input is already blocked by the popup while it waits out the delay unseen.
    if (entryDelay > 0) cg.SetAlpha(0);
    if (animType == AnimType::Fade) {
        UIAnimation& a = UIAnimation::Alpha(cg, 0, 1, animDuration);
        a.style = UIAnimation::Style::Linear;
        a.startOnFirstFrame = true;
        a.startDelay = entryDelay;
        a.OnAnimationFinished = shown;
        a.Play();
    } else if (animType == AnimType::Zoom) {
        UIAnimation& a = UIAnimation::Alpha(cg, 0, 1, animDuration);
        a.style = UIAnimation::Style::EaseOut;
        a.startOnFirstFrame = true;
        a.startDelay = entryDelay;
        a.OnAnimationFinished = nullptr;
        a.Play();
        RectTransform& panel = animContainer ? *animContainer : RectT();
        UIAnimation& x = UIAnimation::ScaleX(panel, 0, 1, animDuration);
        x.style = UIAnimation::Style::Custom;
        x.animationCurve = animCurve;
        x.startOnFirstFrame = true;
        x.startDelay = entryDelay;
        x.OnAnimationFinished = nullptr;
        x.Play();
        UIAnimation& y = UIAnimation::ScaleY(panel, 0, 1, animDuration);
        y.style = UIAnimation::Style::Custom;
        y.animationCurve = animCurve;
        y.startOnFirstFrame = true;
        y.startDelay = entryDelay;
        // The three zoom animations share one length and delay; only this one reports the end, so
        // Shown is set and logged once.
        y.OnAnimationFinished = shown;
        y.Play();
    }
    OnShowing(inData_);
    return true;
}

void Popup::Hide(bool cancelled, PopupData outData) {
    if (state_ == State::Hidden || state_ == State::Hidding) return;
    if (state_ == State::Showing) {
        // The entry is cut off where it stands.
        UIAnimation::DestroyAllAnimations(gameObject());
        // The zoom scales the container when one is set, so its animations are stopped on that
        // object too.
        if (animContainer) UIAnimation::DestroyAllAnimations(animContainer->gameObject());
    }
    // Set before the callback runs, so a Hide made from inside it returns at the guard above and
    // the owner is not called twice.
    state_ = State::Hidding;
    // A closing popup takes no more taps; the screen under it is live again at once.
    CanvasGroup& cg = CG();
    cg.SetInteractable(false);
    cg.SetBlocksRaycasts(false);
    // Taken out first: the callback may show this popup again once it has faded.
    PopupClosed callback = std::move(callback_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    callback_ = nullptr;
    Ref<Popup> self(this);
    if (callback) callback(cancelled, outData);
    // The callback may have destroyed this popup; past that point no member may be touched.
    if (!self) return;

    UIAnimation& a = UIAnimation::Alpha(cg, 1, 0, animDuration);
    a.style = UIAnimation::Style::EaseOut;
    a.startOnFirstFrame = true;
    a.OnAnimationFinished = [self](GameObject&) {
        if (!self || self->state_ != State::Hidding) return;
        self->state_ = State::Hidden;
        self->gameObject().SetActive(false);
    };
    a.Play();
    OnHiding();
}

void Popup::OnHiding() {
    // A popup can be shown without a manager, so there may be none to tell.
    if (PopupManager::Exists()) PopupManager::Instance()->OnPopupHiding(*this);
}

}  // namespace lg
