/*
 * Does the untyped work behind ReadSettings. That template first has ReportUnknownKeys compare the
 * section's keys with the table, then for each field fetches the value with At and converts it
 * with the Read function for its kind. A Read function that fails puts only the "should be" half
 * of the message in *why; the caller adds what was found, through Quoted. The problems gather in a
 * SettingsReport, which LogAll writes out.
 */
#include "src/support/settings_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/log.h"

namespace lg {

void SettingsReport::Add(std::string_view path, std::string_view text) {
    problems_.push_back(file_ + ": " + std::string(path) + ": " + std::string(text));
}

void SettingsReport::LogAll(std::string_view tag, LogLevel level) const {
    for (const std::string& p : problems_) Log::Write(level, "[" + std::string(tag) + "] " + p);
}

namespace settings_detail {

namespace {

bool NumberOf(const JsonNode& v, double* out) {
    if (v.IsNumber()) {
        *out = v.AsDouble();
        return true;
    }
    if (!v.IsString()) return false;
    // Number text reads as the number, as everywhere in the game's JSON; nothing else may follow.
    const std::string text = v.AsString();
    // On empty text strtod would stop at the start, which is also the end, and "" would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The end test refuses "12px" and "12 ", though strtod skips leading blanks. Text such as
    // "1e999" or "nan" does parse, hence the isfinite test.
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

// Edits that turn a into b (insert, delete, change one letter), for the near-name hint.
std::size_t Distance(std::string_view a, std::string_view b) {
    // One row stands in for the whole edit table: after i rounds row[j] is the cost of turning the
    // first i letters of a into the first j of b. At the start that is j inserts.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Here row[j] still belongs to the previous round (delete), row[j - 1] to this one
            // (insert), and diagonal is the previous round's j - 1 (keep or change).
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Here prefix is the key path from the section down to object, empty at the top, and is what the
// table's keys are matched against; path is where the section lies in the file and only goes into
// messages.
void Walk(const JsonNode& object, const std::string& prefix, std::string_view path,
          const std::vector<std::string_view>& keys, SettingsReport& report) {
    for (const std::string& k : object.Keys()) {
        const std::string full = prefix.empty() ? k : prefix + "." + k;
        const bool exact = std::find(keys.begin(), keys.end(), std::string_view(full)) != keys.end();
        // A key the table names is not entered, even if it holds an object: its value is left to
        // the field's own reader.
        if (exact) continue;
        // The closing dot keeps a key "head" from passing as the start of "header.height".
        const std::string below = full + ".";
        const bool inner = std::any_of(keys.begin(), keys.end(), [&](std::string_view t) { return StartsWith(t, below); });
        if (inner) {
            const JsonNode child = object[k];
            if (child.IsObject()) Walk(child, full, path, keys, report);
            else report.Add(Join(path, full), std::string("should be an object, not ") + child.KindName());
            continue;
        }
        // The names this object may hold, for the nearest one to a typo.
        std::string nearest;
        // Only names at most two edits away are suggested; on a tie the earlier table entry stays.
        std::size_t best = 3;
        const std::string here = prefix.empty() ? std::string() : prefix + ".";
        for (std::string_view t : keys) {
            if (!StartsWith(t, here)) continue;
            std::string_view name = t.substr(here.size());
            // Cuts the table's key down to the step at this depth: inside "header",
            // "header.size.x" gives "size".
            name = name.substr(0, name.find('.'));
            const std::size_t d = Distance(k, name);
            if (d < best) {
                best = d;
                nearest = std::string(name);
            }
        }
        std::string text = "is not a setting this game reads";
        if (!nearest.empty()) text += " (did you mean \"" + nearest + "\"?)";
        report.Add(Join(path, full), text);
    }
}

}  // namespace

bool ReadInt(const JsonNode& v, double* out, std::string* why) {
    double d = 0;
    // Accepts 3, 3.0 and "3" but not 3.5. The limit keeps the later cast to int in range; being
    // symmetric, it makes -2147483647 the lowest value taken.
    if (!NumberOf(v, &d) || d != std::trunc(d) || std::fabs(d) > 2147483647.0) {
        *why = "should be a whole number";
        return false;
    }
    *out = d;
    return true;
}

bool ReadFloat(const JsonNode& v, double* out, std::string* why) {
    // The value stays a double so that ReadSettings can test the field's range before narrowing it
    // to float.
    if (!NumberOf(v, out)) {
        *why = "should be a number";
        return false;
    }
    return true;
}

bool ReadBool(const JsonNode& v, bool* out, std::string* why) {
    if (v.IsBool()) {
        *out = v.AsBool();
        return true;
    }
    // A number is true when it is not 0, as the game's JSON reads it.
    if (v.IsNumber()) {
        *out = v.AsDouble() != 0;
        return true;
    }
    // Text must match exactly: "True" and "1" are refused, though the number 1 is taken.
    if (v.IsString() && (v.AsString() == "true" || v.AsString() == "false")) {
        *out = v.AsString() == "true";
        return true;
    }
    *why = "should be true or false";
    return false;
}

bool ReadString(const JsonNode& v, std::string* out, std::string* why) {
    if (!v.IsString()) {
        *why = "should be text";
        return false;
    }
    *out = v.AsString();
    return true;
}

bool ReadColor(const JsonNode& v, Color* out, std::string* why) {
    if (!v.IsString() || !Color::Parse(v.AsString(), out)) {
        *why = "should be a colour";
        return false;
    }
    return true;
}

std::string Quoted(const JsonNode& v) {
    if (v.IsString()) return "\"" + v.AsString() + "\"";
    if (v.IsNumber() || v.IsBool()) return v.AsString();
    return v.KindName();
}

std::string Join(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    return std::string(path) + "." + std::string(key);
}

void ReportUnknownKeys(const JsonNode& object, std::string_view path, const std::vector<std::string_view>& keys,
                       SettingsReport& report) {
    Walk(object, "", path, keys, report);
}

JsonNode At(const JsonNode& section, std::string_view keyPath, bool* present) {
    JsonNode node = section;
    while (true) {
        // For "header.height" the first round steps into "header"; the second finds no dot, so
        // head is all that remains, "height", and the loop ends.
        const std::size_t dot = keyPath.find('.');
        const std::string_view head = keyPath.substr(0, dot);
        if (!node.Has(head)) {
            *present = false;
            return JsonNode();
        }
        node = node[head];
        if (dot == std::string_view::npos) break;
        keyPath = keyPath.substr(dot + 1);
    }
    *present = true;
    return node;
}

std::string RangeText(double min, double max) {
    auto number = [](double d) {
        std::ostringstream out;
        // Default stream formatting keeps six significant digits: 0.5 prints as "0.5", 1000000 as
        // "1e+06".
        out << d;
        return out.str();
    };
    // A field with neither limit does not get here from ReadSettings, as no number fails its range
    // test.
    if (std::isinf(min)) return "the range up to " + number(max);
    if (std::isinf(max)) return "the range from " + number(min);
    return number(min) + ".." + number(max);
}

}  // namespace settings_detail

}  // namespace lg
