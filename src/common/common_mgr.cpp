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
#include "protocol/name_characters.h"
#include "src/common/base64.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/support/checked_number.h"

namespace lg {

namespace {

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
    return this->*kCategoryFields[n - 1];
}

std::string CommonMgr::EncodeCredits(std::int64_t credits) {
    const auto u = static_cast<std::uint64_t>(credits);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return Base64Encode(bytes);
}

std::optional<std::int64_t> CommonMgr::DecodeCredits(std::string_view stored) {
    auto bytes = Base64Decode(stored);
    if (!bytes || bytes->size() < 8) return std::nullopt;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(static_cast<unsigned char>((*bytes)[i])) << (8 * i);
    return static_cast<std::int64_t>(u);
}

std::string CommonMgr::NameForServer(std::string_view name) {
    std::u32string points;
    if (!utf8::Decode(name, &points)) {
        // Keep what decodes; a stored name with a broken byte must still register.
        std::string mended;
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x80) mended.push_back(c);
        return NameForServer(mended);
    }
    // Controls and invisible format characters (a right-to-left override, a zero-width space)
    // are dropped rather than sent: the server refuses a name holding one.
    std::u32string kept;
    for (char32_t c : points)
        if (!protocol::IsControlCharacter(c) && !protocol::IsFormatCharacter(c)) kept.push_back(c);
    // The server counts the name without the spaces at its ends, and a blank name is no name.
    auto trimEnd = [&kept] {
        while (!kept.empty() && protocol::IsUnicodeSpace(kept.back())) kept.pop_back();
    };
    std::size_t start = 0;
    while (start < kept.size() && protocol::IsUnicodeSpace(kept[start])) ++start;
    kept.erase(0, start);
    trimEnd();
    if (kept.size() > kMaxNameLength) kept.resize(kMaxNameLength);
    trimEnd();
    return kept.empty() ? kDefaultName : utf8::Encode(kept);
}

namespace {

/// The first bytes of text, at most maxBytes, cut before a character that does not fit whole.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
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
        points.clear();
        for (char c : text)
            if (static_cast<unsigned char>(c) < 0x80) points.push_back(static_cast<char32_t>(c));
    }
    std::u32string kept;
    for (char32_t c : points) {
        if (kept.size() >= maxCharacters) break;
        if (!protocol::IsControlCharacter(c) && !protocol::IsFormatCharacter(c)) kept.push_back(c);
    }
    return utf8::Encode(kept);
}

void CommonMgr::LoadAllDatas() {
    LoadName();
    LoadCredits();
    LoadSoundSetting();
}

void CommonMgr::SaveAllDatas() {
    SaveName();
    SaveCredits();
    SaveSoundSetting();
    Preferences::Save();
}

void CommonMgr::LoadName() {
    USER_NAME = Preferences::HasKey(USER_NAME_KEY) ? Preferences::GetString(USER_NAME_KEY) : kDefaultName;
}

void CommonMgr::SaveName() { Preferences::SetString(USER_NAME_KEY, USER_NAME); }

void CommonMgr::LoadCredits() {
    credits_ = 0;
    // A damaged entry reads as no entry rather than as some arbitrary balance.
    if (Preferences::HasKey(CREDITS_KEY))
        if (auto c = DecodeCredits(Preferences::GetString(CREDITS_KEY)))
            credits_ = CheckedNumber(*c, 0, std::numeric_limits<int>::max(), "[CommonMgr]", "stored credits");
}

void CommonMgr::SaveCredits() { Preferences::SetString(CREDITS_KEY, EncodeCredits(credits_)); }

void CommonMgr::LoadSoundSetting() {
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
        SaveAllDatas();
        return;
    }
    if (!SystemInfo_Finish) return;
    if (systemInfoRequest) {
        StartRoutine(systemInfoRequest());
    } else {
        Log::Warning("[CommonMgr] No server client to ask for the system info");
    }
}

Routine CommonMgr::ShowVeskPopup(std::string contents, std::string title) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) co_return;
    co_await engine->scenes().LoadAdditiveAsync(VeskPopupMgr::kSceneName);
    // Finds active objects only: a copy already showing a message has its manager object
    // switched off, so each message takes the copy its own load made.
    GameObject* managerObject = GameObject::Find(VeskPopupMgr::kManagerObjectName);
    if (!managerObject) {
        Log::Warning(std::string("[CommonMgr] No message popup to show: ") + contents);
        co_return;
    }
    managerObject->SetActive(false);
    if (VeskPopupMgr* popup = managerObject->GetComponent<VeskPopupMgr>()) popup->ShowPopup(contents, title);
}

void CommonMgr::OnApplicationQuit() { SaveAllDatas(); }

}  // namespace lg
