// GameManager's side of the start-up connection: on the first frame it registers the device with
// the game server (which fetches the player's record), then each frame it acts on the flags the
// server client's replies raise. The loading panel turns while the chain runs; no network at all
// opens the error message whose only button quits. A server that does not answer (a time-out, a
// busy or failed reply) ends the wait with a message that progress is kept on this device; the
// game plays on its local save, holds its point reports, and tries the chain again after a few
// seconds (then less often, up to a minute), on the next return to the foreground or when the
// browser says the network is back, then merges and reports what was won meanwhile. A point
// report that gets no reply tells the player the same once, and is sent again the same way. The
// rank button waits for the leaderboard behind the same loading panel. The notice panel is in
// game_manager_notice.cpp.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "engine/ui/image.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/online/data_mgr.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/online/vesk_rank_mgr.h"
#include "src/persistence/save_manager.h"
#include "src/support/checked_number.h"
#include "src/ui/screen.h"
#include "src/ui/screen_manager.h"

namespace lg {

void GameManager::StartServerConnection() {
    CommonMgr* common = CommonMgr::Instance();
    // Once a run has the server's record, later loads of the scene keep it.
    if (!common || common->internet_connect) return;
    // A build or a test run with no server address plays on its local save from the start.
    if (Http::baseUrl().empty() && Http::serverExpected()) {
        PlayOnWithoutTheServer();
    } else if (Http::baseUrl().empty()) {
        Log::Info("[GameManager] No game server set; playing offline");
        ReleaseNameRow();
    } else {
        Log::Info("[GameManager] Connecting to the game server");
        StartLoadingMark();
        if (Application::internetReachability() != NetworkReachability::NotReachable) {
            InternetConnectSuccess();
        } else {
            common->internet_connect = false;
            InternetConnectFail();
        }
    }
    StartAnalyticsSession();
}

void GameManager::StartAnalyticsSession() {
    // Desktop and browser builds count as Android: one key for everything that is not an iPhone.
    const bool ios = Application::platform() == RuntimePlatform::IPhone;
    Analytics::SetLogEnabled(true);
    Analytics::StartSession(ios ? analyticsApiKeyIos : analyticsApiKeyAndroid);
}

void GameManager::InternetConnectSuccess() {
    if (!DataMgr::instance) {
        Log::Warning("[GameManager] No server client; playing offline");
        return;
    }
    if (startupWaitSeconds > 0) startupWaitEndsAt_ = Time::time() + startupWaitSeconds;
    StartRoutine(DataMgr::instance->MakeDeviceId());
}

void GameManager::PlayOnWhileTheServerIsSilent() {
    // The game goes on with what the device holds; the player hears of it once.
    StopLoadingMark();
    ReleaseNameRow();
    CommonMgr* common = CommonMgr::Instance();
    // Before any sync the count the device last saved is the best there is.
    if (!playingOffline_ && common && common->check_version < 2 && savedCoins_) coins_ = *savedCoins_;
    if (!playingOffline_) offlineCoinsBase_ = coins_;
    playingOffline_ = true;
    if (common) common->hold_point_reports = true;
    if (!serverNoticeShown_) {
        serverNoticeShown_ = true;
        StartRoutine(CommonMgr::ShowVeskPopup(kServerNotAnsweringText, "NOTICE"));
    }
}

void GameManager::PlayOnWithoutTheServer() {
    Log::Warning("[GameManager] The game server could not be started; playing on what this device saved");
    // A data folder that takes no writes is the usual reason; then that is what the player must
    // know (the save manager tells it, once), not that a server is missing.
    SaveManager* saves = SaveManager::Instance();
    if (saves && !saves->CheckWritable().ok()) serverNoticeShown_ = true;
    PlayOnWhileTheServerIsSilent();
}

void GameManager::InternetConnectFail() {
    StopLoadingMark();
    Log::Warning("[GameManager] No network reachable");
    StartRoutine(CommonMgr::ShowVeskPopup("Internet connection failed.\nPlease, check internet and try again.",
                                          VeskPopupMgr::kErrorTitle));
}

void GameManager::RotateLoadingMark() { LoadingMark::Rotate(m_ImageLoadingMark.get()); }

void GameManager::StartLoadingMark() {
    if (m_LoadingPanel) m_LoadingPanel->SetActive(true);
    RotateLoadingMark();
    Ref<GameManager> self(this);
    InvokeRepeating("RotateLoadingMark", LoadingMark::kRepeatSeconds, LoadingMark::kRepeatSeconds, [self] {
        if (self) self->RotateLoadingMark();
    });
}

void GameManager::StopLoadingMark() {
    CancelInvoke("RotateLoadingMark");
    if (m_LoadingPanel) m_LoadingPanel->SetActive(false);
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused && IsTheInstance() && retryChainAt_ >= 0) RetryServerConnection();
}

