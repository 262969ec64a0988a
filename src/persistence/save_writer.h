#pragma once
// Text form of the save file: compact JSON, no whitespace between tokens, keys in record order.
#include <string>

#include "engine/core/json.h"

namespace lg {

/// Writes save records as compact JSON text.
class SaveWriter {
public:
    /// The text of a value: objects as {"k":v,...} in key order, arrays as [a,...], strings
    /// quoted with standard JSON escapes (a quote, a backslash or a control character would
    /// otherwise break the whole file), booleans as true/false, integers in decimal. Bytes that
    /// are not valid UTF-8 become U+FFFD, since the reader rejects the file otherwise.
    static std::string Write(const JsonNode& value);
    /// Appends the text of value to out.
    static void Write(const JsonNode& value, std::string& out);
    /// A quoted, escaped JSON string.
    static void WriteString(std::string_view text, std::string& out);
};

}  // namespace lg
