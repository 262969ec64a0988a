#include "src/online/data_mgr.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "protocol/protocol.h"
#include "src/common/common_mgr.h"
#include "src/support/checked_number.h"
#include "src/support/text.h"
#include "src/support/texts.h"

namespace lg {

namespace {

constexpr int kMaxPlayerLevel = 1057;
constexpr int kCappedPlayerLevel = 1058;

std::string S(std::string_view v) { return std::string(v); }

template <class T>
std::optional<T> ParseDecimal(std::string_view s) {
    s = TrimWhitespace(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

/// The text of a reply value: a string as it is, a number or bool as its JSON text; nullopt when
/// the key is missing.
std::optional<std::string> TextOf(const JsonNode& record, std::string_view key) {
    if (!record.Has(key)) return std::nullopt;
    JsonNode v = record[key];
    if (v.IsNull()) return std::nullopt;
    return v.AsString();
}

/// The text of a reply value that should be a string or a number; nullopt (logged) for an object,
/// an array or a bool, which no text field ever is.
std::optional<std::string> ScalarTextOf(const JsonNode& record, std::string_view key, const char* handler) {
    if (!record.Has(key)) return std::nullopt;
    JsonNode v = record[key];
    if (v.IsNull()) return std::nullopt;
    if (!v.IsString() && !v.IsNumber()) {
        Log::Warning("DataMgr", std::string("") + handler + ": \"" + std::string(key) + "\" is not a text");
        return std::nullopt;
    }
    return v.AsString();
}

int IntOf(const JsonNode& record, std::string_view key) {
    auto text = TextOf(record, key);
    return text ? DataMgr::ParseInt32(*text) : 0;
}

/// The records of a reply, or nullopt (logged) when it is not an array of objects.
std::optional<JsonNode> Records(const std::string& text, const char* handler) {
    auto parsed = JsonNode::Parse(text);
    if (!parsed.ok()) {
        Log::Warning("DataMgr", std::string("") + handler + ": reply is not JSON: " + parsed.error());
        return std::nullopt;
    }
    if (!parsed->IsArray()) {
        Log::Warning("DataMgr", std::string("") + handler + ": reply is not an array of records");
        return std::nullopt;
    }
    return *parsed;
}

/// The first record, or nullopt (logged) when there is none.
std::optional<JsonNode> FirstRecord(const std::string& text, const char* handler) {
    auto records = Records(text, handler);
    if (!records) return std::nullopt;
    JsonNode first = (*records)[0];
    if (!first.IsObject()) {
        Log::Warning("DataMgr", std::string("") + handler + ": reply holds no record");
        return std::nullopt;
    }
    return first;
}

/// Logs "Error : " + the transport's text when the request failed.
bool Succeeded(const HttpRequest& request) {
    if (request.error().empty()) return true;
    Log::Error("Error : " + request.error());
    return false;
}

/// Tells the game manager that the start-up chain stopped at a request.
void ChainStopped(const char* where) {
    Log::Warning("DataMgr", std::string("The start-up chain stopped at ") + where);
    CommonMgr* cm = CommonMgr::Instance();
    cm->server_not_answering = true;
    cm->sync.connection.Invoke(ConnectionState::NotAnswering);
}

/// No leaderboard could be had (the request failed or its reply could not be read).
void RankFailed() {
    CommonMgr* cm = CommonMgr::Instance();
    cm->rank_request_failed = true;
    cm->sync.rankList.Invoke(RankList{true, {}});
}

constexpr int kHttpBadRequest = 400;

/// The form of a write: the device field, the device's secret when it has one, then the rest.
std::vector<HttpField> DeviceForm(std::vector<HttpField> rest) {
    CommonMgr* cm = CommonMgr::Instance();
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUid), cm->DEVICE_UUID}};
    if (!cm->DEVICE_SECRET.empty()) form.push_back({S(protocol::kFieldDeviceSecret), cm->DEVICE_SECRET});
    for (auto& field : rest) form.push_back(std::move(field));
    return form;
}

/// Keeps the secret a registration reply hands out (once, when the device had none).
void KeepSecret(const std::string& replyText) {
    auto parsed = JsonNode::Parse(replyText);
    if (!parsed.ok() || !parsed->IsArray()) return;
    JsonNode record = (*parsed)[0];
    if (!record.IsObject() || !record.Has(protocol::kKeySecret)) return;
    const std::string secret = record[protocol::kKeySecret].AsString();
    if (secret.empty()) return;
    CommonMgr::Instance()->DEVICE_SECRET = secret;
    if (!Application::SetDeviceSecret(secret)) {
        Log::Error("DataMgr", "The device secret could not be kept; writes from the next launch will be refused");
    }
}

Routine MakeDeviceIdRoutine(Ref<DataMgr> self) {
    CommonMgr* cm = CommonMgr::Instance();
    // The server refuses a name outside its rule, so the rule is applied before sending; should
    // the server still refuse the name, the default one registers, so a name never locks the
    // player out of the record.
    std::string name = CommonMgr::NameForServer(cm->USER_NAME);
    HttpRequest request;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<HttpField> form = DeviceForm({{S(protocol::kFieldUserName), name}});
        form.insert(form.begin(), {S(protocol::kFieldPlatformType), "0"});
        request = co_await Http::PostForm(protocol::kMakeDeviceIdPath, std::move(form));
        if (request.status() != kHttpBadRequest || name == CommonMgr::kDefaultName) break;
        Log::Warning("DataMgr", "The server refused the name \"" + name + "\"; registering as " +
                     CommonMgr::kDefaultName);
        name = CommonMgr::kDefaultName;
    }
    if (!Succeeded(request)) {
        ChainStopped("the device registration");
        co_return;
    }
    KeepSecret(request.text());
    // The reply only acknowledges; the player's record comes with the next request.
    if (!self) {
        Log::Warning("DataMgr", "Server client gone before the player's record was asked for");
        co_return;
    }
    self->StartRoutine(self->Get_QZ_Point());
}

