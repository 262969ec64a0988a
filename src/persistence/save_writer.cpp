/*
 * Turns a record tree into JSON text by walking it recursively and appending to one string, which
 * lets the caller build a whole file in a single buffer. Object keys and string values both pass
 * through WriteString, which escapes what JSON forbids and uses Utf8Length to copy well-formed
 * sequences whole and replace stray bytes.
 */
#include "src/persistence/save_writer.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace lg {

namespace {

using ojson = nlohmann::ordered_json;

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and fail the range
    // tests below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    unsigned int cp;
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms and F5 upwards only values past U+10FFFF, hence
    // the limits. The mask keeps the lead byte's payload and each later byte adds six bits: E2 82
    // AC gives 2, then 0x82, then 0x20AC.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1Fu; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0Fu; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07u; }
    else return 0;
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop
    // below from reading past the end.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        // Continuation bytes have the form 10xxxxxx.
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void WriteValue(const ojson& v, std::string& out) {
    switch (v.type()) {
        case ojson::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out.push_back(',');
                first = false;
                SaveWriter::WriteString(it.key(), out);
                out.push_back(':');
                WriteValue(it.value(), out);
            }
            out.push_back('}');
            break;
        }
        case ojson::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& e : v) {
                if (!first) out.push_back(',');
                first = false;
                WriteValue(e, out);
            }
            out.push_back(']');
            break;
        }
        case ojson::value_t::string: SaveWriter::WriteString(v.get_ref<const std::string&>(), out); break;
        case ojson::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case ojson::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
        // Kept apart from the signed case because values above the signed 64-bit maximum would
        // turn negative there.
        case ojson::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
        // Records hold integers only; a fraction that came in with a stored record goes back out
        // as the JSON number it was rather than breaking the file.
        case ojson::value_t::number_float: out += v.dump(); break;
        default: out += "null"; break;
    }
}

}  // namespace

void SaveWriter::WriteString(std::string_view text, std::string& out) {
    static const char* kHex = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (c < 0x20) {
            switch (c) {
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
            }
            ++i;
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (std::size_t n = Utf8Length(text, i); n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // This is U+FFFD in UTF-8. Moving on by one byte only keeps a quote after a broken
            // sequence visible to the escaping: the bytes E2 82 22 give two replacement characters
            // and then an escaped quote.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out.push_back('"');
}

void SaveWriter::Write(const JsonNode& value, std::string& out) {
    // A node without a value still writes null, so that a key already written does not end up
    // without one.
    if (const ojson* raw = value.Raw()) WriteValue(*raw, out);
    else out += "null";
}

std::string SaveWriter::Write(const JsonNode& value) {
    std::string out;
    Write(value, out);
    return out;
}

}  // namespace lg
