#include "src/ui/screen.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace lg {

void Screen::Show(bool back, bool immediate) {
    shown_ = true;
    Transition(showTransition, back, immediate, true);
}

void Screen::Hide(bool back, bool immediate) {
    shown_ = false;
    Transition(hideTransition, back, immediate, false);
}

void Screen::SetVisibility(bool visible) {
    CanvasGroup& cg = CG();
    cg.SetAlpha(visible ? 1.0f : 0.0f);
    cg.SetInteractable(visible);
    // The object stays active: a screen filled while hidden (the board set up before the game
    // screen shows) must run its routines, such as the grid's letter wave.
    cg.SetBlocksRaycasts(visible);
}

namespace {

// Screen tours take their pictures once this is said, however slowly the frames come.
void LogInPlace(const std::string& id) { Log::Info("ScreenController", "Screen " + id + " is in place"); }

}  // namespace

void Screen::Transition(TransitionInfo& info, bool back, bool immediate, bool show) {
    if (!info.animate) {
        SetVisibility(show);
        if (show) LogInPlace(id);
    } else {
        SetVisibility(true);
        const float duration = immediate ? 0.0f : info.animationDuration;
        UIAnimation* anim = nullptr;
        if (info.animationType == TransitionInfo::Type::Fade) {
            anim = &UIAnimation::Alpha(CG(), show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration);
        } else if (info.animationType == TransitionInfo::Type::Swipe) {
            // The width at this moment: a window resized since the last swipe slides by the new width.
            const float w = RectT().rect().width;
            float from = 0, to = 0;
            if (show) from = back ? -w : w;
            else to = back ? w : -w;
            anim = &UIAnimation::PositionX(RectT(), from, to, duration);
        }
        if (anim) {
            anim->style = info.animationStyle;
            anim->animationCurve = info.animationCurve;
            anim->startOnFirstFrame = true;
            if (show) {
                Ref<Screen> self(this);
                anim->OnAnimationFinished = [self](GameObject&) {
                    if (self && self->shown_) LogInPlace(self->id);
                };
            } else {
                Ref<Screen> self(this);
                anim->OnAnimationFinished = [self](GameObject&) {
                    // Shown again meanwhile: the show's own animation decides.
                    if (self && !self->shown_) self->SetVisibility(false);
                };
            }
            anim->Play();
        } else if (show) {
            LogInPlace(id);
        }
        if (immediate && !show) SetVisibility(false);
    }
    info.onTransition.Invoke();
}

}  // namespace lg