/// A rank row's level sum as decimal text, within what the counters can add up to; a value that is
/// no number or out of range is logged and shown clamped (or empty), never as it came.
std::optional<std::string> LevelSumOf(const JsonNode& row) {
    auto text = ScalarTextOf(row, protocol::kKeyLevelSum, "DispGetQZRankNoWeb");
    if (!text) return std::nullopt;
    auto value = ParseDecimal<std::int64_t>(*text);
    if (!value) {
        Log::Warning("DataMgr", "DispGetQZRankNoWeb: \"level_sum\" is not a whole number");
        return std::string();
    }
    return std::to_string(
        CheckedNumber(*value, 0, protocol::kMaxLevelSum, "[DataMgr] DispGetQZRankNoWeb:", "level_sum"));
}

enum class Reply { Point, SystemInfo, Rank, MyRank, Logged, Ignored };

/// A save request's reply for the log, tagged with the request it answers (and kept short: it
/// is the server's text).
void LogReply(std::string_view request, const std::string& text) {
    constexpr std::size_t kMax = 200;
    std::string shown = text.size() > kMax ? text.substr(0, kMax) + "..." : text;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    Log::Info("DataMgr", std::string(request) + " reply: " + shown);
}

/// Sends one request and handles its reply as the kind says. The player's record and the first
/// system info belong to the start-up chain: when they fail, or their reply cannot be read, the
/// chain stops and the game manager hears of it.
Routine RequestRoutine(Ref<DataMgr> self, std::string_view path, std::optional<std::vector<HttpField>> form,
                       Reply reply) {
    CommonMgr* cm = CommonMgr::Instance();
    const bool chain = reply == Reply::Point || (reply == Reply::SystemInfo && cm->check_version == 0);
    HttpRequest request;
    if (form) request = co_await Http::PostForm(path, std::move(*form));
    else request = co_await Http::Get(path);
    if (!Succeeded(request)) {
        if (reply == Reply::Rank) RankFailed();
        if (chain) {
            // Asked again when the chain is tried again.
            if (reply == Reply::SystemInfo) cm->SystemInfo_Finish = false;
            ChainStopped(reply == Reply::Point ? "the player's record" : "the system info");
        }
        co_return;
    }
    switch (reply) {
        case Reply::Logged: LogReply("Save name", request.text()); co_return;
        case Reply::Ignored: co_return;
        default: break;
    }
    if (!self) {
        Log::Warning("DataMgr", "Server client gone; reply dropped");
        co_return;
    }
    if (reply == Reply::Point) {
        const bool before = cm->internet_connect;
        self->DispGetQZPoint(request.text());
        if (!cm->internet_connect && !before) ChainStopped("the player's record");
    } else if (reply == Reply::SystemInfo) {
        self->DispGetQZSystemInfo(request.text());
        if (chain && cm->check_version == 0) {
            cm->SystemInfo_Finish = false;
            ChainStopped("the system info");
        }
    } else if (reply == Reply::MyRank) {
        self->DispGetQZMyRank(request.text());
    } else {
        // The handler tells of a reply it cannot read.
        self->DispGetQZRankNoWeb(request.text());
    }
}

