#pragma once
// BoardCode: the short text that names a board, so a player can send one to a friend. A code says
// how to build the board (category, difficulty or size, seed, the content it draws from; for a
// puzzle the player made, its title and words too), never the letters themselves.
//
// The text is URL-safe Base64 (A-Z a-z 0-9 - _, no padding) of: a version byte, a kind byte, the
// kind's fields, and a CRC-16 of everything before it. The first byte stays the version and the
// last two the check in every later version, so an old game can tell a newer code from a damaged
// one. Codes are outside input (a pasted text, the page's address, a command line): decoding is
// strict and bounded, and every refusal says what is wrong in words a player understands.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// A decoded board code: the recipe of one board.
struct BoardCode {
    enum class Kind : std::uint8_t {
        /// A casual board of a category at one of the content's difficulties.
        Difficulty = 0,
        /// A casual board of a category at a size and word count of its own.
        Size = 1,
        /// A puzzle a player made: its title and words.
        Custom = 2,
        /// A numbered level of a category.
        Level = 3,
    };

    /// The version this build writes and the newest it reads.
    static constexpr int kVersion = 1;
    /// Longest text Decode looks at; a longer one is refused before any decoding.
    static constexpr std::size_t kMaxTextLength = 2048;
    /// Limits of what a code may ask for.
    static constexpr int kMinSide = 4;
    static constexpr int kMaxSide = 20;
    static constexpr int kMaxWordCount = 30;
    static constexpr int kMinCustomWords = 3;
    static constexpr int kMaxCustomWords = 20;
    static constexpr int kMinWordLetters = 3;
    static constexpr int kMaxWordLetters = 12;
    static constexpr int kMaxTitleLength = 30;  // characters (code points)
    static constexpr int kMaxSaveIdLength = 40;

    /// The version the code was written with (Decode keeps it; Encode writes it).
    int version = kVersion;
    Kind kind = Kind::Difficulty;
    /// Save id of the category (Difficulty, Size, Level).
    std::string category;
    /// Index into the content's difficulties (Difficulty).
    int difficulty = 0;
    /// Board size (Size, Custom) and word count (Size).
    int rows = 0;
    int cols = 0;
    int wordCount = 0;
    /// Level index (Level).
    int level = 0;
    /// Every random choice of the board comes from it (Difficulty, Size, Custom).
    std::uint32_t seed = 0;
    /// Fingerprint of the content the board is drawn from; a build whose content differs refuses
    /// the code instead of making another board under the same name.
    std::uint16_t content = 0;
    /// The made puzzle's title and words, UTF-8 (Custom).
    std::string title;
    std::vector<std::string> words;

    /// The code's text.
    std::string Encode() const;
    /// Reads a code. Refuses, with a message for the player: an empty or overlong text, a
    /// character outside the code alphabet, a damaged or cut code (the check fails), a code of a
    /// newer version, and fields out of their bounds.
    static Result<BoardCode> Decode(std::string_view text);
    /// Decode of what a player pasted or typed: surrounding white space is dropped, and a whole
    /// link (anything up to "#play=" or "play=") gives its code.
    static Result<BoardCode> FromInput(std::string_view text);

    /// The link that opens a code in the page of the given server ("host[:port]").
    static std::string Link(std::string_view server, std::string_view code);
    /// CRC-16/CCITT-FALSE: every one- or two-character change of a code changes it.
    static std::uint16_t Crc16(std::string_view bytes);
    /// A 16-bit fingerprint of texts (FNV-1a folded), for BoardCode::content.
    static std::uint16_t Fingerprint(const std::vector<std::string_view>& parts);

    bool operator==(const BoardCode&) const = default;
};

}  // namespace lg
