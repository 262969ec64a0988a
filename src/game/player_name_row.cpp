// The name row on the home screen: the loading label until the name is known, then the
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
#include "src/game/player_name_row.h"
#include "src/online/data_mgr.h"
#include "src/social/fb_graph.h"
#include "src/social/fb_login.h"
#include "src/social/game_state_manager.h"
#include "src/support/texts.h"

namespace lg {

namespace {

// The profile's answers come back to this manager while it still exists.
FBGraph::Listener ProfileListener(GameManager& manager) {
    Ref<GameManager> self(&manager);
    return {[self] { if (self) self->RedrawUI(); }, [self] { if (self) self->PlayerName().OnSocialProfileUnavailable(); }};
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

const char* PlayerNameRow::NicknameProblem(std::string_view text) {
    const std::u32string points = EnteredPoints(text);
    if (points.empty()) return kNicknameEmptyText;
    int units = 0;
    for (char32_t c : points) units += c >= 0x10000 ? 2 : 1;
    return units > kMaxNicknameLength ? kNicknameTooLongText : nullptr;
}

void PlayerNameRow::ShowPlayerName() {
    if (CommonMgr* common = CommonMgr::Instance(); common && owner_.m_TextName) owner_.m_TextName->SetText(common->USER_NAME);
}

void PlayerNameRow::ShowNameControls() {
    CommonMgr* common = CommonMgr::Instance();
    Show(owner_.LoadingText.get(), false);
    ShowComponent(owner_.m_ChangeNameButton, true);
    if (owner_.m_ChangeNameButton) owner_.m_ChangeNameButton->SetInteractable(true);
    // With no social network set up there is nothing to log in to.
    const bool offerLogin = Social::IsBound() && !Social::IsLoggedIn();
    ShowComponent(owner_.fb_LoginButton, offerLogin);
    if (owner_.fb_LoginButton) owner_.fb_LoginButton->SetInteractable(offerLogin);
    if (owner_.m_TextName) {
        if (common) owner_.m_TextName->SetText(common->USER_NAME);
        owner_.m_TextName->gameObject().SetActive(true);
    }
}

void PlayerNameRow::Release() {
    released_ = true;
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

void PlayerNameRow::ShowNameControlsUnlessProfileComing() {
    if (!released_ || showsSocialProfile_) return;
    if (Social::IsLoggedIn() && !socialProfileUnavailable_) return;
    ShowNameControls();
}

void PlayerNameRow::OnSocialProfileUnavailable() {
    socialProfileUnavailable_ = true;
    ShowNameControlsUnlessProfileComing();
}

void PlayerNameRow::ClickedChangeName() {
    if (!owner_.m_InputFieldName) return;
    CommonMgr* common = CommonMgr::Instance();
    owner_.m_InputFieldName->gameObject().SetActive(true);
    owner_.m_InputFieldName->SetTextWithoutNotify(common ? common->USER_NAME : std::string());
    // The entry takes the name's place while it is open.
    ShowComponent(owner_.m_TextName, false);
    owner_.m_InputFieldName->ActivateInputField();
    // Typing replaces the name rather than adding to it.
    owner_.m_InputFieldName->SelectAll();
}

void PlayerNameRow::OnMouseEnter() {
    if (!owner_.m_InputFieldName) return;
    CommonMgr* common = CommonMgr::Instance();
    const std::string typed = owner_.m_InputFieldName->text();
    if (const char* problem = NicknameProblem(typed)) {
        // The entry stays open with what was typed, so that the player can mend it.
        owner_.StartRoutine(CommonMgr::ShowVeskPopup(
            TextTable::Get(std::string_view(problem) == kNicknameEmptyText ? texts::kNicknameEmpty : texts::kNicknameTooLong),
            "NOTICE"));
        return;
    }
    owner_.m_InputFieldName->gameObject().SetActive(false);
    ShowComponent(owner_.m_TextName, true);
    // Shown, kept and sent as the rule mends it, so the player's own rank row is found.
    const std::string name = utf8::Encode(EnteredPoints(typed));
    if (!common || name == common->USER_NAME) return;  // closed without a change
    if (owner_.m_TextName) owner_.m_TextName->SetText(name);
    common->USER_NAME = name;
    Log::Info("GameManager", "Nickname set");
    if (DataMgr::instance) owner_.StartRoutine(DataMgr::instance->Save_QZ_Name());
}

void PlayerNameRow::RedrawUI() {
    if (!GameStateManager::UserTexture || GameStateManager::Username.empty()) return;
    CommonMgr* common = CommonMgr::Instance();
    // Shown as the server will have it: the social name goes through the server's name rule.
    const std::string name = CommonMgr::NameForServer(GameStateManager::Username);
    showsSocialProfile_ = true;
    Show(owner_.LoadingText.get(), false);
    if (owner_.m_TextName) {
        owner_.m_TextName->SetText(name);
        owner_.m_TextName->gameObject().SetActive(true);
    }
    if (common) common->USER_NAME = name;
    if (owner_.fb_ProfilePic) {
        owner_.fb_ProfilePic->SetTexture(GameStateManager::UserTexture);
        owner_.fb_ProfilePic->gameObject().SetActive(true);
    }
    for (const Ref<Button>& button : {owner_.fb_LoginButton, owner_.m_ChangeNameButton}) {
        if (!button) continue;
        button->SetInteractable(false);
        button->gameObject().SetActive(false);
    }
    ShowComponent(owner_.m_InputFieldName, false);
    Log::Info("GameManager", "Showing the social profile");
    if (DataMgr::instance) owner_.StartRoutine(DataMgr::instance->Save_QZ_Name());
}

void PlayerNameRow::InitSocialLogin() {
    SocialProvider* provider = Social::provider();
    if (!provider || provider->IsInitialized()) return;
    provider->Init([self = Ref<GameManager>(&owner_)] {
        if (self) self->InitCallback();
    });
}

void PlayerNameRow::InitCallback() {
    if (!Social::IsLoggedIn()) return;
    Log::Info("Already logged in");
    socialProfileUnavailable_ = false;
    FBGraph::GetPlayerInfo(ProfileListener(owner_));
}

void PlayerNameRow::OnLoginClick() {
    FBLogin::PromptForLogin([self = Ref<GameManager>(&owner_)] {
        if (self) self->OnLoginComplete();
    });
}

void PlayerNameRow::OnLoginComplete() {
    if (!Social::IsLoggedIn()) return;
    socialProfileUnavailable_ = false;
    FBGraph::GetPlayerInfo(ProfileListener(owner_));
}

}  // namespace lg