// Routines that read the common manager when they start, not when they are made.
Routine GetPointRoutine(Ref<DataMgr> self) {
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUidGetPoint), CommonMgr::Instance()->DEVICE_UUID}};
    co_await RequestRoutine(self, protocol::kGetPointPath, std::move(form), Reply::Point);
}

// Point reports go out one at a time, in the order they were made: two in flight at once could
// land in either order, and the server keeps the last. While one is in flight the next waits; of
// several waiting only the newest is sent, since each report carries the whole record.
Routine SavePointRoutine(Ref<DataMgr> self, std::int64_t point) {
    const std::uint64_t ticket = self ? self->NextPointTicket() : 0;
    while (self && self->PointReportInFlight()) co_await NextFrame();
    if (CommonMgr::Instance()->hold_point_reports) {
        CommonMgr::Instance()->unsent_progress = true;
        Log::Info("DataMgr", "Point report kept on the device until the next sync");
        co_return;
    }
    if (self && ticket < self->LatestPointTicket()) {
        Log::Info("DataMgr", "A newer point report replaces the one of " + std::to_string(point));
        co_return;
    }
    // Cleared however the routine ends, an abandoned one too, so the queue never sticks.
    struct InFlight {
        Ref<DataMgr> owner;
        explicit InFlight(Ref<DataMgr> o) : owner(std::move(o)) {
            if (owner) owner->SetPointReportInFlight(true);
        }
        ~InFlight() {
            if (owner) owner->SetPointReportInFlight(false);
        }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
    };
    std::optional<InFlight> inFlight;
    inFlight.emplace(self);
    CommonMgr* cm = CommonMgr::Instance();
    // Numbered, so the server applies it once and a later sync can tell whether it landed.
    const std::int64_t seq = ++cm->report_seq;
    std::vector<HttpField> form = DeviceForm({{S(protocol::kFieldGamePoint), std::to_string(point)},
                                              {S(protocol::kFieldGameLevel), std::to_string(cm->LEVEL_MY)}});
    for (int n = 1; n <= CommonMgr::kCategoryCount; ++n)
        form.emplace_back(S(protocol::kCounterFields[n - 1]), std::to_string(cm->Category(n)));
    form.emplace_back(S(protocol::kFieldReportSeq), std::to_string(seq));
    HttpRequest request = co_await Http::PostForm(protocol::kSavePointPath, std::move(form));
    inFlight.reset();
    if (!Succeeded(request)) {
        // The progress stays on the device; the next successful sync reports it. The server may
        // have applied this report all the same (its answer lost): that is told by its number.
        cm->unsent_progress = true;
        if (request.status() == 0 || request.status() >= 500) {
            cm->unconfirmed_reports.emplace_back(seq, point);
            if (cm->unconfirmed_reports.size() > 32) cm->unconfirmed_reports.erase(cm->unconfirmed_reports.begin());
        }
        // No reply at all from a server that is set (a build with none plays offline by design).
        if (request.status() == 0 && !Http::baseUrl().empty()) {
            cm->report_unanswered = true;
            cm->sync.connection.Invoke(ConnectionState::ReportUnanswered);
        }
        co_return;
    }
    cm->unconfirmed_reports.clear();
    cm->server_report_seq = std::max(cm->server_report_seq, seq);
    cm->unsent_progress = false;
    cm->server_credits = point;
    LogReply("Save point", request.text());
}

