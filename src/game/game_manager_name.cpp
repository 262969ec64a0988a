// GameManager's name row on the home screen: the loading label until the name is known, then the
// player's nickname with its change-name button (and the social login while a social network is
// set up), or the social name and picture once the profile has arrived.
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/social.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "protocol/name_rule.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/online/data_mgr.h"
#include "src/social/fb_graph.h"
#include "src/social/fb_login.h"
#include "src/social/game_state_manager.h"

namespace lg {

namespace {

// The profile's answers come back to this manager while it still exists.
FBGraph::Listener ProfileListener(GameManager& manager) {
    Ref<GameManager> self(&manager);
    return {[self] { if (self) self->RedrawUI(); }, [self] { if (self) self->OnSocialProfileUnavailable(); }};
}

/// The name as the shared rule mends it, uncut: what the player will see, keep and send.
std::u32string EnteredPoints(std::string_view text) {
    std::u32string points;
    utf8::Decode(protocol::MendName(text, std::string_view::npos), &points);
    return points;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void ShowComponent(const Ref<T>& ref, bool shown) {
    if (ref) ref->gameObject().SetActive(shown);
}

}  // namespace

const char* GameManager::NicknameProblem(std::string_view text) {
    const std::u32string points = EnteredPoints(text);
    if (points.empty()) return kNicknameEmptyText;
    int units = 0;
    for (char32_t c : points) units += c >= 0x10000 ? 2 : 1;
    return units > kMaxNicknameLength ? kNicknameTooLongText : nullptr;
}

void GameManager::ShowPlayerName() {
    if (CommonMgr* common = CommonMgr::Instance(); common && m_TextName) m_TextName->SetText(common->USER_NAME);
}

void GameManager::ShowNameControls() {
    CommonMgr* common = CommonMgr::Instance();
    Show(LoadingText.get(), false);
    ShowComponent(m_ChangeNameButton, true);
    if (m_ChangeNameButton) m_ChangeNameButton->SetInteractable(true);
    // With no social network set up there is nothing to log in to.
    const bool offerLogin = Social::IsBound() && !Social::IsLoggedIn();
    ShowComponent(fb_LoginButton, offerLogin);
    if (fb_LoginButton) fb_LoginButton->SetInteractable(offerLogin);
    if (m_TextName) {
        if (common) m_TextName->SetText(common->USER_NAME);
        m_TextName->gameObject().SetActive(true);
    }
}

void GameManager::ReleaseNameRow() {
    nameRowReleased_ = true;
    // The server's record brings the name it held, which may have come after the social profile
    // (and the registration may have reached the server after the profile's report): the social
    // name stands, and is reported once more.
    CommonMgr* common = CommonMgr::Instance();
    if (showsSocialProfile_ && common && common->USER_NAME != CommonMgr::NameForServer(GameStateManager::Username)) {
        RedrawUI();
        return;
    }
    ShowNameControlsUnlessProfileComing();
}

void GameManager::ShowNameControlsUnlessProfileComing() {
    if (!nameRowReleased_ || showsSocialProfile_) return;
    if (Social::IsLoggedIn() && !socialProfileUnavailable_) return;
    ShowNameControls();
}

void GameManager::OnSocialProfileUnavailable() {
    socialProfileUnavailable_ = true;
    ShowNameControlsUnlessProfileComing();
}

void GameManager::ClickedChangeName() {
    if (!m_InputFieldName) return;
    CommonMgr* common = CommonMgr::Instance();
    m_InputFieldName->gameObject().SetActive(true);
    m_InputFieldName->SetTextWithoutNotify(common ? common->USER_NAME : std::string());
    // The entry takes the name's place while it is open.
    ShowComponent(m_TextName, false);
    m_InputFieldName->ActivateInputField();
    // Typing replaces the name rather than adding to it.
    m_InputFieldName->SelectAll();
}

void GameManager::OnMouseEnter() {
    if (!m_InputFieldName) return;
    CommonMgr* common = CommonMgr::Instance();
    const std::string typed = m_InputFieldName->text();
    if (const char* problem = NicknameProblem(typed)) {
        // The entry stays open with what was typed, so that the player can mend it.
        StartRoutine(CommonMgr::ShowVeskPopup(problem, "NOTICE"));
        return;
    }
    m_InputFieldName->gameObject().SetActive(false);
    ShowComponent(m_TextName, true);
    // Shown, kept and sent as the rule mends it, so the player's own rank row is found.
    const std::string name = utf8::Encode(EnteredPoints(typed));
    if (!common || name == common->USER_NAME) return;  // closed without a change
    if (m_TextName) m_TextName->SetText(name);
    common->USER_NAME = name;
    Log::Info("[GameManager] Nickname set");
    if (DataMgr::instance) StartRoutine(DataMgr::instance->Save_QZ_Name());
}

void GameManager::RedrawUI() {
    if (!GameStateManager::UserTexture || GameStateManager::Username.empty()) return;
    CommonMgr* common = CommonMgr::Instance();
    // Shown as the server will have it: the social name goes through the server's name rule.
    const std::string name = CommonMgr::NameForServer(GameStateManager::Username);
    showsSocialProfile_ = true;
    Show(LoadingText.get(), false);
    if (m_TextName) {
        m_TextName->SetText(name);
        m_TextName->gameObject().SetActive(true);
    }
    if (common) common->USER_NAME = name;
    if (fb_ProfilePic) {
        fb_ProfilePic->SetTexture(GameStateManager::UserTexture);
        fb_ProfilePic->gameObject().SetActive(true);
    }
    for (const Ref<Button>& button : {fb_LoginButton, m_ChangeNameButton}) {
        if (!button) continue;
        button->SetInteractable(false);
        button->gameObject().SetActive(false);
    }
    ShowComponent(m_InputFieldName, false);
    Log::Info("[GameManager] Showing the social profile");
    if (DataMgr::instance) StartRoutine(DataMgr::instance->Save_QZ_Name());
}

void GameManager::InitSocialLogin() {
    SocialProvider* provider = Social::provider();
    if (!provider || provider->IsInitialized()) return;
    Ref<GameManager> self(this);
    provider->Init([self] {
        if (self) self->InitCallback();
    });
}

void GameManager::InitCallback() {
    if (!Social::IsLoggedIn()) return;
    Log::Info("Already logged in");
    socialProfileUnavailable_ = false;
    FBGraph::GetPlayerInfo(ProfileListener(*this));
}

void GameManager::OnLoginClick() {
    Ref<GameManager> self(this);
    FBLogin::PromptForLogin([self] {
        if (self) self->OnLoginComplete();
    });
}

void GameManager::OnLoginComplete() {
    if (!Social::IsLoggedIn()) return;
    socialProfileUnavailable_ = false;
    FBGraph::GetPlayerInfo(ProfileListener(*this));
}

}  // namespace lg