void GameManager::ScheduleRetry() {
    retryChainAt_ = Time::time() + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
}

void GameManager::RetryServerConnection() {
    retryChainAt_ = -1;
    CommonMgr* common = CommonMgr::Instance();
    if (!common || !DataMgr::instance) return;
    if (!common->internet_connect) {
        Log::Info("[GameManager] Trying the game server again");
        StartRoutine(DataMgr::instance->MakeDeviceId());
    } else if (common->unsent_progress) {
        Log::Info("[GameManager] Sending the progress the server has not got");
        StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
    }
}

void GameManager::MoveProgressToAnotherDevice() {
    if (!DataMgr::instance) return;
    std::string unlocked;
    for (const std::string& saveId : unlockedCategories_) unlocked += (unlocked.empty() ? "" : ",") + saveId;
    Log::Info("[GameManager] Asking for a transfer code");
    StartRoutine(DataMgr::instance->MakeTransferCode(keys_, unlocked));
}

void GameManager::TakeOverWithCode(const std::string& code) {
    if (!DataMgr::instance) return;
    Log::Info("[GameManager] Handing in a transfer code");
    StartRoutine(DataMgr::instance->UseTransferCode(code));
}

void GameManager::MergeOfflineProgress(CommonMgr& common) {
    for (int n = 1; n <= CategoryTable::kCount; ++n) {
        auto found = lastCompletedLevels_.find(ThemeName[static_cast<std::size_t>(n - 1)]);
        if (found != lastCompletedLevels_.end() && found->second + 1 > common.Category(n))
            common.Category(n) = found->second + 1;
    }
    // Counted from what the server holds: the point of the last report it says it applied (one
    // whose answer never came counts once), else the balance it last confirmed. In 64 bits and
    // capped: each term is a checked count, so the sum cannot wrap.
    const std::int64_t base = common.PointTheServerApplied().value_or(offlineCoinsBase_);
    common.unconfirmed_reports.clear();
    const std::int64_t merged = std::clamp<std::int64_t>(
        common.Credits() + (static_cast<std::int64_t>(coins_) - base), 0, std::numeric_limits<int>::max());
    common.SetCredits(merged);
    Log::Info("[GameManager] Progress made offline kept and reported");
    if (DataMgr::instance) StartRoutine(DataMgr::instance->Save_QZ_Point(merged));
}