Routine SaveNameRoutine(Ref<DataMgr> self) {
    CommonMgr* cm = CommonMgr::Instance();
    std::vector<HttpField> form = DeviceForm({{S(protocol::kFieldUserName), CommonMgr::NameForServer(cm->USER_NAME)}});
    co_await RequestRoutine(self, protocol::kSaveNamePath, std::move(form), Reply::Logged);
}

Routine MyRankRoutine(Ref<DataMgr> self) {
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUid), CommonMgr::Instance()->DEVICE_UUID}};
    co_await RequestRoutine(self, protocol::kMyRankPath, std::move(form), Reply::MyRank);
}

Routine SaveMoreGameTypeRoutine(Ref<DataMgr> self) {
    std::vector<HttpField> form = DeviceForm({});
    co_await RequestRoutine(self, protocol::kSaveMoreGameTypePath, std::move(form), Reply::Ignored);
}

void TransferFailed(const HttpRequest& request, const char* what) {
    CommonMgr* cm = CommonMgr::Instance();
    cm->transfer_failed = true;
    if (request.status() == 403) {
        cm->transfer_message = TextTable::Get(texts::kTransferUnknown);
    } else if (request.status() == 429) {
        cm->transfer_message = TextTable::Get(texts::kTransferTooMany);
    } else {
        cm->transfer_message = TextTable::Get(texts::kTransferUnreachable);
    }
    Log::Warning("DataMgr", std::string("") + what + " failed: " +
                 (request.error().empty() ? std::to_string(request.status()) : request.error()));
    cm->sync.transfer.Invoke(TransferResult{TransferResult::Kind::Failed, cm->transfer_message, 0, {}});
}

Routine MakeTransferCodeRoutine(Ref<DataMgr> self, int keys, std::string unlocked) {
    std::vector<HttpField> form =
        DeviceForm({{S(protocol::kFieldKeys), std::to_string(std::max(0, keys))}, {S(protocol::kFieldUnlocked), unlocked}});
    HttpRequest request = co_await Http::PostForm(protocol::kMakeTransferCodePath, std::move(form));
    (void)self;
    std::optional<JsonNode> record = request.error().empty() ? FirstRecord(request.text(), "MakeTransferCode") : std::nullopt;
    const std::string code = record ? TextOf(*record, protocol::kKeyTransferCode).value_or("") : "";
    if (code.empty()) {
        TransferFailed(request, "Asking for a transfer code");
        co_return;
    }
    CommonMgr* cm = CommonMgr::Instance();
    cm->TRANSFER_CODE = code;
    cm->transfer_code_ready = true;
    cm->sync.transfer.Invoke(TransferResult{TransferResult::Kind::CodeReady, code, 0, {}});
}

