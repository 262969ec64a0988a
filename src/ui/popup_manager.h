#pragma once
// PopupManager: the registry of popups by id. Show opens one (handing it its input and the closed
// callback of its owner); the manager keeps the popups that are open, in the order they opened, so
// that the back key closes the topmost one.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "src/support/singleton_component.h"
#include "src/ui/popup.h"
#include "src/ui/popup_data.h"

namespace lg {

struct PopupInfo {
    std::string popupId;
    Ref<Popup> popup;
};

class PopupManager : public SingletonComponent<PopupManager> {
public:
    /// The registry; every popup in it is put in its hidden state when the manager wakes.
    std::vector<PopupInfo> popupInfos;

    /// Opens a popup that takes no input and reports to nobody (a plain notice).
    void Show(const std::string& id) { Show(id, PopupData{}, PopupClosed{}); }
    /// Opens a popup that takes no input; closed is called once when it closes.
    void Show(const std::string& id, PopupClosed closed) { Show(id, PopupData{}, std::move(closed)); }
    /// Opens popup P with its input; closed is called once with its output when it closes.
    template <PopupPayload P>
    void Show(typename P::In inData, PopupClosedOf<P> closed = {}) {
        PopupClosed untyped;
        if (closed)
            untyped = [closed = std::move(closed)](bool cancelled, const PopupData& outData) {
                closed(cancelled, outData.As<typename P::Out>());
            };
        Show(P::kId, PopupData(std::move(inData)), std::move(untyped));
    }
    /// Opens the popup under id. A popup that is not hidden keeps its showing: the new input is
    /// ignored and the new callback never called.
    void Show(const std::string& id, PopupData inData, PopupClosed popupClosed);

    /// The back key: closes the top popup if it allows it. True whenever a popup is open, so the
    /// key never also moves between screens.
    bool CloseActivePopup();
    /// Takes the popup off the open list (the topmost occurrence).
    void OnPopupHiding(Popup& popup);
    /// The first registered popup under id, or nullptr.
    Popup* GetPopupById(const std::string& id) const;
    /// Adds a popup to the registry (before the manager wakes, or after: it is hidden at once then).
    void Register(const std::string& id, Popup& popup);

    /// Open popups, the top one last.
    const std::vector<Ref<Popup>>& activePopups() const { return activePopups_; }
    /// The top open popup, or nullptr.
    Popup* TopPopup() const;
    bool IsOpen(const std::string& id) const;

    void Awake() override;

private:
    std::vector<Ref<Popup>> activePopups_;
    bool awake_ = false;
};

}  // namespace lg
