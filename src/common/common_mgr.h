#pragma once
// The long-lived common manager: the values kept in the preference store (name, credits, two menu
// sound switches), the run-time record fed by the game server, and the hand-over flags through
// which the server client's reply handlers tell the game manager that a reply has arrived.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "engine/core/routine.h"
#include "src/common/sync_results.h"
#include "src/support/singleton_component.h"

namespace lg {

/// Shared settings and run-time state; one instance that survives scene loads.
class CommonMgr : public SingletonComponent<CommonMgr, InstanceRule::CreateOnFirstUse> {
public:
    /// Store keys of the persistent values.
    static constexpr const char* USER_NAME_KEY = "USER_NAME_KEY";
    static constexpr const char* CREDITS_KEY = "CREDITS_KEY";
    static constexpr const char* REPORT_SEQ_KEY = "REPORT_SEQ_KEY";
    static constexpr const char* UNCONFIRMED_REPORTS_KEY = "UNCONFIRMED_REPORTS_KEY";
    static constexpr const char* MENU_MUSIC_KEY = "MENU_MUSIC_KEY";
    static constexpr const char* MENU_SOUND_KEY = "MENU_SOUND_KEY";
    /// What GetSDKLevel reports where there is no Android API level.
    static constexpr int kNonAndroidSdkLevel = 0;
    static constexpr int kCategoryCount = 38;
    static constexpr int kRankRows = 500;

    /// Run by Instance() on the CommonMgr it makes: keeps the object across scene loads, loads the
    /// stored values, reads the OS API level.
    void Init();

    void LoadAllDatas();
    /// Writes the stored values and flushes the store to disk.
    void SaveAllDatas();
    void LoadName();
    void SaveName();
    void LoadCredits();
    void SaveCredits();
    /// The report numbers: "SEQ" and "SEQ:POINT,SEQ:POINT..." texts.
    void LoadReports();
    void SaveReports();
    void LoadSoundSetting();
    void SaveSoundSetting();

    // Setting these does not write the store.
    std::int64_t Credits() const { return credits_; }
    void SetCredits(std::int64_t credits) { credits_ = credits; }
    int MenuMusic() const { return menuMusic_; }
    void SetMenuMusic(int on) { menuMusic_ = on; }
    int MenuSound() const { return menuSound_; }
    void SetMenuSound(int on) { menuSound_ = on; }

    /// The OS API level on Android; kNonAndroidSdkLevel elsewhere.
    int GetSDKLevel() const;

    /// Stored form of the credits: Base64 of the 8 bytes of the value, least significant first.
    static std::string EncodeCredits(std::int64_t credits);
    /// The credits of a stored text; nullopt when it is not Base64 or holds fewer than 8 bytes.
    static std::optional<std::int64_t> DecodeCredits(std::string_view stored);

    static constexpr const char* kDefaultName = "PLAYER";
    static constexpr std::size_t kMaxNameLength = 20;
    /// The server's name rule, applied before a name is sent: control and format characters
    /// dropped, the spaces at both ends trimmed, at most 20 characters (a longer name is cut at a
    /// character boundary; bytes that are not UTF-8 are dropped), and an empty name becomes the
    /// default.
    static std::string NameForServer(std::string_view name);
    /// A name the server sent, as the game keeps, shows and logs it: the same rule as NameForServer,
    /// read from at most kMaxServerTextBytes of it, so a huge name costs no more than a short one.
    static std::string NameFromServer(std::string_view name);
    /// Any other text the server sent (a date, a link, a version): at most maxCharacters
    /// characters of its first kMaxServerTextBytes, control and format characters dropped, bytes
    /// that are not UTF-8 dropped.
    static std::string TextFromServer(std::string_view text, std::size_t maxCharacters);
    /// The most bytes of one server text that are looked at.
    static constexpr std::size_t kMaxServerTextBytes = 8192;

    /// Category progress CATEGORY_n by its number n (1 to 38).
    int& Category(int n);