Routine UseTransferCodeRoutine(Ref<DataMgr> self, std::string code) {
    CommonMgr* cm = CommonMgr::Instance();
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUid), cm->DEVICE_UUID}, {S(protocol::kFieldTransferCode), code}};
    HttpRequest request = co_await Http::PostForm(protocol::kUseTransferCodePath, std::move(form));
    std::optional<JsonNode> record = request.error().empty() ? FirstRecord(request.text(), "UseTransferCode") : std::nullopt;
    if (!record || !record->Has(protocol::kKeySecret)) {
        TransferFailed(request, "Handing in a transfer code");
        co_return;
    }
    KeepSecret(request.text());
    cm->transfer_keys = IntOf(*record, protocol::kKeyKeys);
    cm->transfer_unlocked = TextOf(*record, protocol::kKeyUnlocked).value_or("");
    // The record is this device's now: fetched as at start-up, then handed to the game manager.
    std::vector<HttpField> read = {{S(protocol::kFieldDeviceUidGetPoint), cm->DEVICE_UUID}};
    HttpRequest point = co_await Http::PostForm(protocol::kGetPointPath, std::move(read));
    if (!Succeeded(point) || !self) {
        cm->transfer_failed = true;
        cm->transfer_message = TextTable::Get(texts::kTransferNotLoaded);
        cm->sync.transfer.Invoke(TransferResult{TransferResult::Kind::Failed, cm->transfer_message, 0, {}});
        co_return;
    }
    self->DispGetQZPoint(point.text());
    cm->unconfirmed_reports.clear();
    cm->unsent_progress = false;
    cm->transfer_done = true;
    cm->sync.transfer.Invoke(
        TransferResult{TransferResult::Kind::Done, {}, cm->transfer_keys, cm->transfer_unlocked});
}

}  // namespace

void DataMgr::Awake() {
    CommonMgr* common = CommonMgr::Instance();
    // A stored id is kept whenever the server would take it: its record may be the player's.
    Application::SetDeviceIdCheck([](std::string_view id) { return protocol::IsUsableDeviceId(id); });
    common->DEVICE_UUID = Application::deviceUniqueIdentifier();
    common->DEVICE_SECRET = Application::deviceSecret();
    // Cleared in OnDestroy, before this component can go away.
    common->systemInfoRequest = [self = Ref<DataMgr>(this)] { return self->Get_QZ_SystemInfo(); };
}

void DataMgr::OnDestroy() {
    if (instance.get() != this || !CommonMgr::Exists()) return;
    CommonMgr::Instance()->systemInfoRequest = nullptr;
}

const std::string& DataMgr::NoticePicturePath(int type) const {
    static const std::string none;
    switch (type) {
        case 0: return urlWebPopup1;
        case 1: return urlWebPopup2;
        case 2: return urlWebPopup3;
        case 3: return urlWebPopup4;
        default: return none;
    }
}

Routine DataMgr::MakeDeviceId() { return MakeDeviceIdRoutine(Ref<DataMgr>(this)); }
Routine DataMgr::Get_QZ_Point() { return GetPointRoutine(Ref<DataMgr>(this)); }
Routine DataMgr::Save_QZ_Point(std::int64_t point) { return SavePointRoutine(Ref<DataMgr>(this), point); }
namespace {

Routine ReportDailyRoutine(Ref<DataMgr> self, std::vector<HttpField> form, std::function<void(int, int)> placed) {
    HttpRequest request = co_await Http::PostForm(protocol::kDailyReportPath, std::move(form));
    if (!self || !Succeeded(request)) co_return;
    auto reply = JsonNode::Parse(request.text());
    if (!reply || !reply->IsArray() || reply->Count() < 1) {
        Log::Warning("DataMgr", "The daily report's reply is not readable");
        co_return;
    }
    const JsonNode record = (*reply)[0];
    if (placed && record.Has(std::string(protocol::kKeyDailyPlace)))
        placed(record[std::string(protocol::kKeyDailyPlace)].AsInt(), record[std::string(protocol::kKeyDailyPlayers)].AsInt());
}

}  // namespace

Routine DataMgr::ReportDaily(std::string date, int difficulty, int seconds, int words,
                             std::function<void(int place, int players)> placed) {
    // A result is a write: it carries the device's secret like every other.
    std::vector<HttpField> form = DeviceForm({{S(protocol::kFieldDailyDate), std::move(date)},
                                              {S(protocol::kFieldDailyDifficulty), std::to_string(difficulty)},
                                              {S(protocol::kFieldDailySeconds), std::to_string(seconds)},
                                              {S(protocol::kFieldDailyWords), std::to_string(words)}});
    return ReportDailyRoutine(Ref<DataMgr>(this), std::move(form), std::move(placed));
}

