#pragma once
// The game server client. Each request is a routine that sends one HTTP request, waits for it and
// hands the reply to a handler; the handlers write the common manager's fields and flags and raise
// the same news as typed results on its SyncEvents, which the game manager listens to.
#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "protocol/protocol.h"
#include "src/support/singleton_component.h"

namespace lg {

/// The game server client; one per main scene, reachable through `instance` (the latest made).
class DataMgr : public SingletonComponent<DataMgr, InstanceRule::SetOnCreation> {
public:
    /// Records the device id in the common manager and hands it the system info request that
    /// returning to the foreground sends.
    void Awake() override;
    /// Takes that request back from the common manager, unless a newer client has put its own.
    void OnDestroy() override;

    // Requests: each returns a routine that has not started; the caller runs it on one of its own
    // components. Form values are read when the routine starts, except the point of Save_QZ_Point.
    /// Registers the device and name; on success runs Get_QZ_Point on this component.
    Routine MakeDeviceId();
    /// Fetches the player's record (DispGetQZPoint).
    Routine Get_QZ_Point();
    /// Reports credits, level and the 38 category counters; the reply is logged.
    Routine Save_QZ_Point(std::int64_t point);
    /// Reports the player's name; the reply is logged.
    Routine Save_QZ_Name();
    /// Asks for the version and notice record (DispGetQZSystemInfo).
    Routine Get_QZ_SystemInfo();
    /// Asks for the leaderboard (DispGetQZRankNoWeb).
    Routine Get_QZ_RankNoWeb();
    /// Asks for the player's own place among all players (DispGetQZMyRank).
    Routine Get_QZ_MyRank();
    /// Tells the server the more-games offer was taken; the reply is ignored.
    Routine Save_QZ_MoreGameType();
    /// Asks for a one-time code that moves this device's record (with the keys and unlocked
    /// categories given, which only the device keeps) to another device: TRANSFER_CODE and
    /// transfer_code_ready, or transfer_failed.
    Routine MakeTransferCode(int keys, std::string unlocked);
    /// Hands in a code typed on this device: the record becomes this device's (its new secret is
    /// kept), is fetched again, and transfer_done is raised; or transfer_failed.
    Routine UseTransferCode(std::string code);
    /// Reports a finished daily puzzle (date "YYYY-MM-DD", difficulty, seconds, the board's word
    /// count); with the reply, placed gets the player's place and the day's count of players.
    /// Offline or refused, placed is never called: the result stays on the device.
    Routine ReportDaily(std::string date, int difficulty, int seconds, int words,
                        std::function<void(int place, int players)> placed);

    // Reply handlers (reply body text).
    void DispGetQZPoint(const std::string& text);
    void DispGetQZSystemInfo(const std::string& text);
    void DispGetQZRankNoWeb(const std::string& text);
    /// Stores the place and the number of players and raises reflash_myrank; a reply without a
    /// sensible place (1 to the number of players) changes nothing.
    void DispGetQZMyRank(const std::string& text);

    // The point report queue (used by Save_QZ_Point's routines).
    std::uint64_t NextPointTicket() { return ++latestPointTicket_; }
    std::uint64_t LatestPointTicket() const { return latestPointTicket_; }
    bool PointReportInFlight() const { return pointReportInFlight_; }
    void SetPointReportInFlight(bool inFlight) { pointReportInFlight_ = inFlight; }

    /// Where the notice pictures are on the server, by notice type (update, notice, bonus, more
    /// games).
    std::string urlWebPopup1 = std::string(protocol::kImageUpdatePath);
    std::string urlWebPopup2 = std::string(protocol::kImageNoticePath);
    std::string urlWebPopup3 = std::string(protocol::kImageBonusPath);
    std::string urlWebPopup4 = std::string(protocol::kImageMoreGamePath);
    /// The picture address of a notice type (0 to 3); "" for any other.
    const std::string& NoticePicturePath(int type) const;

    /// Decimal 32-bit integer of a text (surrounding blanks and a sign allowed); 0 otherwise.
    static int ParseInt32(const std::string& text);

private:
    std::uint64_t latestPointTicket_ = 0;
    bool pointReportInFlight_ = false;
};

}  // namespace lg
