#pragma once
// Settings read through a field table: one table per settings struct names each key the content
// may hold (a key path, "header.height"), the field it fills, its kind (from the field's type) and
// the range a number must keep. The field's own initial value is its default: an absent key
// leaves it. One reader walks a section against its table and says, with the file and the key
// path, what it could not take: a key no table names (a typo such as "awardCoinsEvryLevel"), a
// value of the wrong kind, a number out of range. Such a value leaves the field as it was.
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace lg {

/// What a settings reader could not take, one line each: "content/game.json: game_manager.x: ...".
class SettingsReport {
public:
    explicit SettingsReport(std::string file) : file_(std::move(file)) {}

    void Add(std::string_view path, std::string_view text);
    const std::vector<std::string>& problems() const { return problems_; }
    bool empty() const { return problems_.empty(); }
    const std::string& file() const { return file_; }
    /// Each problem at that level, "[tag] " in front.
    void LogAll(std::string_view tag, LogLevel level = LogLevel::Warning) const;

private:
    std::string file_;
    std::vector<std::string> problems_;
};

template <class S>
struct SettingField {
    /// A value the plain kinds do not cover (a name out of a list, a pair of numbers): takes the
    /// value into the settings (when there are any: a check reads into none), or says in *why
    /// what it should have been and leaves them.
    using Custom = std::function<bool(const JsonNode& value, S* settings, std::string* why)>;
    /// A key read by other code (a list of entries, a file name with its own checks): known here,
    /// read there.
    struct ReadElsewhere {};
    using Target = std::variant<int S::*, float S::*, bool S::*, std::string S::*, Color S::*, Custom, ReadElsewhere>;

    std::string_view key;
    Target field;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

template <class S>
using SettingsTable = std::vector<SettingField<S>>;

namespace settings_detail {

/// The value's kind for a kind of field, or the reason it is not: number text counts as a number,
/// and a number or "true"/"false" text as a boolean, as the JSON reader takes them.
bool ReadInt(const JsonNode& v, double* out, std::string* why);
bool ReadFloat(const JsonNode& v, double* out, std::string* why);
bool ReadBool(const JsonNode& v, bool* out, std::string* why);
bool ReadString(const JsonNode& v, std::string* out, std::string* why);
bool ReadColor(const JsonNode& v, Color* out, std::string* why);
std::string Quoted(const JsonNode& v);
std::string Join(std::string_view path, std::string_view key);
/// Each key of the object at path that no key path of the table reaches, with a near name.
void ReportUnknownKeys(const JsonNode& object, std::string_view path, const std::vector<std::string_view>& keys,
                       SettingsReport& report);
JsonNode At(const JsonNode& section, std::string_view keyPath, bool* present);
std::string RangeText(double min, double max);

}  // namespace settings_detail

/// Reads section (found at path in the report's file) into *settings by table and reports what
/// it could not take; with no settings it only checks. An absent section reads nothing and reports
/// nothing.
template <class S>
void ReadSettings(const JsonNode& section, std::string_view path, const SettingsTable<S>& table, S* settings,
                  SettingsReport& report) {
    using namespace settings_detail;
    if (section.IsNull()) return;
    if (!section.IsObject()) {
        report.Add(path, std::string("should be an object, not ") + section.KindName());
        return;
    }
    std::vector<std::string_view> keys;
    for (const SettingField<S>& f : table) keys.push_back(f.key);
    ReportUnknownKeys(section, path, keys, report);

    for (const SettingField<S>& f : table) {
        bool present = false;
        const JsonNode value = At(section, f.key, &present);
        if (!present) continue;
        const std::string where = Join(path, f.key);
        std::string why;
        auto number = [&](auto S::*member, bool (*read)(const JsonNode&, double*, std::string*)) {
            double d = 0;
            if (!read(value, &d, &why)) {
                report.Add(where, why + ", not " + Quoted(value));
                return;
            }
            if (d < f.min || d > f.max) {
                report.Add(where, Quoted(value) + " is outside " + RangeText(f.min, f.max));
                return;
            }
            using T = std::remove_reference_t<decltype(settings->*member)>;
            if (settings) settings->*member = static_cast<T>(d);
        };
        std::visit(
            [&](const auto& target) {
                using Target = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<Target, int S::*>) {
                    number(target, &ReadInt);
                } else if constexpr (std::is_same_v<Target, float S::*>) {
                    number(target, &ReadFloat);
                } else if constexpr (std::is_same_v<Target, bool S::*>) {
                    bool b = false;
                    if (ReadBool(value, &b, &why)) { if (settings) settings->*target = b; }
                    else report.Add(where, why + ", not " + Quoted(value));
                } else if constexpr (std::is_same_v<Target, std::string S::*>) {
                    std::string s;
                    if (ReadString(value, &s, &why)) { if (settings) settings->*target = std::move(s); }
                    else report.Add(where, why + ", not " + Quoted(value));
                } else if constexpr (std::is_same_v<Target, Color S::*>) {
                    Color c;
                    if (ReadColor(value, &c, &why)) { if (settings) settings->*target = c; }
                    else report.Add(where, why + ", not " + Quoted(value));
                } else if constexpr (std::is_same_v<Target, typename SettingField<S>::Custom>) {
                    if (target && !target(value, settings, &why)) report.Add(where, why + ", not " + Quoted(value));
                }
            },
            f.field);
    }
}

/// Reports what ReadSettings would, reading into nothing (for the content checker).
template <class S>
void CheckSettings(const JsonNode& section, std::string_view path, const SettingsTable<S>& table, SettingsReport& report) {
    ReadSettings<S>(section, path, table, nullptr, report);
}

}  // namespace lg