Routine DataMgr::Save_QZ_Name() { return SaveNameRoutine(Ref<DataMgr>(this)); }
Routine DataMgr::Save_QZ_MoreGameType() { return SaveMoreGameTypeRoutine(Ref<DataMgr>(this)); }
Routine DataMgr::MakeTransferCode(int keys, std::string unlocked) {
    return MakeTransferCodeRoutine(Ref<DataMgr>(this), keys, std::move(unlocked));
}
Routine DataMgr::UseTransferCode(std::string code) { return UseTransferCodeRoutine(Ref<DataMgr>(this), std::move(code)); }
Routine DataMgr::Get_QZ_MyRank() { return MyRankRoutine(Ref<DataMgr>(this)); }

Routine DataMgr::Get_QZ_SystemInfo() {
    return RequestRoutine(Ref<DataMgr>(this), protocol::kGetSystemInfoPath, std::nullopt, Reply::SystemInfo);
}

Routine DataMgr::Get_QZ_RankNoWeb() {
    return RequestRoutine(Ref<DataMgr>(this), protocol::kRankPath, std::nullopt, Reply::Rank);
}

int DataMgr::ParseInt32(const std::string& text) { return ParseDecimal<int>(text).value_or(0); }

void DataMgr::DispGetQZPoint(const std::string& text) {
    auto record = FirstRecord(text, "DispGetQZPoint");
    if (!record) return;
    // The credits are the one value the record cannot do without; check it before storing anything.
    auto pointText = TextOf(*record, protocol::kKeyPoint);
    std::optional<std::int64_t> point = pointText ? ParseDecimal<std::int64_t>(*pointText) : std::nullopt;
    if (!point) {
        Log::Warning("DataMgr", "DispGetQZPoint: reply has no integer \"point\"");
        return;
    }
    // Coins are counted in an int on the device and are never negative.
    *point = CheckedNumber(*point, 0, std::numeric_limits<int>::max(), "[DataMgr] DispGetQZPoint:", "point");
    CommonMgr* cm = CommonMgr::Instance();
    // A record without a name or link keeps the ones already held, so both stay usable strings.
    // Cut and cleaned by the rule names are sent under before anything stores, shows or logs it.
    if (auto name = ScalarTextOf(*record, protocol::kKeyName, "DispGetQZPoint"))
        cm->USER_NAME = CommonMgr::NameFromServer(*name);
    cm->LEVEL_MY = static_cast<int>(CheckedNumber(IntOf(*record, protocol::kKeyLevel), 0,
                                                  std::numeric_limits<int>::max(), "[DataMgr] DispGetQZPoint:", "level"));
    cm->SetCredits(*point);
    cm->server_credits = *point;
    cm->APP_BONUS_DB = IntOf(*record, protocol::kKeyGetBonus);
    cm->APP_REVIEW_DB = IntOf(*record, protocol::kKeyReview);
    cm->APP_MOREAPP_DB = IntOf(*record, protocol::kKeyMoreGame);
    if (auto url = ScalarTextOf(*record, protocol::kKeyMoreUrl, "DispGetQZPoint"))
        cm->APP_MOREURL_DB = CommonMgr::TextFromServer(*url, protocol::kMaxLinkLength);
    // Counters are never negative; the game caps them at each category's level count when it applies them.
    for (int n = 1; n <= CommonMgr::kCategoryCount; ++n)
        cm->Category(n) = static_cast<int>(CheckedNumber(IntOf(*record, protocol::kCounterFields[n - 1]), 0,
                                                         std::numeric_limits<int>::max(), "[DataMgr] DispGetQZPoint:",
                                                         protocol::kCounterFields[n - 1]));
    if (auto seq = TextOf(*record, protocol::kKeyReportSeq)) {
        cm->server_report_seq = ParseDecimal<std::int64_t>(*seq).value_or(0);
        // Numbers go on from the server's, after a reinstall or a move to this device too.
        cm->report_seq = std::max(cm->report_seq, cm->server_report_seq);
    }
    if (cm->LEVEL_MY > kMaxPlayerLevel) cm->LEVEL_MY = kCappedPlayerLevel;
    cm->internet_connect = true;
    cm->reflash_cash = true;
    PlayerRecord result;
    result.credits = cm->Credits();
    result.level = cm->LEVEL_MY;
    result.name = cm->USER_NAME;
    for (int n = 1; n <= CommonMgr::kCategoryCount; ++n) result.counters[static_cast<std::size_t>(n - 1)] = cm->Category(n);
    cm->sync.playerRecord.Invoke(result);
}

