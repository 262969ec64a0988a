#include "src/online/data_mgr.h"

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
#include "src/support/text.h"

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

int IntOf(const JsonNode& record, std::string_view key) {
    auto text = TextOf(record, key);
    return text ? DataMgr::ParseInt32(*text) : 0;
}

/// The records of a reply, or nullopt (logged) when it is not an array of objects.
std::optional<JsonNode> Records(const std::string& text, const char* handler) {
    auto parsed = JsonNode::Parse(text);
    if (!parsed.ok()) {
        Log::Warning(std::string("[DataMgr] ") + handler + ": reply is not JSON: " + parsed.error());
        return std::nullopt;
    }
    if (!parsed->IsArray()) {
        Log::Warning(std::string("[DataMgr] ") + handler + ": reply is not an array of records");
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
        Log::Warning(std::string("[DataMgr] ") + handler + ": reply holds no record");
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

Routine MakeDeviceIdRoutine(Ref<DataMgr> self) {
    CommonMgr* cm = CommonMgr::Instance();
    std::vector<HttpField> form = {{S(protocol::kFieldPlatformType), "0"},
                                   {S(protocol::kFieldDeviceUid), cm->DEVICE_UUID},
                                   {S(protocol::kFieldUserName), cm->USER_NAME}};
    HttpRequest request = co_await Http::PostForm(protocol::kMakeDeviceIdPath, std::move(form));
    if (!Succeeded(request)) co_return;
    // The reply only acknowledges; the player's record comes with the next request.
    if (!self) {
        Log::Warning("[DataMgr] Server client gone before the player's record was asked for");
        co_return;
    }
    self->StartRoutine(self->Get_QZ_Point());
}

enum class Reply { Point, SystemInfo, Rank, Logged, Ignored };

/// Sends one request and handles its reply as the kind says.
Routine RequestRoutine(Ref<DataMgr> self, std::string_view path, std::optional<std::vector<HttpField>> form,
                       Reply reply) {
    HttpRequest request;
    if (form) request = co_await Http::PostForm(path, std::move(*form));
    else request = co_await Http::Get(path);
    if (!Succeeded(request)) co_return;
    switch (reply) {
        case Reply::Logged: Log::Info(request.text()); co_return;
        case Reply::Ignored: co_return;
        default: break;
    }
    if (!self) {
        Log::Warning("[DataMgr] Server client gone; reply dropped");
        co_return;
    }
    if (reply == Reply::Point) self->DispGetQZPoint(request.text());
    else if (reply == Reply::SystemInfo) self->DispGetQZSystemInfo(request.text());
    else self->DispGetQZRankNoWeb(request.text());
}

// Routines that read the common manager when they start, not when they are made.
Routine GetPointRoutine(Ref<DataMgr> self) {
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUidGetPoint), CommonMgr::Instance()->DEVICE_UUID}};
    co_await RequestRoutine(self, protocol::kGetPointPath, std::move(form), Reply::Point);
}

Routine SavePointRoutine(Ref<DataMgr> self, std::int64_t point) {
    CommonMgr* cm = CommonMgr::Instance();
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUid), cm->DEVICE_UUID},
                                   {S(protocol::kFieldGamePoint), std::to_string(point)},
                                   {S(protocol::kFieldGameLevel), std::to_string(cm->LEVEL_MY)}};
    for (int n = 1; n <= CommonMgr::kCategoryCount; ++n)
        form.emplace_back(S(protocol::kCounterFields[n - 1]), std::to_string(cm->Category(n)));
    co_await RequestRoutine(self, protocol::kSavePointPath, std::move(form), Reply::Logged);
}

Routine SaveNameRoutine(Ref<DataMgr> self) {
    CommonMgr* cm = CommonMgr::Instance();
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUid), cm->DEVICE_UUID},
                                   {S(protocol::kFieldUserName), cm->USER_NAME}};
    co_await RequestRoutine(self, protocol::kSaveNamePath, std::move(form), Reply::Logged);
}

