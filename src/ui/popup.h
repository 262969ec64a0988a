#pragma once
// Popup: a dialog panel over the current screen, registered with the popup manager under an id and
// kept hidden until shown. It fades (or zooms) in, fills itself from its input, and when dismissed
// calls its owner back once (cancelled or not, with its output), then fades out.
//
// States: Hidden -> Show -> Showing -> (entry ends) -> Shown -> Hide -> Hidding -> (fade ends) ->
// Hidden. Hide is also taken while Showing (the entry is cut off); Show only while Hidden.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/animation_curve.h"
#include "src/ui/popup_data.h"
#include "src/ui/ui_base.h"

namespace lg {

class RectTransform;

class Popup : public UIBase {
public:
    enum class AnimType { Fade = 0, Zoom = 1 };
    enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };

    /// Whether the back key may close this popup.
    bool canAndroidBackClosePopup = true;
    /// Seconds of the show and hide animations.
    float animDuration = 0.25f;
    /// Seconds between Show and the start of the entry (the popup is open, but still transparent,
    /// meanwhile): what lies under it has a moment of its own first.
    float entryDelay = 0;
    AnimType animType = AnimType::Fade;
    /// Easing of the zoom's scale.
    AnimationCurve animCurve;
    /// The inner panel that scales during a zoom; the popup as a whole only fades.
    Ref<RectTransform> animContainer;
    /// The id the popup manager last showed it by.
    std::string popupId;

    bool CanAndroidBackClosePopup() const { return canAndroidBackClosePopup; }
    State state() const { return state_; }

    /// Puts the popup in its hidden resting state (inactive, transparent).
    virtual void Initialize();
    /// Opens the popup; false (and nothing changes) when it is not hidden.
    bool Show(PopupData inData = {}, PopupClosed callback = {});
    void Hide(bool cancelled) { Hide(cancelled, PopupData{}); }
    void Hide(bool cancelled, PopupData outData);
    /// Closes the popup not cancelled with the action name as its output (buttons call this).
    void HideWithAction(const std::string& action) { Hide(false, PopupData(PopupAction{action})); }

    /// The input of the latest showing as popup P's, or nullptr.
    template <PopupPayload P>
    const typename P::In* InputAs() const { return inData_.As<typename P::In>(); }

protected:
    /// The concrete popup reads its input here (after the entry animation has started).
    virtual void OnShowing(const PopupData& inData) { (void)inData; }
    /// The base takes the popup off the manager's open list; overrides call it.
    virtual void OnHiding();

private:
    void SetState(State s) { state_ = s; }

    State state_ = State::Hidden;
    PopupClosed callback_;
    PopupData inData_;
};

/// A popup with a payload: it reads its typed input and closes with its typed output.
template <class P>
class PopupOf : public Popup {
public:
    using Payload = P;
    using In = typename P::In;
    using Out = typename P::Out;

    /// Closes the popup with this output.
    void HideWith(bool cancelled, Out outData) { Hide(cancelled, PopupData(std::move(outData))); }

protected:
    /// Shown with no input (or a wrong one): the default input.
    virtual void OnShowingIn(const In& in) = 0;
    void OnShowing(const PopupData& inData) final {
        if (const In* in = inData.As<In>()) OnShowingIn(*in);
        else OnShowingIn(In{});
    }
};

}  // namespace lg
