#include "src/online/vesk_popup_mgr.h"

#include <string>

#include "src/common/common_mgr.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace lg {

void LoadingMark::Rotate(Image* mark) {
    if (!mark) return;
    RectTransform& r = mark->gameObject().rect();
    // One subtraction is enough because a step is far below a turn: 355 + 10 = 365 comes back as
    // 5.
    float angle = r.localRotation() + kStepDegrees;
    // Kept within a turn so that a long wait never loses precision.
    if (angle >= 360.0f) angle -= 360.0f;
    r.SetLocalRotation(angle);
}

void VeskPopupMgr::SetShown(const Ref<Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void VeskPopupMgr::ShowPopup(const std::string& contents, const std::string& title) {
    if (m_ContentsText) m_ContentsText->SetText(contents);
    const bool error = title == kErrorTitle;
    SetShown(m_btnCenterOk, !error);
    SetShown(m_btnCenterError, error);
    SetShown(m_btnOk, false);
    SetShown(m_btnCancel, false);
}

void VeskPopupMgr::ClickButton(const GameObject& pressed) {
    const std::string& name = pressed.name();
    if (name == kCenterOkName || name == kCancelName) {
        ClosePopup();
    } else if (name == kCenterErrorName) {
        Application::Quit();
    } else if (name == kOkName) {
        // Sends the game to the background where the platform has a task to move; elsewhere the
        // button does nothing.
        if (Application::platform() == RuntimePlatform::Android) {
            ClosePopup();
            // Only static calls follow ClosePopup, so this manager is not used once its scene has
            // been told to unload.
            Application::MoveToBackground();
        }
    }
}

void VeskPopupMgr::ClosePopup() {
    Scene* scene = gameObject().scene();
    Engine* engine = Engine::CurrentOrNull();
    if (!scene || !engine) return;
    engine->scenes().UnloadScene(scene);
}

void VeskPopupMgr::CloseLoadingPanel() {
    CancelInvoke("RotateLoadingMark");
    if (m_LoadingPanel) m_LoadingPanel->SetActive(false);
}

void VeskPopupMgr::RotateLoadingMark() { LoadingMark::Rotate(m_ImageLoadingMark.get()); }

void VeskPopupMgr::BindButtons() {
    for (const Ref<Button>* b : {&m_btnCenterOk, &m_btnCenterError, &m_btnOk, &m_btnCancel}) {
        if (!*b) continue;
        Ref<GameObject> pressed(&(*b)->gameObject());
        (*b)->onClick().AddListener(*this, [this, pressed] {
            if (pressed) ClickButton(*pressed);
        });
    }
}

// The common manager names this routine; it lives with the popup it opens, since the common
// settings sit below the online folder.
Routine CommonMgr::ShowVeskPopup(std::string contents, std::string title) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) co_return;
    co_await engine->scenes().LoadAdditiveAsync(VeskPopupMgr::kSceneName);
    // Finds active objects only: a copy already showing a message has its manager object
    // switched off, so each message takes the copy its own load made.
    GameObject* managerObject = GameObject::Find(VeskPopupMgr::kManagerObjectName);
    if (!managerObject) {
        Log::Warning(std::string("[CommonMgr] No message popup to show: ") + contents);
        co_return;
    }
    managerObject->SetActive(false);
    if (VeskPopupMgr* popup = managerObject->GetComponent<VeskPopupMgr>()) popup->ShowPopup(contents, title);
}

}  // namespace lg
