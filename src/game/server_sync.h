#pragma once
// ServerSync: the game manager's side of the connection with the game server. It starts the
// start-up chain on the first frame, reacts to the typed results the server client raises (the
// player's record, the synchronisation, a silent server, the leaderboard, a progress move), plays
// on offline while the server is silent and tries it again, and merges what was won meanwhile.
// Part of the game manager, whose scene references (loading panel and mark) it drives.
#include <cstdint>
#include <optional>
#include <string>

#include "src/common/fwd.h"
#include "src/common/sync_results.h"
#include "src/support/texts.h"

namespace lg {

class GameManager;

class ServerSync {
public:
    explicit ServerSync(GameManager& owner) : owner_(owner) {}

    /// Seconds after a failed request before the server is tried again: soon at first, so held
    /// reports go out as soon as it answers again, then less often, up to a minute, while it
    /// stays silent. The browser's online event tries at once.
    static constexpr float kFirstRetrySeconds = 5.0f;
    static constexpr float kLongestRetrySeconds = 60.0f;
    // The English wording of the messages (the player reads them in the game's language).
    static constexpr const char* kTransferCodeText = texts::kTransferCodeText.english;
    static constexpr const char* kTransferDoneText = texts::kTransferDone.english;
    static constexpr const char* kRankFailedText = texts::kRankFailed.english;
    static constexpr const char* kServerNotAnsweringText = texts::kServerSilent.english;

    /// Listens to the server client's results for as long as the game manager lives (once), and
    /// takes up one that came before it was there.
    void Listen(CommonMgr& common);
    /// The first frame's connection block: runs while the run has no server record yet.
    void StartServerConnection();
    /// The network is reachable: registers the device, which fetches the player's record.
    void InternetConnectSuccess();
    /// No network: hides the loading panel and opens the error message whose only button quits.
    void InternetConnectFail();
    /// The leaderboard button: shows the loading panel and asks for the rank list; its reply opens
    /// "rankscreen", a failure closes the panel and says so.
    void ClickedRank();
    /// "Move progress to another device": asks for a code; its reply shows it in the message popup.
    void MoveProgressToAnotherDevice();
    /// "I have a code": hands in a code typed on this device; its reply replaces coins, keys,
    /// progress and unlocked categories with the moved record's and says so.
    void TakeOverWithCode(const std::string& code);
    /// Every frame: the start-up wait, the retries and a notice waiting for the home screen.
    void Update();
    /// Back in the foreground: a connection that failed is tried again at once.
    void OnForeground();

    /// The saved record held progress the server has not got: the game plays on offline from it.
    void RestoreUnreported(int coinsBase) {
        playingOffline_ = true;
        offlineCoinsBase_ = coinsBase;
    }
    /// The coins the server is known to hold, when the device holds progress it has not got; the
    /// save record keeps it so that a later launch can merge.
    std::optional<std::int64_t> UnreportedCoinsBase() const;

private:
    void OnConnection(ConnectionState state);
    void OnPlayerRecord(const PlayerRecord& record);
    void OnRankList(const RankList& list);
    void OnTransfer(const TransferResult& result);
    /// The start-up synchronisation is complete: the server's record becomes the game's.
    void Synchronise(CommonMgr& common);
    /// Applies the server's record after a sync that followed a failed start: the progress made on
    /// the device meanwhile is kept (the higher counter wins, and the coins won or spent offline
    /// are added to the server's balance) and reported.
    void MergeOfflineProgress(CommonMgr& common);
    void StartAnalyticsSession();
    /// Starts the loading mark (a step now, then one every 0.1 s) and shows the loading panel.
    void StartLoadingMark();
    /// Stops the mark where it is and hides the loading panel.
    void StopLoadingMark();
    /// Stops the loading mark the rank button started; false when no leaderboard was awaited.
    bool EndRankWait();
    void ScheduleRetry();
    /// Tries the start-up chain again, quietly (no loading panel), or resends unsent progress.
    void RetryServerConnection();
    /// The start-up panel went before the server answered: plays offline, as a silent server does.
    void PlayOnWhileTheServerIsSilent();
    /// The server the game should have is not there at all (its own could not start): played on
    /// as while a server is silent, and the player hears once why (progress not kept, or no server).
    void PlayOnWithoutTheServer();
    /// Tells the player once per run that the server is silent and progress stays on the device.
    void TellServerNotAnswering();

    GameManager& owner_;
    bool listening_ = false;
    bool waitingForRank_ = false;
    bool seenUnsentProgress_ = false;
    std::int64_t seenServerCredits_ = -1;
    // Offline play after a failed start-up request.
    bool playingOffline_ = false;
    bool serverNoticeShown_ = false;
    int offlineCoinsBase_ = 0;
    double retryChainAt_ = -1;  ///< The next retry's time; -1 while none is due.
    float retryDelay_ = kFirstRetrySeconds;
    /// When the start-up panel gives up waiting; -1 while no start-up wait runs.
    double startupWaitEndsAt_ = -1;
};

}  // namespace lg
