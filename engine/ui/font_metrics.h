#pragma once
// Font metrics: how wide a run of text is and how tall a line is, for a font and a size. Text
// elements lay out their lines with the installed metrics, so that preferred sizes, wrapping and
// what the renderer draws agree. Sizes are in pixels at UI scale 1 (one UI unit per pixel).
#include <memory>
#include <string_view>

namespace lg {

class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    /// Advance width of a UTF-8 run (no line breaks inside) at this pixel size.
    virtual float MeasureWidth(std::string_view font, int pixelSize, std::string_view text) = 0;
    /// Distance from one baseline to the next at line spacing 1.
    virtual float LineHeight(std::string_view font, int pixelSize) = 0;
};

/// Deterministic metrics for headless runs: every code point is 0.5 x size wide (a space too),
/// a line is 1.2 x size tall, whatever the font.
class HeadlessFontMetrics : public IFontMetrics {
public:
    float MeasureWidth(std::string_view font, int pixelSize, std::string_view text) override;
    float LineHeight(std::string_view font, int pixelSize) override;
};

/// The process-wide metrics: the headless ones until a backend installs its own.
class FontMetrics {
public:
    static IFontMetrics& Get();
    /// Installs metrics (nullptr restores the headless ones). Bumps generation() so that texts
    /// measured with the old metrics lay themselves out again.
    static void Install(std::shared_ptr<IFontMetrics> metrics);
    static unsigned generation();
    /// Bumps generation() without new metrics: something every text is measured by changed
    /// (the player's text size).
    static void Invalidate();
};

/// Number of code points in a UTF-8 string.
int Utf8Length(std::string_view text);

}  // namespace lg