Routine SaveMoreGameTypeRoutine(Ref<DataMgr> self) {
    std::vector<HttpField> form = {{S(protocol::kFieldDeviceUid), CommonMgr::Instance()->DEVICE_UUID}};
    co_await RequestRoutine(self, protocol::kSaveMoreGameTypePath, std::move(form), Reply::Ignored);
}

}  // namespace

void DataMgr::Awake() {
    CommonMgr* common = CommonMgr::Instance();
    common->DEVICE_UUID = Application::deviceUniqueIdentifier();
    // Cleared in OnDestroy, before this component can go away.
    common->systemInfoRequest = [self = Ref<DataMgr>(this)] { return self->Get_QZ_SystemInfo(); };
}

void DataMgr::OnDestroy() {
    if (instance.get() != this || !CommonMgr::Exists()) return;
    CommonMgr::Instance()->systemInfoRequest = nullptr;
}

Routine DataMgr::MakeDeviceId() { return MakeDeviceIdRoutine(Ref<DataMgr>(this)); }
Routine DataMgr::Get_QZ_Point() { return GetPointRoutine(Ref<DataMgr>(this)); }
Routine DataMgr::Save_QZ_Point(std::int64_t point) { return SavePointRoutine(Ref<DataMgr>(this), point); }
Routine DataMgr::Save_QZ_Name() { return SaveNameRoutine(Ref<DataMgr>(this)); }
Routine DataMgr::Save_QZ_MoreGameType() { return SaveMoreGameTypeRoutine(Ref<DataMgr>(this)); }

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
        Log::Warning("[DataMgr] DispGetQZPoint: reply has no integer \"point\"");
        return;
    }
    CommonMgr* cm = CommonMgr::Instance();
    // A record without a name or link keeps the ones already held, so both stay usable strings.
    if (auto name = TextOf(*record, protocol::kKeyName)) cm->USER_NAME = *name;
    cm->LEVEL_MY = IntOf(*record, protocol::kKeyLevel);
    cm->SetCredits(*point);
    cm->APP_BONUS_DB = IntOf(*record, protocol::kKeyGetBonus);
    cm->APP_REVIEW_DB = IntOf(*record, protocol::kKeyReview);
    cm->APP_MOREAPP_DB = IntOf(*record, protocol::kKeyMoreGame);
    if (auto url = TextOf(*record, protocol::kKeyMoreUrl)) cm->APP_MOREURL_DB = *url;
    for (int n = 1; n <= CommonMgr::kCategoryCount; ++n) cm->Category(n) = IntOf(*record, protocol::kCounterFields[n - 1]);
    if (cm->LEVEL_MY > kMaxPlayerLevel) cm->LEVEL_MY = kCappedPlayerLevel;
    cm->internet_connect = true;
    cm->reflash_cash = true;
}

void DataMgr::DispGetQZSystemInfo(const std::string& text) {
    auto record = FirstRecord(text, "DispGetQZSystemInfo");
    if (!record) return;
    CommonMgr* cm = CommonMgr::Instance();
    // A missing version reads as an empty text, which never opens the update notice.
    cm->APP_VERSION_DB = TextOf(*record, protocol::kKeyVersion).value_or("");
    cm->APP_NOICE_DB = IntOf(*record, protocol::kKeyNotice);
    cm->FB_HIDE = IntOf(*record, protocol::kKeyEvent1);
    cm->FB_SERVER = IntOf(*record, protocol::kKeyFbServer);
    if (cm->check_version == 0) cm->check_version = 1;
}

void DataMgr::DispGetQZRankNoWeb(const std::string& text) {
    auto records = Records(text, "DispGetQZRankNoWeb");
    if (!records) return;
    CommonMgr* cm = CommonMgr::Instance();
    const int count = records->Count();
    for (int i = 0; i < protocol::kMaxRankRows && i < count; ++i) {
        JsonNode row = (*records)[i];
        if (!row.IsObject() || !row.Has(protocol::kKeyLevelSum)) break;
        cm->RankName[i] = TextOf(row, protocol::kKeyRankName);
        cm->RankLevel[i] = TextOf(row, protocol::kKeyLevelSum);
        cm->RankDate[i] = TextOf(row, protocol::kKeyDate);
    }
    cm->reflash_rankdb = true;
}

}  // namespace lg
