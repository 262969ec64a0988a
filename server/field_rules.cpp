#include "server/field_rules.h"

#include <charconv>
#include <cstdio>

#include <openssl/evp.h>

#include "protocol/name_rule.h"
#include "protocol/protocol.h"

namespace lg::server {

std::optional<std::int64_t> ParseWholeDecimal(std::string_view text, std::int64_t min, std::int64_t max) {
    std::size_t digitsAt = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (digitsAt == text.size()) return std::nullopt;
    for (std::size_t i = digitsAt; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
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
        if (extra > 0 && cp < minimum) return std::nullopt;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += extra + 1;
        ++count;
    }
    return count;
}

bool IsFormatCharacter(char32_t c) { return protocol::IsFormatCharacter(c); }

bool IsUnicodeSpace(char32_t c) { return protocol::IsUnicodeSpace(c); }

NameCheck CheckPlayerName(std::string_view raw) {
    protocol::NameRuleResult rule = protocol::CheckName(raw);
    switch (rule.verdict) {
        case protocol::NameVerdict::Ok: return {NameProblem::None, std::move(rule.name)};
        case protocol::NameVerdict::Malformed:
        case protocol::NameVerdict::TooLong: return {NameProblem::Malformed, {}};
        case protocol::NameVerdict::Invisible: return {NameProblem::FormatCharacter, {}};
        case protocol::NameVerdict::TooManyMarks: return {NameProblem::TooManyMarks, {}};
        case protocol::NameVerdict::NoVisible: return {NameProblem::Blank, {}};
    }
    return {NameProblem::Malformed, {}};
}

bool IsValidPlayerName(std::string_view name) { return CheckPlayerName(name).problem == NameProblem::None; }

std::string ShownName(std::string_view stored) {
    std::string shown = protocol::MendName(stored, protocol::kMaxNameLength);
    return shown.empty() ? std::string("Player") : shown;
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
