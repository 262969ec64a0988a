#pragma once
// Text: a string drawn in a font at a size, colour and alignment inside the element's rectangle,
// wrapped at its width or not. Its preferred size comes from the installed font metrics, so a
// content size fitter can size the element to it. Rich-text tags (<color=...>, <b>...) are
// removed from what is measured and drawn.
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_anchor.h"

namespace lg {

class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

    /// The most text bytes that are laid out; the rest is not shown.
    static constexpr std::size_t kMaxLaidOutBytes = 64 * 1024;
    /// The most bytes of one drawn line, and its widest extent (units) past a narrower box: a
    /// longer line is cut at a code point.
    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr float kMaxLineWidth = 4096.0f;
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& font() const { return font_; }
    void SetFont(std::string font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    /// Truncate drops the lines that do not fit the height; Overflow (the default) keeps them.
    VerticalWrapMode verticalOverflow() const { return vWrap_; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v);
    /// Best fit: shrink the size (down to minSize) until the text fits its rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return bestFitMin_; }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMinSize(int v);
    void SetResizeTextMaxSize(int v);

    /// The player's text size, applied to every text that follows it: 1 draws texts at their own
    /// size. Changing it lays every text out again (no restart).
    static void SetSizeScale(float scale);
    static float sizeScale();
    /// A text that follows the text size draws at its size times sizeScale(), shrinking back
    /// (never below its own size, or below resizeTextMinSize() with best fit) while it does not
    /// fit its rectangle. Its preferred size is measured at the scaled size.
    bool followsTextSize() const { return followsTextSize_; }
    void SetFollowsTextSize(bool v);
    /// The most this text grows with the text size (a letter in its cell, say); above 1.
    float textSizeCap() const { return textSizeCap_; }
    void SetTextSizeCap(float cap);

    /// The text as drawn (tags removed).
    const std::string& displayText() const;
    /// Lines for the current rectangle.
    const std::vector<TextLine>& lines() const;
    /// Size used for drawing (fontSize, or the best-fit size).
    int effectiveFontSize() const;
    /// One line's height at the effective size (with line spacing).
    float lineHeight() const;

    float minWidth() const override { return 0; }
    /// Width of the longest line, unwrapped.
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    /// Height of the lines wrapped at the current width (unwrapped with Overflow).
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

    void AppendDrawCommands(const DrawContext& context, DrawList& out) const override;

private:
    struct Layout {
        bool valid = false;
        float width = 0, height = 0;
        unsigned metricsGeneration = 0;
        int fontSize = 0;
        std::vector<TextLine> lines;
    };
    void Changed();
    void LayOut(float width, float height, bool wrap, int fontSize, std::vector<TextLine>* lines) const;
    const Layout& CurrentLayout(const Rect& r) const;
    /// A size as drawn at the player's text size.
    int Scaled(int size) const;

    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap_ = VerticalWrapMode::Overflow;
    float lineSpacing_ = 1;
    bool richText_ = true;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    bool followsTextSize_ = false;
    float textSizeCap_ = 4;

    mutable bool displayValid_ = false;
    mutable std::string display_;
    mutable Layout layout_;
    mutable std::vector<TextLine> scratch_;
    mutable bool preferredValid_ = false;
    mutable float preferredWidth_ = 0;
    mutable unsigned preferredGeneration_ = 0;
};

}  // namespace lg
