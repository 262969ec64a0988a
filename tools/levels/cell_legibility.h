#pragma once
// CellLegibility: whether a player can read every cell of a board. A cell holding an invisible
// character (a space, a control or format character such as U+200B or U+202E, a filler) shows as
// a blank cell; one no font of the game has a glyph for shows as a box. Both are content faults
// that the board checker, which looks at shape and placements, does not see.
#include <memory>
#include <string>
#include <vector>

#include "src/board/board.h"

namespace lg {

/// The fonts the game draws with, asked whether they have a glyph for a character.
class GlyphCoverage {
public:
    /// Opens the font files that exist (the others are skipped); none opened means no answer.
    explicit GlyphCoverage(const std::vector<std::string>& fontFiles);
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    /// The fonts of a content folder's game.json, then the fallback the game uses for the rest.
    static std::vector<std::string> GameFonts(const std::string& contentDir);
    /// True when some opened font has the character (always true when none opened).
    bool Covers(char32_t c) const;
    /// Number of fonts opened.
    int FontCount() const;

private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
};

class CellLegibility {
public:
    /// True for characters that draw as nothing: spaces, controls, format characters, variation
    /// selectors and the Hangul fillers.
    static bool IsInvisible(char32_t c);
    /// One line per unreadable cell: "cell row R, col C holds U+200B, which shows as a blank cell",
    /// "... a letter of a right-to-left script, which the grid does not support" (Hebrew, Arabic;
    /// scripts without case, such as CJK, likewise) or "... which no font of the game can draw".
    /// Blank cells (no letter) are left to the checker.
    static std::vector<std::string> Problems(const Board& board, const GlyphCoverage* glyphs);
};

}  // namespace lg
