// The notice panel: after the start-up sync at most one notice opens (a newer version,
// a message, a bonus or other games). Its picture comes from the game server; the panel opens
// with it, or with its placeholder when the picture cannot be had, and its one button does what
// the notice is for. It opens only over the home screen (a sync that came late waits for it) and
// takes the back key while it shows.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "engine/platform/picture_decoder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "protocol/protocol.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/web_notice.h"
#include "src/online/data_mgr.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/support/texts.h"

namespace lg {
namespace {

// Notice pictures are a few hundred pixels wide; anything far larger is not one.
constexpr PictureLimits kNoticePictureLimits{2048, 2048, 4 * 1024 * 1024};
// The picture's reference point is its top-right corner.
constexpr Vec2 kNoticePicturePivot{1, 1};

std::optional<std::int64_t> DecimalVersion(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const std::string& DefaultPicturePath(int type) {
    static const std::string paths[4] = {std::string(protocol::kImageUpdatePath), std::string(protocol::kImageNoticePath),
                                         std::string(protocol::kImageBonusPath), std::string(protocol::kImageMoreGamePath)};
    return paths[type];
}

Routine NoticeRoutine(Ref<GameManager> self, int type) {
    if (!self) co_return;
    if (self->m_TextWebNoticeGo) self->m_TextWebNoticeGo->SetText(TextTable::Get(WebNotice::kNoticeCaptionTexts[static_cast<std::size_t>(type)]));
    const std::string path = DataMgr::instance ? DataMgr::instance->NoticePicturePath(type) : DefaultPicturePath(type);
    HttpRequest request = co_await Http::Get(path);
    if (!self) co_return;
    self->Notices().ShowWebNotice(type, request.error(), request.text());
}

Routine NoRoutine() { co_return; }

}  // namespace

int WebNotice::ChooseNotice(const CommonMgr& common) {
    if (common.APP_VERSION_DB != common.APP_VERSION_CLIENT) return ServerVersionIsNewer(common) ? 0 : -1;
    if (common.APP_NOICE_DB != 0) return 1;
    if (common.APP_BONUS_DB != 0) return 2;
    if (common.APP_MOREAPP_DB == 1 || common.APP_MOREAPP_DB == 2) return 3;
    return -1;
}

bool WebNotice::ServerVersionIsNewer(const CommonMgr& common) {
    const auto server = DecimalVersion(common.APP_VERSION_DB);
    const auto client = DecimalVersion(common.APP_VERSION_CLIENT);
    return server && client && *server > *client;
}

Routine WebNotice::StartWebUpdateOrNotice(int type) {
    if (type < 0 || type >= static_cast<int>(kNoticeCaptions.size())) {
        Log::Warning("GameManager", "There is no notice of type " + std::to_string(type));
        return NoRoutine();
    }
    return NoticeRoutine(Ref<GameManager>(&owner_), type);
}

void WebNotice::ShowWebNotice(int type, const std::string& error, const std::string& pictureBytes) {
    SpriteRef picture;
    if (!error.empty()) {
        Log::Warning("GameManager", "The notice picture did not download: " + error);
    } else if (auto decoded = PictureDecoder::DecodeSprite("notice_" + std::to_string(type), pictureBytes,
                                                           kNoticePictureLimits, kNoticePicturePivot);
               decoded.ok()) {
        picture = std::move(*decoded);
    } else {
        Log::Warning("GameManager", "The notice picture is not shown: " + decoded.error());
    }
    // Whatever became of the picture, the notice itself is shown.
    if (owner_.m_ImageWebNotice) owner_.m_ImageWebNotice->SetOverrideSprite(std::move(picture));
    waiting_ = type;
    if (MayOpen()) OpenWaiting();
    else Log::Info("GameManager", "Notice " + std::to_string(type) + " waits for the home screen");
}

bool WebNotice::MayOpen() const {
    ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
    if (screens && screens->CurrentScreenId() != screens->HomeScreenId()) return false;
    PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
    return !popups || !popups->TopPopup();
}

void WebNotice::OpenWaiting() {
    const int type = waiting_;
    waiting_ = -1;
    if (type < 0) return;
    if (owner_.m_WebNoticePanel) owner_.m_WebNoticePanel->SetActive(true);
    Log::Info("GameManager", "Notice " + std::to_string(type) + " shown");
}

bool WebNotice::BackKey() {
    if (!owner_.m_WebNoticePanel || !owner_.m_WebNoticePanel->activeInHierarchy()) return false;
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return true;
    if (ServerVersionIsNewer(*common)) {
        Log::Info("GameManager", "The update notice stays: the back key does nothing while it shows");
        return true;
    }
    if (common->APP_NOICE_DB != 0 || common->APP_BONUS_DB != 0) {
        WebNoticeGOButton();
        return true;
    }
    // The more-games offer: back declines it.
    owner_.m_WebNoticePanel->SetActive(false);
    return true;
}

void WebNotice::ShowLinkNotOpened() { owner_.StartRoutine(CommonMgr::ShowVeskPopup(TextTable::Get(texts::kLinkNotOpened), "NOTICE")); }

void WebNotice::WebNoticeGOButton() {
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    auto hidePanel = [this] {
        if (owner_.m_WebNoticePanel) owner_.m_WebNoticePanel->SetActive(false);
    };
    if (ServerVersionIsNewer(*common)) {
        // An update is due: the panel stays until the player has the new version.
        if (owner_.storeUrl.empty()) Log::Warning("GameManager", "No store page is set for the update notice");
        else Application::OpenURL(owner_.storeUrl);
        return;
    }
    if (common->APP_NOICE_DB != 0) {
        hidePanel();
        return;
    }
    if (common->APP_BONUS_DB != 0) {
        common->APP_BONUS_DB = 0;
        hidePanel();
        return;
    }
    if (common->APP_MOREAPP_DB == 1 || common->APP_MOREAPP_DB == 2) {
        if (DataMgr::instance) owner_.StartRoutine(DataMgr::instance->Save_QZ_MoreGameType());
        hidePanel();
        // The link comes from the server: Application::OpenURL opens web pages only.
        if (common->APP_MOREAPP_DB == 1) {
            if (common->APP_MOREURL_DB.empty()) Log::Warning("GameManager", "The server gave no more-games link");
            else Application::OpenURL(common->APP_MOREURL_DB);
        }
    }
}

void WebNotice::OpenWhenDue() {
    if (waiting_ >= 0 && MayOpen()) OpenWaiting();
}

}  // namespace lg
