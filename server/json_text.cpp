#include "server/json_text.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "server/field_rules.h"

namespace lg::server {

void AppendJsonString(std::string& out, std::string_view value) {
    // Nearly every name is plain text: copied as it is. Anything that needs escaping or is not
    // UTF-8 goes through the library, so that the rare cases are exactly its output.
    bool plain = Utf8Length(value).has_value();
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (!plain) {
        out += nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out.push_back('"');
    out.append(value);
    out.push_back('"');
}

void AppendJsonNumber(std::string& out, std::int64_t value) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
}

}  // namespace lg::server
