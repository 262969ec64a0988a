#pragma once
// The one rule for player names, applied by the game when a name is entered and by the server
// when one arrives, so that what the player sees, what the game stores and what the rank list
// shows are the same name. Built on utf8proc (the Unicode character database and normalisation),
// not on hand tables.
//
// A name is NFC-normalised and trimmed of white space at both ends; then it must be 1 to
// kMaxNameLength code points of well-formed UTF-8 and hold none of: control characters,
// default-ignorable code points (zero widths, bidirectional controls, fillers, variation
// selectors...), other format characters, unassigned, private-use and surrogate code points,
// noncharacters, line and paragraph separators, more than kMaxMarksPerCharacter combining marks
// on one character. And something in it must be visible: a letter, digit, punctuation or symbol.
#include <cstddef>
#include <string>
#include <string_view>

namespace lg::protocol {

/// Combining marks one character may carry; a tower of them overdraws its neighbours' rows.
inline constexpr int kMaxMarksPerCharacter = 2;

enum class NameVerdict {
    Ok,
    Malformed,     ///< Not UTF-8, or holds a control character.
    TooLong,       ///< More than kMaxNameLength characters once normalised and trimmed.
    Invisible,     ///< Holds a character that shows as nothing or not at all (see above).
    TooManyMarks,  ///< A character carries more than kMaxMarksPerCharacter combining marks.
    NoVisible,     ///< Nothing in it shows: empty, white space, blank patterns.
};

/// A name checked: `name` (normalised and trimmed) is meant to be kept when verdict is Ok.
struct NameRuleResult {
    NameVerdict verdict = NameVerdict::Ok;
    std::string name;
};

/// Checks a name as sent or typed.
NameRuleResult CheckName(std::string_view text);

/// The name with everything the rule refuses taken out (controls, invisible characters, marks
/// past the limit; broken UTF-8 bytes), normalised, trimmed and cut to maxLength characters.
/// Empty when nothing visible is left. CheckName accepts every non-empty result.
std::string MendName(std::string_view text, std::size_t maxLength);

/// Whether one code point is refused wherever it stands (controls aside).
bool IsInvisibleCharacter(char32_t c);
/// C0, DEL and C1 controls.
bool IsControlCharacter(char32_t c);
/// Unicode category Cf.
bool IsFormatCharacter(char32_t c);
/// The Unicode White_Space property.
bool IsUnicodeSpace(char32_t c);

}  // namespace lg::protocol
