#pragma once
// The rules every request value passes before it reaches the database, and the short tag that
// stands for a device in logs (a device id is the player's only key, so it is never logged whole).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lg::server {

/// A whole decimal integer: an optional '-' and one or more digits, nothing else ("1e3", "0x10",
/// " 5", "+5", "NaN" and values outside [min, max] are refused).
std::optional<std::int64_t> ParseWholeDecimal(std::string_view text, std::int64_t min, std::int64_t max);

/// 10 to 128 printable ASCII characters, no spaces.
bool IsValidDeviceId(std::string_view id);

/// What is wrong with a player name as sent, if anything.
enum class NameProblem {
    None,
    Malformed,         ///< Not UTF-8, holds a control character, or more than 20 characters.
    FormatCharacter,   ///< Holds a character that shows as nothing or not at all (protocol/name_rule.h).
    Blank,             ///< Nothing visible: white space, blank patterns.
    TooManyMarks,      ///< A character carries a tower of combining marks.
};

/// A name checked and trimmed: the name to store is `name` when problem is None.
struct NameCheck {
    NameProblem problem = NameProblem::None;
    std::string name;
};

/// The name rule both sides share (protocol/name_rule.h): NFC, white space trimmed at both ends,
/// 1 to 20 characters of well-formed UTF-8 with nothing invisible, no tower of marks and
/// something visible, so that no name can pass for another or for none on the rank list.
NameCheck CheckPlayerName(std::string_view name);

/// CheckPlayerName finds nothing wrong.
bool IsValidPlayerName(std::string_view name);

/// A stored name as others see it on the rank list: mended by the name rule; "Player" when
/// nothing is left. Names stored before the rule stay harmless.
std::string ShownName(std::string_view stored);

/// Unicode category Cf.
bool IsFormatCharacter(char32_t c);
/// The Unicode White_Space property.
bool IsUnicodeSpace(char32_t c);

/// Number of code points of well-formed UTF-8, or nullopt when it is not well formed (overlong
/// forms, surrogates, values past U+10FFFF, truncated sequences).
std::optional<std::size_t> Utf8Length(std::string_view text);

/// SHA-256 of the device id as 64 lower-case hex digits: the key players are stored under.
std::string DeviceKey(std::string_view deviceId);

/// The first 8 hex digits of DeviceKey: enough to follow one device through a log.
std::string DeviceTag(std::string_view deviceId);

/// Outside text made fit for a log line: at most maxLength bytes, anything but printable ASCII
/// shown as \xNN.
std::string LogSafe(std::string_view text, std::size_t maxLength = 40);

}  // namespace lg::server
