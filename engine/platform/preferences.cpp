#include "engine/platform/preferences.h"
#include "engine/core/platform.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace lg {

namespace {

struct Store {
    std::string path;  // file the entries were read from; empty before first use
    JsonNode entries = JsonNode::Object();
};

Store& TheStore() { return Platform::Current().Get<Store>(); }

unsigned g_version = 0;

// The store of the current data folder, read from its file the first time.
Store& Current() {
    Store& s = TheStore();
    const std::string path = Preferences::FilePath();
    if (s.path == path) return s;
    ++g_version;
    s.path = path;
    s.entries = JsonNode::Object();
    // A store of a few settings: anything larger is not ours, and is kept aside like a broken one,
    // as is something that is not a file at all (a pipe, a device).
    ReadFailure why = ReadFailure::None;
    auto text = ReadTextFile(path, Preferences::kMaxFileBytes, &why);
    if (why == ReadFailure::Missing) return s;
    if (!text.ok() && why == ReadFailure::Unreadable) {
        Log::Error("[Preferences] " + text.error());
        return s;
    }
    auto parsed = text.ok() ? JsonNode::Parse(*text, 1u << 16) : Result<JsonNode>::Fail(text.error());
    if (parsed.ok() && parsed->IsObject()) {
        s.entries = *parsed;
        return s;
    }
    Log::Error("[Preferences] Cannot parse " + path + (parsed.ok() ? ": not an object" : ": " + parsed.error()));
    if (auto moved = KeepCorruptFileAside(path); moved.ok())
        Log::Error("[Preferences] Kept the unreadable file as " + *moved);
    else
        Log::Error("[Preferences] " + moved.error());
    return s;
}

}  // namespace

std::string Preferences::FilePath() { return Application::persistentDataPath() + "/preferences.json"; }

bool Preferences::HasKey(std::string_view key) { return Current().entries.Has(key); }

std::string Preferences::GetString(std::string_view key, std::string_view def) {
    JsonNode v = Current().entries[key];
    return v.IsString() ? v.AsString() : std::string(def);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Current().entries.Set(key, value);
    ++g_version;
}

int Preferences::GetInt(std::string_view key, int def) {
    JsonNode v = Current().entries[key];
    return v.IsNumber() ? v.AsInt() : def;
}

void Preferences::SetInt(std::string_view key, int value) {
    Current().entries.Set(key, value);
    ++g_version;
}

void Preferences::DeleteKey(std::string_view key) {
    Current().entries.Remove(key);
    ++g_version;
}

void Preferences::DeleteAll() {
    Current().entries = JsonNode::Object();
    ++g_version;
}

unsigned Preferences::Version() { return g_version; }

Status Preferences::Save() {
    Store& s = Current();
    // A file the next start would refuse to read would cost every setting in it: keep the last one.
    const std::string text = s.entries.Dump();
    if (text.size() > kMaxFileBytes) {
        Status st = Status::Fail("the settings would take " + std::to_string(text.size()) + " bytes, more than " +
                                 std::to_string(kMaxFileBytes));
        Log::Error("[Preferences] Cannot save: " + st.error());
        return st;
    }
    Status st = WriteFileAtomic(s.path, text, 0600);
    if (!st.ok()) Log::Error("[Preferences] Cannot save: " + st.error());
    return st;
}

void Preferences::Reload() {
    ++g_version;
    // FilePath() is never empty, so an empty path forces the next Current() to load, which moves
    // the counter once more.
    TheStore().path.clear();
    TheStore().entries = JsonNode::Object();
}

Result<std::string> KeepCorruptFileAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path + ".corrupt-" + stamp;
    std::string target = base;
    // rename() replaces an existing target, so a free name is sought first: a second file set
    // aside within the same second gets "-1" after its stamp, a third "-2".
    for (int n = 1; FileExists(target); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0)
        return Result<std::string>::Fail("cannot move " + path + " aside: " + std::strerror(errno));
    return target;
}

}  // namespace lg
