/*
 * Checks and converts the values that requests carry (whole numbers, UTF-8 text, player names,
 * device ids) and turns ids and outside text into forms fit for storage or logs. Utf8Length is the
 * gate for the name code: NextCodePoint decodes without checking bounds or form, so its callers
 * must have had a count from Utf8Length first. CheckPlayerName and ShownName both follow that
 * order and share TrimSpaces; the first refuses a bad name, the second repairs a stored one.
 * Nothing here keeps state between calls.
 */
#include "server/field_rules.h"

#include <charconv>
#include <cstdio>

#include <openssl/evp.h>

#include "protocol/name_characters.h"
#include "protocol/protocol.h"

namespace lg::server {

std::optional<std::int64_t> ParseWholeDecimal(std::string_view text, std::int64_t min, std::int64_t max) {
    std::size_t digitsAt = (!text.empty() && text[0] == '-') ? 1 : 0;
    // True for empty text and for a lone "-", so at least one digit is sure from here on.
    if (digitsAt == text.size()) return std::nullopt;
    for (std::size_t i = digitsAt; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The digits are checked already, so what can still fail here is a number too large for 64
    // bits, such as 9223372036854775808.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

bool IsValidDeviceId(std::string_view id) { return protocol::IsUsableDeviceId(id); }

std::optional<std::size_t> Utf8Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    while (i < text.size()) {
        const unsigned char b = byte(i);
        std::uint32_t cp = 0;
        std::size_t extra = 0;
        std::uint32_t minimum = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            // The lead byte gives the first payload bits, the number of continuation bytes and the
            // smallest value that needs this length. For C3 A9 these are 3, one byte and 0x80, and
            // the loop below makes (3 << 6) | 0x29 = 0xE9.
            cp = b & 0x1F; extra = 1; minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F; extra = 2; minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07; extra = 3; minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + extra >= text.size()) return std::nullopt;  // truncated sequence
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char c = byte(i + k);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses overlong forms: C0 80 decodes to 0, which is below the 0x80 that two bytes must
        // reach.
        if (extra > 0 && cp < minimum) return std::nullopt;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += extra + 1;
        ++count;
    }
    return count;
}

namespace {

/// One code point of well-formed UTF-8 text at i (advanced past it).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

/// The text between the first and the last character that is not white space (well-formed UTF-8).
std::string_view TrimSpaces(std::string_view text) {
    // begin starts at the end of the text and end at 0, so text that is all white space leaves
    // begin past end and yields an empty view.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        if (!IsUnicodeSpace(NextCodePoint(text, i))) {
            if (begin == text.size()) begin = at;
            end = i;
        }
    }
    return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace

bool IsFormatCharacter(char32_t c) { return protocol::IsFormatCharacter(c); }

bool IsUnicodeSpace(char32_t c) { return protocol::IsUnicodeSpace(c); }

NameCheck CheckPlayerName(std::string_view raw) {
    if (!Utf8Length(raw)) return {NameProblem::Malformed, {}};
    bool format = false;
    for (std::size_t i = 0; i < raw.size();) {
        const char32_t c = NextCodePoint(raw, i);
        // Control characters: C0, DEL and C1. The white-space controls are refused as well:
        // a tab or a line break has no place even at the ends of a name.
        if (protocol::IsControlCharacter(c)) return {NameProblem::Malformed, {}};
        if (IsFormatCharacter(c)) format = true;
    }
    const std::string_view name = TrimSpaces(raw);
    // Length is counted after trimming, so spaces at the ends do not use up the limit. Trimming
    // cuts only between whole code points, which keeps the dereference valid.
    if (*Utf8Length(name) > protocol::kMaxNameLength) return {NameProblem::Malformed, {}};
    // Reported only after the length, so a name that is too long and also holds a format character
    // comes back as Malformed.
    if (format) return {NameProblem::FormatCharacter, {}};
    if (name.empty()) return {NameProblem::Blank, {}};
    return {NameProblem::None, std::string(name)};
}

bool IsValidPlayerName(std::string_view name) { return CheckPlayerName(name).problem == NameProblem::None; }

std::string ShownName(std::string_view stored) {
    if (!Utf8Length(stored)) return std::string(stored);  // the store holds only checked text
    std::string kept;
    kept.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size();) {
        const std::size_t at = i;
        if (!IsFormatCharacter(NextCodePoint(stored, i))) kept.append(stored.substr(at, i - at));
    }
    // Trimmed after the format characters are gone, because removing one can bring white space to
    // an end of the name.
    const std::string_view shown = TrimSpaces(kept);
    return shown.empty() ? std::string("Player") : std::string(shown);
}

std::string DeviceKey(std::string_view deviceId) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(deviceId.data(), deviceId.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string DeviceTag(std::string_view deviceId) { return DeviceKey(deviceId).substr(0, 8); }

std::string LogSafe(std::string_view text, std::size_t maxLength) {
    std::string out;
    for (const char ch : text) {
        if (out.size() >= maxLength) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(ch);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace lg::server
