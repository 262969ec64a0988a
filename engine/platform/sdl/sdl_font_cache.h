#pragma once
// TrueType fonts through SDL2_ttf, opened once per (font name, pixel size). Font names map to files
// (content/game.json's "fonts" section); an unknown name uses the default font.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace lg {

class SdlFontCache {
public:
    SdlFontCache();
    ~SdlFontCache();
    SdlFontCache(const SdlFontCache&) = delete;
    SdlFontCache& operator=(const SdlFontCache&) = delete;

    /// Names a font file; the name "default" is used for texts whose font is unknown or empty.
    void SetFontPath(const std::string& name, const std::string& path);
    /// The file a name resolves to ("" when none is known).
    std::string PathFor(const std::string& name) const;
    /// The font at a pixel size (clamped to 1..512) and style (bit 1 bold, bit 2 italic, as
    /// TTF_STYLE_*); nullptr when no file could be opened.
    TTF_Font* Get(const std::string& name, int pixelSize, int style = 0);

    /// A piece of one line drawn by one font.
    struct Run {
        TTF_Font* font = nullptr;
        std::string text;
    };
    /// One line of UTF-8 text cut into runs: each letter is drawn by the named font when it has
    /// the glyph, else by the fallback font when that has it (Quicksand has no Greek or Cyrillic),
    /// else by the named font (its missing-glyph box). Empty when no font could be opened.
    std::vector<Run> Runs(const std::string& name, int pixelSize, const std::string& text, int style = 0);
    /// The font for letters the named font lacks: DejaVu Sans; nullptr when it is not installed
    /// or is the named font itself.
    TTF_Font* Fallback(const std::string& name, int pixelSize, int style = 0);

    /// Width and height of one line of UTF-8 text, fallback runs included.
    Vec2 MeasureLine(const std::string& name, int pixelSize, const std::string& text, int style = 0);
    /// Distance between baselines.
    int LineHeight(const std::string& name, int pixelSize);

    /// The first existing file of the usual Debian font packages (Quicksand, then DejaVu Sans).
    static std::string FindSystemFont();

private:
    TTF_Font* Open(const std::string& path, const std::string& name, int pixelSize, int style);

    std::map<std::string, std::string> paths_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::map<std::string, bool> reportedMissing_;
};

}  // namespace lg
