#pragma once
// JSON text of the replies that are written for every request, built directly instead of through
// a document: the bytes are the same as the JSON library writes (compact, UTF-8 kept as it is).
#include <cstdint>
#include <string>
#include <string_view>

namespace lg::server {

/// Appends value as a JSON string, quotes included, exactly as the JSON library would write it
/// (invalid UTF-8 replaced by U+FFFD).
void AppendJsonString(std::string& out, std::string_view value);

/// Appends a whole number.
void AppendJsonNumber(std::string& out, std::int64_t value);

}  // namespace lg::server
