#pragma once
// The game server's wire protocol, shared by the server and the game's online client: every path,
// form field, reply key and limit, spelled once. It lives in neither side's folder and includes
// nothing but the standard library, so the game and the server both depend on it and never on
// each other (a configure-time check keeps it so).
//
// All constants are string literals, so `.data()` of each view is NUL-terminated.
#include <array>
#include <cstddef>
#include <string_view>

namespace lg::protocol {

/// Every request and picture lives under this prefix on the server host.
inline constexpr std::string_view kPathPrefix = "/Lumigrid/";

// Endpoints. Form posts unless noted.
inline constexpr std::string_view kMakeDeviceIdPath = "/Lumigrid/ws_make_device_id_and.php";
inline constexpr std::string_view kGetPointPath = "/Lumigrid/ws_get_point_category.php";
inline constexpr std::string_view kSavePointPath = "/Lumigrid/ws_save_point_category.php";
inline constexpr std::string_view kSaveNamePath = "/Lumigrid/ws_save_name_only.php";
/// Plain GET, no fields.
inline constexpr std::string_view kGetSystemInfoPath = "/Lumigrid/ws_get_system_info_and.php";
inline constexpr std::string_view kSaveMoreGameTypePath = "/Lumigrid/ws_save_moregame_type.php";
/// Plain GET, no fields.
inline constexpr std::string_view kRankPath = "/Lumigrid/ws_rank_db_category.php";
/// Moving progress to another device: the old device asks for a one-time code (device_uid,
/// device_secret, keys, unlocked), the new one hands it in (device_uid, transfer_code) and takes
/// the record over with a secret of its own.
inline constexpr std::string_view kMakeTransferCodePath = "/Lumigrid/ws_make_transfer_code.php";
inline constexpr std::string_view kUseTransferCodePath = "/Lumigrid/ws_use_transfer_code.php";
/// The player's own place among all players (the game's own addition; fields: "device_uid").
/// Reply: [{"rank":12345,"players":1024300}], "rank" counted from 1.
inline constexpr std::string_view kMyRankPath = "/Lumigrid/ws_my_rank.php";

// Notice pictures (plain GET, JPEG), by notice type 0..3.
inline constexpr std::string_view kImagePathPrefix = "/Lumigrid/Image/";
inline constexpr std::string_view kImageUpdateFile = "image1_update.jpg";
inline constexpr std::string_view kImageNoticeFile = "image2_notice.jpg";
inline constexpr std::string_view kImageBonusFile = "image3_bonus.jpg";
inline constexpr std::string_view kImageMoreGameFile = "image4_moregame.jpg";
inline constexpr std::string_view kImageUpdatePath = "/Lumigrid/Image/image1_update.jpg";
inline constexpr std::string_view kImageNoticePath = "/Lumigrid/Image/image2_notice.jpg";
inline constexpr std::string_view kImageBonusPath = "/Lumigrid/Image/image3_bonus.jpg";
inline constexpr std::string_view kImageMoreGamePath = "/Lumigrid/Image/image4_moregame.jpg";
inline constexpr std::array<std::string_view, 4> kNoticeImageFiles = {
    kImageUpdateFile, kImageNoticeFile, kImageBonusFile, kImageMoreGameFile};
inline constexpr std::array<std::string_view, 4> kNoticeImagePaths = {
    kImageUpdatePath, kImageNoticePath, kImageBonusPath, kImageMoreGamePath};

// Form fields.
inline constexpr std::string_view kFieldPlatformType = "platform_type";
inline constexpr std::string_view kFieldDeviceUid = "device_uid";
/// The point request alone spells the device field with a capital D.
inline constexpr std::string_view kFieldDeviceUidGetPoint = "Device_uid";
inline constexpr std::string_view kFieldUserName = "user_name";
inline constexpr std::string_view kFieldGamePoint = "game_point";
inline constexpr std::string_view kFieldGameLevel = "game_level";
/// A point report's sequence number, growing per device: the server applies a report once, and
/// its record says the last one it applied (kKeyReportSeq), so the game can tell whether a
/// report whose answer it never got did land.
inline constexpr std::string_view kFieldReportSeq = "report_seq";
inline constexpr std::string_view kFieldTransferCode = "transfer_code";
/// Kept on the device only, so they travel with a transfer code: the key count and the unlocked
/// categories (save ids joined by ",").
inline constexpr std::string_view kFieldKeys = "keys";
inline constexpr std::string_view kFieldUnlocked = "unlocked";
/// The secret the registration reply handed out; every write of the device carries it.
inline constexpr std::string_view kFieldDeviceSecret = "device_secret";

/// Coin credits a newly registered player starts with, the same on the game's embedded server and
/// on lumigrid-server unless its --new_player_point says otherwise (content/game.json's
/// "startingCoins", the offline balance of a new player, is kept equal to it by a content test).
inline constexpr long long kNewPlayerCoins = 50;

/// Number of per-category progress counters ("c1" … "c38").
inline constexpr std::size_t kCategoryCount = 38;
/// Counter field and reply key names; entry n-1 is category n.
inline constexpr std::array<std::string_view, kCategoryCount> kCounterFields = {
    "c1",  "c2",  "c3",  "c4",  "c5",  "c6",  "c7",  "c8",  "c9",  "c10", "c11", "c12", "c13",
    "c14", "c15", "c16", "c17", "c18", "c19", "c20", "c21", "c22", "c23", "c24", "c25", "c26",
    "c27", "c28", "c29", "c30", "c31", "c32", "c33", "c34", "c35", "c36", "c37", "c38"};

// Point reply keys (record 0); the counters use kCounterFields.
inline constexpr std::string_view kKeyName = "name";
inline constexpr std::string_view kKeyLevel = "level";
inline constexpr std::string_view kKeyPoint = "point";
inline constexpr std::string_view kKeyGetBonus = "get_bonus";
inline constexpr std::string_view kKeyReview = "review";
inline constexpr std::string_view kKeyMoreGame = "moregame";
inline constexpr std::string_view kKeyMoreUrl = "moreurl";

/// Point reply key: the sequence number of the last point report applied (0: none).
inline constexpr std::string_view kKeyReportSeq = "report_seq";

// Transfer replies (record 0): the code (kKeyTransferCode, with kKeyValidHours) for the old
// device; the new device's secret (kKeySecret), keys and unlocked categories for the new one.
inline constexpr std::string_view kKeyTransferCode = "code";
inline constexpr std::string_view kKeyValidHours = "valid_hours";
inline constexpr std::string_view kKeyKeys = "keys";
inline constexpr std::string_view kKeyUnlocked = "unlocked";
/// Transfer codes: this many letters of an alphabet without look-alikes (no 0/O, 1/I), shown in
/// groups of four; typed in any case, with or without the dashes.
inline constexpr std::size_t kTransferCodeLength = 12;
inline constexpr std::string_view kTransferCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr int kTransferCodeValidHours = 24;

// System info reply keys (record 0).
inline constexpr std::string_view kKeyVersion = "version";
inline constexpr std::string_view kKeyNotice = "notice";
inline constexpr std::string_view kKeyEvent1 = "event1";
inline constexpr std::string_view kKeyFbServer = "fb_server";

// Rank reply keys (one record per row, best first).
inline constexpr std::string_view kKeyRankName = "name";
inline constexpr std::string_view kKeyLevelSum = "level_sum";
inline constexpr std::string_view kKeyDate = "date";
/// The longest date text of a rank row ("2027-01-04" today).
inline constexpr std::size_t kMaxDateLength = 32;
/// The longest more-games link and version text a reply may carry.
inline constexpr std::size_t kMaxLinkLength = 2048;
inline constexpr std::size_t kMaxVersionLength = 32;
/// A rank row's level sum is the sum of the player's counters, each at most 2^31 - 1.
inline constexpr long long kMaxLevelSum = static_cast<long long>(kCategoryCount) * 2147483647LL;
/// The rank reply never holds more rows than this.
inline constexpr int kMaxRankRows = 100;

// Own place reply keys.
inline constexpr std::string_view kKeyMyRank = "rank";
inline constexpr std::string_view kKeyPlayers = "players";

// The daily puzzle's leaderboard (the game is its only client). Both are URL-encoded POSTs.
/// Reports a finished daily puzzle: device_uid, date ("YYYY-MM-DD", UTC), difficulty, seconds,
/// words (the board's word count). One result per device, day and difficulty: the best is kept.
inline constexpr std::string_view kDailyReportPath = "/Lumigrid/daily/report";
/// A day's best results: date, difficulty and (optionally) device_uid for the player's own place.
inline constexpr std::string_view kDailyTopPath = "/Lumigrid/daily/top";
inline constexpr std::string_view kFieldDailyDate = "date";
inline constexpr std::string_view kFieldDailyDifficulty = "difficulty";
inline constexpr std::string_view kFieldDailySeconds = "seconds";
inline constexpr std::string_view kFieldDailyWords = "words";
/// Reply keys: {"top":[{"name":..,"seconds":..},..],"players":n,"place":n,"best":s}; place and
/// best only for a device with a result that day.
inline constexpr std::string_view kKeyDailyTop = "top";
inline constexpr std::string_view kKeyDailySeconds = "seconds";
inline constexpr std::string_view kKeyDailyPlayers = "players";
inline constexpr std::string_view kKeyDailyPlace = "place";
inline constexpr std::string_view kKeyDailyBest = "best";
inline constexpr int kMaxDailyRows = 100;
inline constexpr int kMaxDailyDifficulty = 15;
inline constexpr int kMaxDailyWords = 30;
inline constexpr int kMaxDailySeconds = 24 * 3600;

// Acknowledgement of the save requests: [{"result":"ok"}]; a refused request gets an HTTP error
// status and [{"result":"error","message":"..."}].
inline constexpr std::string_view kKeyResult = "result";
inline constexpr std::string_view kKeyMessage = "message";
inline constexpr std::string_view kResultOk = "ok";
inline constexpr std::string_view kResultError = "error";
/// The registration reply's record carries the device's secret under this key, once: when the
/// device has none yet.
inline constexpr std::string_view kKeySecret = "secret";

// Limits the server enforces.
inline constexpr std::size_t kMinDeviceIdLength = 10;
inline constexpr std::size_t kMaxDeviceIdLength = 128;
/// Names are 1 to 20 characters (Unicode code points).
inline constexpr std::size_t kMaxNameLength = 20;
/// Fields one form may hold; the game's largest request sends far fewer.
inline constexpr std::size_t kMaxFormFields = 64;

/// The device ids the server accepts: 10 to 128 printable ASCII characters, no spaces.
constexpr bool IsUsableDeviceId(std::string_view id) {
    if (id.size() < kMinDeviceIdLength || id.size() > kMaxDeviceIdLength) return false;
    for (const char c : id)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

}  // namespace lg::protocol