void DataMgr::DispGetQZSystemInfo(const std::string& text) {
    auto record = FirstRecord(text, "DispGetQZSystemInfo");
    if (!record) return;
    CommonMgr* cm = CommonMgr::Instance();
    // A missing version reads as an empty text, which never opens the update notice.
    cm->APP_VERSION_DB = CommonMgr::TextFromServer(
        ScalarTextOf(*record, protocol::kKeyVersion, "DispGetQZSystemInfo").value_or(""), protocol::kMaxVersionLength);
    cm->APP_NOICE_DB = IntOf(*record, protocol::kKeyNotice);
    cm->FB_HIDE = IntOf(*record, protocol::kKeyEvent1);
    cm->FB_SERVER = IntOf(*record, protocol::kKeyFbServer);
    if (cm->check_version != 0) return;
    cm->check_version = 1;
    cm->sync.connection.Invoke(ConnectionState::Synchronised);
}

void DataMgr::DispGetQZMyRank(const std::string& text) {
    auto record = FirstRecord(text, "DispGetQZMyRank");
    if (!record) return;
    const auto rank = ParseDecimal<std::int64_t>(TextOf(*record, protocol::kKeyMyRank).value_or(""));
    const auto players = ParseDecimal<std::int64_t>(TextOf(*record, protocol::kKeyPlayers).value_or(""));
    if (!rank || !players || *rank < 1 || *players < *rank) {
        Log::Warning("DataMgr", "DispGetQZMyRank: reply has no place among the players");
        return;
    }
    CommonMgr* cm = CommonMgr::Instance();
    cm->MyRankPosition = *rank;
    cm->MyRankPlayers = *players;
    cm->reflash_myrank = true;
    cm->sync.ownStanding.Invoke(OwnStanding{*rank, *players});
}

void DataMgr::DispGetQZRankNoWeb(const std::string& text) {
    auto records = Records(text, "DispGetQZRankNoWeb");
    if (!records) {
        RankFailed();
        return;
    }
    CommonMgr* cm = CommonMgr::Instance();
    RankList list;
    const int count = records->Count();
    for (int i = 0; i < protocol::kMaxRankRows && i < count; ++i) {
        JsonNode row = (*records)[i];
        if (!row.IsObject() || !row.Has(protocol::kKeyLevelSum)) break;
        // A row without a name has no player; a name of the wrong kind still holds a place.
        if (row.Has(protocol::kKeyRankName) && !row[protocol::kKeyRankName].IsNull())
            cm->RankName[i] = CommonMgr::NameFromServer(
                ScalarTextOf(row, protocol::kKeyRankName, "DispGetQZRankNoWeb").value_or(""));
        else
            cm->RankName[i] = std::nullopt;
        cm->RankLevel[i] = LevelSumOf(row);
        if (auto date = ScalarTextOf(row, protocol::kKeyDate, "DispGetQZRankNoWeb"))
            cm->RankDate[i] = CommonMgr::TextFromServer(*date, protocol::kMaxDateLength);
        else
            cm->RankDate[i] = std::nullopt;
        list.rows.push_back(RankRow{cm->RankName[i], cm->RankLevel[i], cm->RankDate[i]});
    }
    cm->reflash_rankdb = true;
    cm->sync.rankList.Invoke(list);
}

}  // namespace lg
