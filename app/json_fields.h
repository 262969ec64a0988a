#pragma once
// Reading optional fields of game.json sections into settings: a key that is absent keeps the
// field's value, and a value of the wrong kind reads as that value too.
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/math.h"

namespace lg::json_fields {

inline void ReadInt(const JsonNode& n, const char* key, int* out) {
    if (n.Has(key)) *out = n[key].AsInt(*out);
}
inline void ReadFloat(const JsonNode& n, const char* key, float* out) {
    if (n.Has(key)) *out = n[key].AsFloat(*out);
}
inline void ReadBool(const JsonNode& n, const char* key, bool* out) {
    if (n.Has(key)) *out = n[key].AsBool(*out);
}
inline void ReadString(const JsonNode& n, const char* key, std::string* out) {
    if (n.Has(key)) *out = n[key].AsString(*out);
}
/// A colour in any form Color::Parse takes. False, with the field left as it was, when the key
/// holds something that is not a colour; the caller says so in its own words.
inline bool ReadColor(const JsonNode& n, const char* key, Color* out) {
    if (!n.Has(key)) return true;
    Color parsed;
    if (!Color::Parse(n[key].AsString(), &parsed)) return false;
    *out = parsed;
    return true;
}

/// A file of the content folder (the folder may be empty or end in a slash).
inline std::string ContentPath(const std::string& dir, const std::string& relative) {
    if (dir.empty()) return relative;
    if (dir.back() == '/') return dir + relative;
    return dir + "/" + relative;
}

/// The content folder's game.json, parsed. The error names the file and what went wrong; the
/// caller logs it with its own tag and level.
inline Result<JsonNode> ReadGameJson(const std::string& contentDir) {
    const std::string path = ContentPath(contentDir, "game.json");
    Result<std::string> text = ReadTextFile(path);
    if (!text.ok()) return Result<JsonNode>::Fail("Could not read " + path + ": " + text.error());
    Result<JsonNode> root = JsonNode::Parse(*text);
    if (!root.ok()) return Result<JsonNode>::Fail(path + " is not valid JSON: " + root.error());
    return root;
}

}  // namespace lg::json_fields
