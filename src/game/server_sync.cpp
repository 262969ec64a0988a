// The game manager's side of the start-up connection: on the first frame it registers the device
// with the game server (which fetches the player's record), then it reacts to the typed results the
// server client raises. The loading panel turns while the chain runs; no network at all opens the
// error message whose only button quits. A server that does not answer (a time-out, a busy or
// failed reply) ends the wait with a message that progress is kept on this device; the game plays
// on its local save, holds its point reports, and tries the chain again after a few seconds (then
// less often, up to a minute), on the next return to the foreground or when the browser says the
// network is back, then merges and reports what was won meanwhile. A point report that gets no
// reply tells the player the same once, and is sent again the same way. The rank button waits for
// the leaderboard behind the same loading panel.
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
#include "src/game/server_sync.h"
#include "src/game/web_notice.h"
#include "src/online/data_mgr.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/online/vesk_rank_mgr.h"
#include "src/persistence/save_manager.h"
#include "src/support/checked_number.h"
#include "src/ui/screen.h"
#include "src/ui/screen_manager.h"
#include "src/support/texts.h"

namespace lg {

void ServerSync::StartServerConnection() {
    CommonMgr* common = CommonMgr::Instance();
    // Once a run has the server's record, later loads of the scene keep it.
    if (!common || common->internet_connect) return;
    // A build or a test run with no server address plays on its local save from the start.
    if (Http::baseUrl().empty() && Http::serverExpected()) {
        PlayOnWithoutTheServer();
    } else if (Http::baseUrl().empty()) {
        Log::Info("GameManager", "No game server set; playing offline");
        owner_.nameRow_.Release();
    } else {
        Log::Info("GameManager", "Connecting to the game server");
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

void ServerSync::StartAnalyticsSession() {
    // Desktop and browser builds count as Android: one key for everything that is not an iPhone.
    const bool ios = Application::platform() == RuntimePlatform::IPhone;
    Analytics::SetLogEnabled(true);
    Analytics::StartSession(ios ? owner_.analyticsApiKeyIos : owner_.analyticsApiKeyAndroid);
}

void ServerSync::InternetConnectSuccess() {
    if (!DataMgr::instance) {
        Log::Warning("GameManager", "No server client; playing offline");
        return;
    }
    if (owner_.startupWaitSeconds > 0) startupWaitEndsAt_ = Time::time() + owner_.startupWaitSeconds;
    owner_.StartRoutine(DataMgr::instance->MakeDeviceId());
}

void ServerSync::PlayOnWhileTheServerIsSilent() {
    // The game goes on with what the device holds; the player hears of it once.
    StopLoadingMark();
    owner_.nameRow_.Release();
    CommonMgr* common = CommonMgr::Instance();
    // Before any sync the count the device last saved is the best there is.
    if (!playingOffline_ && common && common->check_version < 2 && owner_.savedCoins_) owner_.wallet_.SetCoins(*owner_.savedCoins_);
    if (!playingOffline_) offlineCoinsBase_ = owner_.wallet_.Coins();
    playingOffline_ = true;
    if (common) common->hold_point_reports = true;
    TellServerNotAnswering();
}

void ServerSync::PlayOnWithoutTheServer() {
    Log::Warning("GameManager", "The game server could not be started; playing on what this device saved");
    // A data folder that takes no writes is the usual reason; then that is what the player must
    // know (the save manager tells it, once), not that a server is missing.
    SaveManager* saves = SaveManager::Instance();
    if (saves && !saves->CheckWritable().ok()) serverNoticeShown_ = true;
    PlayOnWhileTheServerIsSilent();
}

std::optional<std::int64_t> ServerSync::UnreportedCoinsBase() const {
    if (playingOffline_) return offlineCoinsBase_;
    // The common manager may be gone already when the save is written at the end; this part
    // keeps what it last saw of it.
    const CommonMgr* common = CommonMgr::Exists() ? CommonMgr::Instance() : nullptr;
    const bool unsent = common ? common->unsent_progress : seenUnsentProgress_;
    const std::int64_t confirmed = common ? common->server_credits : seenServerCredits_;
    if (!unsent) return std::nullopt;
    // Counted from the balance the server last confirmed.
    return confirmed >= 0 ? confirmed : owner_.wallet_.Coins();
}

void ServerSync::InternetConnectFail() {
    StopLoadingMark();
    Log::Warning("GameManager", "No network reachable");
    owner_.StartRoutine(CommonMgr::ShowVeskPopup(TextTable::Get(texts::kConnectionFailed),
                                          VeskPopupMgr::kErrorTitle));
}

void ServerSync::StartLoadingMark() {
    if (owner_.m_LoadingPanel) owner_.m_LoadingPanel->SetActive(true);
    owner_.RotateLoadingMark();
    Ref<GameManager> self(&owner_);
    owner_.InvokeRepeating("RotateLoadingMark", LoadingMark::kRepeatSeconds, LoadingMark::kRepeatSeconds, [self] {
        if (self) self->RotateLoadingMark();
    });
}

void ServerSync::StopLoadingMark() {
    owner_.CancelInvoke("RotateLoadingMark");
    if (owner_.m_LoadingPanel) owner_.m_LoadingPanel->SetActive(false);
}

void ServerSync::OnForeground() {
    if (retryChainAt_ >= 0) RetryServerConnection();
}

void ServerSync::ScheduleRetry() {
    retryChainAt_ = Time::time() + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
}

void ServerSync::RetryServerConnection() {
    retryChainAt_ = -1;
    CommonMgr* common = CommonMgr::Instance();
    if (!common || !DataMgr::instance) return;
    if (!common->internet_connect) {
        Log::Info("GameManager", "Trying the game server again");
        owner_.StartRoutine(DataMgr::instance->MakeDeviceId());
    } else if (common->unsent_progress) {
        Log::Info("GameManager", "Sending the progress the server has not got");
        owner_.StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
    }
}

void ServerSync::MoveProgressToAnotherDevice() {
    if (!DataMgr::instance) return;
    Log::Info("GameManager", "Asking for a transfer code");
    owner_.StartRoutine(DataMgr::instance->MakeTransferCode(owner_.wallet_.Keys(), owner_.progress_.UnlockedList()));
}

void ServerSync::TakeOverWithCode(const std::string& code) {
    if (!DataMgr::instance) return;
    Log::Info("GameManager", "Handing in a transfer code");
    owner_.StartRoutine(DataMgr::instance->UseTransferCode(code));
}

void ServerSync::MergeOfflineProgress(CommonMgr& common) {
    for (int n = 1; n <= CategoryTable::kCount; ++n)
        common.Category(n) = owner_.progress_.CounterWithDeviceProgress(owner_.ThemeName[static_cast<std::size_t>(n - 1)], common.Category(n));
    // Counted from what the server holds: the point of the last report it says it applied (one
    // whose answer never came counts once), else the balance it last confirmed. In 64 bits and
    // capped.
    const std::int64_t base = common.PointTheServerApplied().value_or(offlineCoinsBase_);
    common.unconfirmed_reports.clear();
    const std::int64_t merged = Wallet::MergedCredits(common.Credits(), owner_.wallet_.Coins(), base);
    common.SetCredits(merged);
    Log::Info("GameManager", "Progress made offline kept and reported");
    if (DataMgr::instance) owner_.StartRoutine(DataMgr::instance->Save_QZ_Point(merged));
}

void ServerSync::Listen(CommonMgr& common) {
    if (listening_) return;
    listening_ = true;
    // Owned by the game manager: its listeners go with it, while the common manager lives on.
    common.sync.connection.AddListener(owner_, [this](ConnectionState state) { OnConnection(state); });
    common.sync.playerRecord.AddListener(owner_, [this](const PlayerRecord& record) { OnPlayerRecord(record); });
    common.sync.rankList.AddListener(owner_, [this](const RankList& list) { OnRankList(list); });
    common.sync.ownStanding.AddListener(owner_, [this](const OwnStanding&) {
        CommonMgr::Instance()->reflash_myrank = false;
        if (GameObject* board = GameObject::Find(VeskRankMgr::kObjectName))
            if (VeskRankMgr* rank = board->GetComponent<VeskRankMgr>()) rank->SetOwnStanding();
    });
    common.sync.transfer.AddListener(owner_, [this](const TransferResult& result) { OnTransfer(result); });
    // A reply that came before this manager was there (a scene loaded while the chain ran).
    if (common.reflash_cash) OnPlayerRecord(PlayerRecord{});
    if (common.check_version == 1) OnConnection(ConnectionState::Synchronised);
    if (common.server_not_answering) OnConnection(ConnectionState::NotAnswering);
    if (common.report_unanswered) OnConnection(ConnectionState::ReportUnanswered);
}

void ServerSync::OnConnection(ConnectionState state) {
    CommonMgr* common = CommonMgr::Instance();
    switch (state) {
        case ConnectionState::NotAnswering:
            common->server_not_answering = false;
            startupWaitEndsAt_ = -1;
            // Once the start-up wait has let the player in, a leaderboard wait may hold the panel;
            // that one ends with its own reply.
            if (!(playingOffline_ && waitingForRank_)) PlayOnWhileTheServerIsSilent();
            ScheduleRetry();
            break;
        case ConnectionState::ReportUnanswered:
            common->report_unanswered = false;
            TellServerNotAnswering();
            break;
        case ConnectionState::Synchronised: Synchronise(*common); break;
    }
}

void ServerSync::TellServerNotAnswering() {
    if (serverNoticeShown_) return;
    serverNoticeShown_ = true;
    owner_.StartRoutine(CommonMgr::ShowVeskPopup(TextTable::Get(texts::kServerSilent), "NOTICE"));
}

void ServerSync::OnPlayerRecord(const PlayerRecord&) {
    CommonMgr* common = CommonMgr::Instance();
    common->reflash_cash = false;
    // The chain goes on with the system info, once per run.
    if (common->SystemInfo_Finish) return;
    common->SystemInfo_Finish = true;
    if (DataMgr::instance) owner_.StartRoutine(DataMgr::instance->Get_QZ_SystemInfo());
}

void ServerSync::Synchronise(CommonMgr& common) {
    common.check_version = 2;
    startupWaitEndsAt_ = -1;
    // The server's balance stands in for whatever was counted before it arrived.
    if (playingOffline_) {
        playingOffline_ = false;
        common.hold_point_reports = false;
        MergeOfflineProgress(common);
    }
    // The nickname controls, unless the social profile is on its way (logged in).
    owner_.nameRow_.Release();
    owner_.wallet_.SetCoins(CheckedCount(common.Credits(), "[GameManager]", "server credits"));
    owner_.UpdateThemeAndLevelByServer();
    if (owner_.m_screenMain) owner_.m_screenMain->UpdateUI();
    StopLoadingMark();
    Log::Info("GameManager", "Synchronised with the game server");
    Log::Info("GameManager", "Coins from the server: " + std::to_string(owner_.wallet_.Coins()));
    if (const int notice = WebNotice::ChooseNotice(common); notice >= 0)
        owner_.StartRoutine(owner_.StartWebUpdateOrNotice(notice));
}

void ServerSync::OnTransfer(const TransferResult& result) {
    CommonMgr* common = CommonMgr::Instance();
    switch (result.kind) {
        case TransferResult::Kind::CodeReady: {
            common->transfer_code_ready = false;
            const std::string text = TextTable::Format(texts::kTransferCodeText, {result.text});
            owner_.StartRoutine(CommonMgr::ShowVeskPopup(text, "NOTICE"));
            return;
        }
        case TransferResult::Kind::Failed:
            common->transfer_failed = false;
            owner_.StartRoutine(CommonMgr::ShowVeskPopup(result.text, "NOTICE"));
            return;
        case TransferResult::Kind::Done: break;
    }
    common->transfer_done = false;
    // The moved record replaces what this device held; nothing of it is left to report.
    playingOffline_ = false;
    common->hold_point_reports = false;
    owner_.wallet_.SetCoins(static_cast<std::int32_t>(common->Credits()));
    owner_.wallet_.SetKeys(result.keys);
    owner_.progress_.UnlockFromList(result.unlocked);
    owner_.UpdateThemeAndLevelByServer();
    owner_.nameRow_.ShowPlayerName();
    if (owner_.m_screenMain) owner_.m_screenMain->UpdateUI();
    Log::Info("GameManager", "Progress moved to this device");
    owner_.StartRoutine(CommonMgr::ShowVeskPopup(TextTable::Get(texts::kTransferDone), "NOTICE"));
}

void ServerSync::OnRankList(const RankList& list) {
    CommonMgr* common = CommonMgr::Instance();
    if (list.failed) {
        common->rank_request_failed = false;
        // Without a reply nothing opens; the player is not left behind a turning mark.
        if (EndRankWait()) owner_.StartRoutine(CommonMgr::ShowVeskPopup(TextTable::Get(texts::kRankFailed), "NOTICE"));
        return;
    }
    common->reflash_rankdb = false;
    common->rank_request_failed = false;
    EndRankWait();
    if (ScreenManager* screens = ScreenManager::Instance()) screens->Show(VeskRankMgr::kScreenId);
    if (GameObject* board = GameObject::Find(VeskRankMgr::kObjectName))
        if (VeskRankMgr* rank = board->GetComponent<VeskRankMgr>()) rank->SetRank();
}

void ServerSync::Update() {
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    // A manager that became the instance late (the scene loaded again while the last one went)
    // listens from its first frame as the instance.
    Listen(*common);
    // For the save record, which may be written after the common manager has gone.
    seenUnsentProgress_ = common->unsent_progress;
    seenServerCredits_ = common->server_credits;
    if (startupWaitEndsAt_ >= 0 && common->check_version < 2 && Time::time() >= startupWaitEndsAt_) {
        // The server is slow to answer: the player plays now, the chain goes on behind.
        startupWaitEndsAt_ = -1;
        Log::Info("GameManager", "The game server has not answered yet; playing on while the start-up goes on");
        PlayOnWhileTheServerIsSilent();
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
    owner_.notices_.OpenWhenDue();
}
bool ServerSync::EndRankWait() {
    if (!waitingForRank_) return false;
    waitingForRank_ = false;
    StopLoadingMark();
    return true;
}

void ServerSync::ClickedRank() {
    if (!DataMgr::instance) return;
    Log::Info("GameManager", "Asking for the leaderboard");
    // The loading panel takes every touch until the reply (or the request's time-out) ends the wait.
    if (!waitingForRank_) StartLoadingMark();
    waitingForRank_ = true;
    owner_.StartRoutine(DataMgr::instance->Get_QZ_RankNoWeb());
    owner_.StartRoutine(DataMgr::instance->Get_QZ_MyRank());
}

}  // namespace lg