void GameManager::PollServerFlags() {
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    // For the save record, which may be written after the common manager has gone.
    seenUnsentProgress_ = common->unsent_progress;
    seenServerCredits_ = common->server_credits;
    if (common->server_not_answering) {
        common->server_not_answering = false;
        startupWaitEndsAt_ = -1;
        // Once the start-up wait has let the player in, a leaderboard wait may hold the panel;
        // that one ends with its own reply.
        if (!(playingOffline_ && waitingForRank_)) PlayOnWhileTheServerIsSilent();
        ScheduleRetry();
    }
    if (startupWaitEndsAt_ >= 0 && common->check_version < 2 && Time::time() >= startupWaitEndsAt_) {
        // The server is slow to answer: the player plays now, the chain goes on behind.
        startupWaitEndsAt_ = -1;
        Log::Info("[GameManager] The game server has not answered yet; playing on while the start-up goes on");
        PlayOnWhileTheServerIsSilent();
    }
    if (common->report_unanswered) {
        common->report_unanswered = false;
        if (!serverNoticeShown_) {
            serverNoticeShown_ = true;
            StartRoutine(CommonMgr::ShowVeskPopup(kServerNotAnsweringText, "NOTICE"));
        }
    }
    if (common->unsent_progress && common->internet_connect && retryChainAt_ < 0) ScheduleRetry();
    // The server took a report: the next outage starts again from the shortest wait.
    if (!common->unsent_progress && common->internet_connect && retryChainAt_ < 0) retryDelay_ = kFirstRetrySeconds;
    if (Application::TakeNetworkReturned() && retryChainAt_ >= 0) RetryServerConnection();
    if (retryChainAt_ >= 0 && Time::time() >= retryChainAt_) RetryServerConnection();
    // The retry comes on time while the screen rests and the loop sleeps.
    if (retryChainAt_ >= 0) Engine::Current().RequestFrameIn(retryChainAt_ - Time::time());
    // So does the end of the start-up wait.
    if (startupWaitEndsAt_ >= 0) Engine::Current().RequestFrameIn(startupWaitEndsAt_ - Time::time());
    if (common->reflash_cash) {
        common->reflash_cash = false;
        if (!common->SystemInfo_Finish) {
            common->SystemInfo_Finish = true;
            if (DataMgr::instance) StartRoutine(DataMgr::instance->Get_QZ_SystemInfo());
        }
    }
    if (common->check_version == 1) {
        common->check_version = 2;
        startupWaitEndsAt_ = -1;
        // The server's balance stands in for whatever was counted before it arrived.
        if (playingOffline_) {
            playingOffline_ = false;
            common->hold_point_reports = false;
            MergeOfflineProgress(*common);
        }
        // The nickname controls, unless the social profile is on its way (logged in).
        ReleaseNameRow();
        coins_ = CheckedCount(common->Credits(), "[GameManager]", "server credits");
        UpdateThemeAndLevelByServer();
        if (m_screenMain) m_screenMain->UpdateUI();
        StopLoadingMark();
        Log::Info("[GameManager] Synchronised with the game server");
        Log::Info("[GameManager] Coins from the server: " + std::to_string(coins_));
        if (const int notice = ChooseNotice(*common); notice >= 0) StartRoutine(StartWebUpdateOrNotice(notice));
    }
    if (common->transfer_code_ready) {
        common->transfer_code_ready = false;
        std::string text = kTransferCodeText;
        text.replace(text.find("{0}"), 3, common->TRANSFER_CODE);
        StartRoutine(CommonMgr::ShowVeskPopup(text, "NOTICE"));
    }
    if (common->transfer_failed) {
        common->transfer_failed = false;
        StartRoutine(CommonMgr::ShowVeskPopup(common->transfer_message, "NOTICE"));
    }
    if (common->transfer_done) {
        common->transfer_done = false;
        // The moved record replaces what this device held; nothing of it is left to report.
        playingOffline_ = false;
        common->hold_point_reports = false;
        coins_ = static_cast<std::int32_t>(common->Credits());
        keys_ = common->transfer_keys;
        std::size_t at = 0;
        const std::string& unlocked = common->transfer_unlocked;
        while (at < unlocked.size()) {
            std::size_t end = unlocked.find(',', at);
            if (end == std::string::npos) end = unlocked.size();
            if (end > at) unlockedCategories_.insert(unlocked.substr(at, end - at));
            at = end + 1;
        }
        UpdateThemeAndLevelByServer();
        ShowPlayerName();
        if (m_screenMain) m_screenMain->UpdateUI();
        Log::Info("[GameManager] Progress moved to this device");
        StartRoutine(CommonMgr::ShowVeskPopup(kTransferDoneText, "NOTICE"));
    }
    if (waitingNotice_ >= 0 && NoticeMayOpen()) OpenWaitingNotice();
    if (common->reflash_rankdb) {
        common->reflash_rankdb = false;
        common->rank_request_failed = false;
        EndRankWait();
        if (ScreenManager* screens = ScreenManager::Instance()) screens->Show(VeskRankMgr::kScreenId);
        if (GameObject* board = GameObject::Find(VeskRankMgr::kObjectName))
            if (VeskRankMgr* rank = board->GetComponent<VeskRankMgr>()) rank->SetRank();
    }
    if (common->reflash_myrank) {
        common->reflash_myrank = false;
        if (GameObject* board = GameObject::Find(VeskRankMgr::kObjectName))
            if (VeskRankMgr* rank = board->GetComponent<VeskRankMgr>()) rank->SetOwnStanding();
    }
    if (common->rank_request_failed) {
        common->rank_request_failed = false;
        // Without a reply nothing opens; the player is not left behind a turning mark.
        if (EndRankWait()) StartRoutine(CommonMgr::ShowVeskPopup(kRankFailedText, "NOTICE"));
    }
}

bool GameManager::EndRankWait() {
    if (!waitingForRank_) return false;
    waitingForRank_ = false;
    StopLoadingMark();
    return true;
}

void GameManager::ClickedRank() {
    if (!DataMgr::instance) return;
    Log::Info("[GameManager] Asking for the leaderboard");
    // The loading panel takes every touch until the reply (or the request's time-out) ends the wait.
    if (!waitingForRank_) StartLoadingMark();
    waitingForRank_ = true;
    StartRoutine(DataMgr::instance->Get_QZ_RankNoWeb());
    StartRoutine(DataMgr::instance->Get_QZ_MyRank());
}

int GameManager::ChooseNotice(const CommonMgr& common) {
    if (common.APP_VERSION_DB != common.APP_VERSION_CLIENT) return ServerVersionIsNewer(common) ? 0 : -1;
    if (common.APP_NOICE_DB != 0) return 1;
    if (common.APP_BONUS_DB != 0) return 2;
    if (common.APP_MOREAPP_DB == 1 || common.APP_MOREAPP_DB == 2) return 3;
    return -1;
}

}  // namespace lg
