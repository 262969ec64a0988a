/*
 * Finds popups by id in popupInfos and tracks the open ones in activePopups_, the last on top.
 * Show adds a popup only if it accepted the call; Popup::Hide leads back to OnPopupHiding, which
 * takes it off, so CloseActivePopup erases no live entry itself.
 */
#include "src/ui/popup_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace lg {

void PopupManager::Awake() {
    if (!IsTheInstance()) return;
    awake_ = true;
    activePopups_.clear();
    for (PopupInfo& info : popupInfos)
        if (info.popup) info.popup->Initialize();
}

void PopupManager::Register(const std::string& id, Popup& popup) {
    popupInfos.push_back(PopupInfo{id, Ref<Popup>(&popup)});
    if (awake_) popup.Initialize();
}

Popup* PopupManager::GetPopupById(const std::string& id) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return info.popup.get();
    return nullptr;
}

void PopupManager::Show(const std::string& id, PopupData inData, PopupClosed popupClosed) {
    Popup* popup = GetPopupById(id);
    if (!popup) {
        Log::Error("PopupController", "Popup with id " + id + " does not exist");
        return;
    }
    Log::Info("PopupController", "Showing popup " + id);
    popup->popupId = id;  // the list may also have been filled directly
    if (popup->Show(std::move(inData), std::move(popupClosed))) activePopups_.push_back(Ref<Popup>(popup));
}

bool PopupManager::CloseActivePopup() {
    // Popups destroyed with their scene drop off first.
    while (!activePopups_.empty() && !activePopups_.back()) activePopups_.pop_back();
    if (activePopups_.empty()) return false;
    Popup& top = *activePopups_.back();
    if (top.CanAndroidBackClosePopup()) top.Hide(true);
    return true;
}

void PopupManager::OnPopupHiding(Popup& popup) {
    // Searches instead of popping: a closing popup's callback runs before this call and may have
    // opened another popup above it.
    for (auto it = activePopups_.rbegin(); it != activePopups_.rend(); ++it)
        if (it->get() == &popup) {
            // base() points one past the reverse iterator's element: for the last of three,
            // it.base() is end() and std::next(it).base() is index 2.
            activePopups_.erase(std::next(it).base());
            return;
        }
}

Popup* PopupManager::TopPopup() const {
    // Destroyed popups can remain in the list, so empty references are skipped.
    for (auto it = activePopups_.rbegin(); it != activePopups_.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

bool PopupManager::IsOpen(const std::string& id) const {
    Popup* popup = GetPopupById(id);
    if (!popup) return false;
    // Compares objects, not popupId, which holds only the latest id used.
    for (const Ref<Popup>& p : activePopups_)
        if (p.get() == popup) return true;
    return false;
}

}  // namespace lg