    /// The message popup: loads its own copy of the popup scene on top of the running ones and
    /// fills it. The title picks the button ("ERROR": quit; anything else: close). Start the
    /// routine on one of the caller's components. Defined beside the popup (src/online).
    static Routine ShowVeskPopup(std::string contents, std::string title);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Persistent (the player's name; the other stored values are behind the accessors above).
    std::string USER_NAME;

    // Run-time record from the game server.
    std::string DEVICE_UUID;
    /// The secret the server handed out for DEVICE_UUID; every write carries it. Empty until the
    /// first registration answers with one.
    std::string DEVICE_SECRET;
    std::string APP_VERSION_CLIENT = "1002";
    std::string APP_VERSION_DB = "0";
    int APP_NOICE_DB = 0;
    int APP_BONUS_DB = 0;
    int APP_REVIEW_DB = 0;
    int APP_MOREAPP_DB = 0;
    std::string APP_MOREURL_DB;
    int CATEGORY_1 = 0, CATEGORY_2 = 0, CATEGORY_3 = 0, CATEGORY_4 = 0, CATEGORY_5 = 0, CATEGORY_6 = 0,
        CATEGORY_7 = 0, CATEGORY_8 = 0, CATEGORY_9 = 0, CATEGORY_10 = 0, CATEGORY_11 = 0, CATEGORY_12 = 0,
        CATEGORY_13 = 0, CATEGORY_14 = 0, CATEGORY_15 = 0, CATEGORY_16 = 0, CATEGORY_17 = 0, CATEGORY_18 = 0,
        CATEGORY_19 = 0, CATEGORY_20 = 0, CATEGORY_21 = 0, CATEGORY_22 = 0, CATEGORY_23 = 0, CATEGORY_24 = 0,
        CATEGORY_25 = 0, CATEGORY_26 = 0, CATEGORY_27 = 0, CATEGORY_28 = 0, CATEGORY_29 = 0, CATEGORY_30 = 0,
        CATEGORY_31 = 0, CATEGORY_32 = 0, CATEGORY_33 = 0, CATEGORY_34 = 0, CATEGORY_35 = 0, CATEGORY_36 = 0,
        CATEGORY_37 = 0, CATEGORY_38 = 0;
    int LEVEL_MY = 0;
    int FB_SERVER = 0;
    int FB_HIDE = 0;

    // Hand-over flags between the server client and the game manager. The server client raises
    // the same news as typed results on `sync`, which the game listens to.
    SyncEvents sync;
    bool internet_connect = false;
    bool reflash_cash = false;
    bool SystemInfo_Finish = false;
    int check_version = 0;
    bool reflash_rankdb = false;
    /// Raised when a request of the start-up chain fails (no reply, a time-out, an error status
    /// or a reply it cannot read); consumed by the game manager, which tells the player once and
    /// tries the chain again later.
    bool server_not_answering = false;
    /// The rank request failed or its reply could not be read; consumed by the game manager, which
    /// ends its wait for the leaderboard.
    bool rank_request_failed = false;
    /// The credits the server last confirmed (its record's, or the last report it took); -1 before.
    std::int64_t server_credits = -1;
    /// A point report failed: the device holds progress the server has not got yet.
    bool unsent_progress = false;
    /// The sequence number of the last point report made (each report takes the next); kept in
    /// the preference store, and never below the last one the server applied.
    std::int64_t report_seq = 0;
    /// The sequence number of the last report the server applied, from its record (0: none).
    std::int64_t server_report_seq = 0;
    /// Reports sent whose answer never came (sequence number, point), oldest first, since the
    /// last one answered: any of them may have landed. Kept in the preference store.
    std::vector<std::pair<std::int64_t, std::int64_t>> unconfirmed_reports;
    /// The point the server holds after the unconfirmed reports, as far as the device can tell:
    /// the point of the newest one the server says it applied, or nullopt when none of them.
    std::optional<std::int64_t> PointTheServerApplied() const;
    // Moving progress to another device (the settings popup's two buttons).
    /// The code the server handed out for this device's record, as shown ("ABCD-EFGH-JKLM").
    std::string TRANSFER_CODE;
    /// Raised when TRANSFER_CODE arrived; consumed by the game manager, which shows it.
    bool transfer_code_ready = false;
    /// Raised when this device took a record over and fetched it; consumed by the game manager.
    bool transfer_done = false;
    /// Raised when asking for a code or handing one in failed; transfer_message says why.
    bool transfer_failed = false;
    std::string transfer_message;
    /// What the old device kept only on itself, come with the code.
    int transfer_keys = 0;
    std::string transfer_unlocked;
    /// A point report got no reply at all (the server stopped, the network went): consumed by the
    /// game manager, which tells the player once that progress is kept on the device.
    bool report_unanswered = false;
    /// Set while the game plays on after a failed start: the device's record has not been merged
    /// with the server's yet, so a point report would overwrite the server's progress with less.
    bool hold_point_reports = false;

    /// The player's own place among all players and their number (0: not known); reflash_myrank
    /// is raised when a new one arrives and consumed by the game manager.
    std::int64_t MyRankPosition = 0;
    std::int64_t MyRankPlayers = 0;
    bool reflash_myrank = false;

    // Leaderboard rows by rank position; nullopt: no row there.
    std::array<std::optional<std::string>, kRankRows> RankName;
    std::array<std::optional<std::string>, kRankRows> RankLevel;
    std::array<std::optional<std::string>, kRankRows> RankDate;

    int m_nSDKLevel = 20;
    /// Sends the "Pause" analytics event when the app goes to the background.
    bool analyticsOnPause = true;

    /// Makes the system info request run on return to the foreground. The server client puts
    /// its own here when it is made and takes it away when it goes (the common manager knows
    /// nothing of the server client); tests put a fake here.
    std::function<Routine()> systemInfoRequest;

private:
    std::int64_t credits_ = 0;
    int menuMusic_ = 0;
    int menuSound_ = 1;
};

}  // namespace lg
