/*
 * Moves the player's name, credits, report numbers and sound switches between memory and the
 * preference store, and tidies texts that go to or come from the game server. Init loads
 * everything; later changes in memory reach the store only through the Save methods, which a pause
 * or a quit runs together. Credits and report numbers are stored as encoded text, so their loaders
 * parse it and drop what does not fit the format. A return to the foreground starts the system
 * info request instead.
 */
#include "src/common/common_mgr.h"

#include <cassert>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/utf8.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"
#include "protocol/name_rule.h"
#include "src/common/base64.h"
#include "src/support/checked_number.h"

namespace lg {

namespace {

// Ordered by category number, with CATEGORY_n at index n - 1; Category relies on that order, so an
// entry out of place would silently hand out another counter.
constexpr int CommonMgr::* kCategoryFields[CommonMgr::kCategoryCount] = {
    &CommonMgr::CATEGORY_1,  &CommonMgr::CATEGORY_2,  &CommonMgr::CATEGORY_3,  &CommonMgr::CATEGORY_4,
    &CommonMgr::CATEGORY_5,  &CommonMgr::CATEGORY_6,  &CommonMgr::CATEGORY_7,  &CommonMgr::CATEGORY_8,
    &CommonMgr::CATEGORY_9,  &CommonMgr::CATEGORY_10, &CommonMgr::CATEGORY_11, &CommonMgr::CATEGORY_12,
    &CommonMgr::CATEGORY_13, &CommonMgr::CATEGORY_14, &CommonMgr::CATEGORY_15, &CommonMgr::CATEGORY_16,
    &CommonMgr::CATEGORY_17, &CommonMgr::CATEGORY_18, &CommonMgr::CATEGORY_19, &CommonMgr::CATEGORY_20,
    &CommonMgr::CATEGORY_21, &CommonMgr::CATEGORY_22, &CommonMgr::CATEGORY_23, &CommonMgr::CATEGORY_24,
    &CommonMgr::CATEGORY_25, &CommonMgr::CATEGORY_26, &CommonMgr::CATEGORY_27, &CommonMgr::CATEGORY_28,
    &CommonMgr::CATEGORY_29, &CommonMgr::CATEGORY_30, &CommonMgr::CATEGORY_31, &CommonMgr::CATEGORY_32,
    &CommonMgr::CATEGORY_33, &CommonMgr::CATEGORY_34, &CommonMgr::CATEGORY_35, &CommonMgr::CATEGORY_36,
    &CommonMgr::CATEGORY_37, &CommonMgr::CATEGORY_38,
};

}  // namespace

void CommonMgr::Init() {
    GameObject::DontDestroyOnLoad(gameObject());
    LoadAllDatas();
    m_nSDKLevel = GetSDKLevel();
}

// This build runs on desktop platforms only, where there is no Android API level to read.
int CommonMgr::GetSDKLevel() const { return kNonAndroidSdkLevel; }

int& CommonMgr::Category(int n) {
    assert(n >= 1 && n <= kCategoryCount && "category numbers run from 1 to 38");
    // The assert vanishes when NDEBUG is defined, so callers must keep n in range themselves; 38
    // reads the last entry, index 37.
    return this->*kCategoryFields[n - 1];
}

std::string CommonMgr::EncodeCredits(std::int64_t credits) {
    const auto u = static_cast<std::uint64_t>(credits);
    std::string bytes(8, '\0');
    // Shifting the unsigned value fixes the byte order on any machine: 300 (0x012C) gives 2C, 01
    // and six zero bytes.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return Base64Encode(bytes);
}

std::optional<std::int64_t> CommonMgr::DecodeCredits(std::string_view stored) {
    auto bytes = Base64Decode(stored);
    if (!bytes || bytes->size() < 8) return std::nullopt;
    std::uint64_t u = 0;
    // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set all
    // the higher bits. Bytes after the eighth are ignored.
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(static_cast<unsigned char>((*bytes)[i])) << (8 * i);
    return static_cast<std::int64_t>(u);
}

std::string CommonMgr::NameForServer(std::string_view name) {
    // The shared name rule mends rather than refuses: what it takes out (controls, invisible
    // characters, towers of marks) the server would refuse, and a blank name is no name.
    std::string mended = protocol::MendName(name, kMaxNameLength);
    return mended.empty() ? kDefaultName : mended;
}

namespace {

/// The first bytes of text, at most maxBytes, cut before a character that does not fit whole.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte left out. While it is a UTF-8 continuation byte the cut lies
    // inside a character, so it moves back to that character's lead byte: with maxBytes 4, "abcé"
    // (5 bytes) becomes "abc".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string CommonMgr::NameFromServer(std::string_view name) {
    return NameForServer(CutAtCharacter(name, kMaxServerTextBytes));
}

std::string CommonMgr::TextFromServer(std::string_view text, std::size_t maxCharacters) {
    text = CutAtCharacter(text, kMaxServerTextBytes);
    std::u32string points;
    if (!utf8::Decode(text, &points)) {
        // Text that does not decode as a whole keeps only its ASCII bytes, so one bad byte also
        // costs every accented letter.
        points.clear();
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x80) points.push_back(static_cast<char32_t>(c));
    }
    std::u32string kept;
    for (char32_t c : points) {
        // Counts the characters kept, so dropped control and format characters do not use up the
        // limit.
        if (kept.size() >= maxCharacters) break;
        if (!protocol::IsControlCharacter(c) && !protocol::IsFormatCharacter(c)) kept.push_back(c);
    }
    return utf8::Encode(kept);
}

void CommonMgr::LoadAllDatas() {
    LoadName();
    LoadCredits();
    LoadReports();
    LoadSoundSetting();
}

void CommonMgr::SaveAllDatas() {
    SaveName();
    SaveCredits();
    SaveReports();
    SaveSoundSetting();
    // The setters above only change the store's values; one flush at the end covers all four
    // groups.
    Preferences::Save();
}

void CommonMgr::LoadName() {
    // Only a missing key gives the default; a stored empty name stays empty.
    USER_NAME = Preferences::HasKey(USER_NAME_KEY) ? Preferences::GetString(USER_NAME_KEY) : kDefaultName;
}

void CommonMgr::SaveName() { Preferences::SetString(USER_NAME_KEY, USER_NAME); }

void CommonMgr::LoadCredits() {
    // Cleared first, so that loading again with a missing or damaged entry does not leave the
    // earlier balance in place.
    credits_ = 0;
    // A damaged entry reads as no entry rather than as some arbitrary balance.
    if (Preferences::HasKey(CREDITS_KEY))
        if (auto c = DecodeCredits(Preferences::GetString(CREDITS_KEY)))
            credits_ = CheckedNumber(*c, 0, std::numeric_limits<int>::max(), "[CommonMgr]", "stored credits");
}

void CommonMgr::SaveCredits() { Preferences::SetString(CREDITS_KEY, EncodeCredits(credits_)); }

namespace {

std::optional<std::int64_t> PositiveNumber(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the loop needs no overflow
    // check. Zero and leading zeros pass; a sign or a space does not.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

/// Reports kept unconfirmed at most: enough for a long time offline, small to store.
constexpr std::size_t kMaxUnconfirmedReports = 32;

}  // namespace

void CommonMgr::LoadReports() {
    report_seq = 0;
    unconfirmed_reports.clear();
    // A damaged entry reads as none: at worst a report is counted from the confirmed balance.
    if (Preferences::HasKey(REPORT_SEQ_KEY)) report_seq = PositiveNumber(Preferences::GetString(REPORT_SEQ_KEY)).value_or(0);
    if (!Preferences::HasKey(UNCONFIRMED_REPORTS_KEY)) return;
    const std::string text = Preferences::GetString(UNCONFIRMED_REPORTS_KEY);
    std::size_t at = 0;
    // Damaged items are skipped and do not count towards the limit: "5:120,x,7:300" gives (5, 120)
    // and (7, 300).
    while (at < text.size() && unconfirmed_reports.size() < kMaxUnconfirmedReports) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view item = std::string_view(text).substr(at, end - at);
        const std::size_t colon = item.find(':');
        const auto seq = PositiveNumber(item.substr(0, colon));
        // An item without a colon has no point and is refused here, even when its number reads
        // well.
        const auto point = colon == std::string_view::npos ? std::nullopt : PositiveNumber(item.substr(colon + 1));
        if (seq && point) unconfirmed_reports.emplace_back(*seq, *point);
        // Steps over the comma; after the last item this lies past the end of the text and ends
        // the loop.
        at = end + 1;
    }
}

void CommonMgr::SaveReports() {
    // Written once there is something to keep: a game that never reported stores nothing new.
    if (report_seq == 0 && unconfirmed_reports.empty()) {
        Preferences::DeleteKey(UNCONFIRMED_REPORTS_KEY);
        return;
    }
    Preferences::SetString(REPORT_SEQ_KEY, std::to_string(report_seq));
    std::string text;
    for (const auto& [seq, point] : unconfirmed_reports) {
        if (!text.empty()) text += ',';
        text += std::to_string(seq) + ":" + std::to_string(point);
    }
    // With a sequence number but no open reports this stores an empty text, which loads as an
    // empty list.
    Preferences::SetString(UNCONFIRMED_REPORTS_KEY, text);
}

std::optional<std::int64_t> CommonMgr::PointTheServerApplied() const {
    std::optional<std::int64_t> point;
    // The list runs from oldest to newest, so the last match wins: with (5, 120), (6, 150), (7,
    // 180) and server_report_seq 6, the answer is 150.
    for (const auto& [seq, reported] : unconfirmed_reports) {
        if (seq <= server_report_seq) point = reported;
    }
    return point;
}

void CommonMgr::LoadSoundSetting() {
    // With nothing stored, music starts off and sound on, the same as the members' initial values.
    menuMusic_ = Preferences::HasKey(MENU_MUSIC_KEY) ? Preferences::GetInt(MENU_MUSIC_KEY) : 0;
    menuSound_ = Preferences::HasKey(MENU_SOUND_KEY) ? Preferences::GetInt(MENU_SOUND_KEY) : 1;
}

void CommonMgr::SaveSoundSetting() {
    Preferences::SetInt(MENU_MUSIC_KEY, menuMusic_);
    Preferences::SetInt(MENU_SOUND_KEY, menuSound_);
}

void CommonMgr::OnApplicationPause(bool paused) {
    if (paused) {
        if (analyticsOnPause)
            Analytics::LogEvent("Pause", {{USER_NAME, "App Pause SpinTime : Index(True)"}});
        // Saved on every pause, because a system may end a background app without a quit call.
        SaveAllDatas();
        return;
    }
    // Until SystemInfo_Finish is raised, coming back to the foreground asks for nothing.
    if (!SystemInfo_Finish) return;
    if (systemInfoRequest) {
        StartRoutine(systemInfoRequest());
    } else {
        Log::Warning("[CommonMgr] No server client to ask for the system info");
    }
}

void CommonMgr::OnApplicationQuit() { SaveAllDatas(); }

}  // namespace lg
