/*
 * Turns a string and its settings into positioned lines and one draw command. The path runs from
 * text_ through displayText(), which strips tags, to LayOut(), which breaks and places the lines,
 * and on to AppendDrawCommands(). CurrentLayout() picks the font size and keeps the result for one
 * rectangle size. These caches are mutable and filled on demand by const getters: the instance
 * setters drop them through Changed(), while font metrics changes are noticed by comparing
 * FontMetrics::generation(). Offsets in a TextLine count bytes of displayText(), not of text().
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_transform.h"

namespace lg {

namespace {

// Takes what stands between the angle brackets. A leading slash and everything from '=' on are
// ignored, so "/color" and "color=red" both count as "color". The match is exact and
// case-sensitive: "B" is no tag.
bool IsTagName(std::string_view inner) {
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    const auto eq = inner.find('=');
    const std::string_view name = inner.substr(0, eq);
    return name == "color" || name == "b" || name == "i" || name == "size" || name == "material" || name == "quad";
}

// Removes rich-text tags: only known tag names, so that "a < b" stays as it is.
void StripTags(const std::string& in, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] == '<') {
            const auto close = in.find('>', i + 1);
            if (close != std::string::npos && IsTagName(std::string_view(in).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // A '<' that opens no known tag is copied like any other byte, and the scan resumes right
        // after it, so a real tag further on is still found: "<x<b>" becomes "<x".
        out->push_back(in[i]);
        ++i;
    }
}

/// The first bytes of s, at most maxBytes, ending before a code point that does not fit whole.
std::string_view CutAtCodePoint(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    // s[end] is the first byte left out. If it is a UTF-8 continuation byte, the cut would split a
    // character, so it moves back to that character's lead byte: "aé" (3 bytes) cut at 2 gives
    // "a".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

// Steps at least one byte even on malformed UTF-8, so loops built on it make progress.
std::size_t NextCodePoint(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

float g_sizeScale = 1;

}  // namespace

void Text::SetSizeScale(float scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || scale == g_sizeScale) return;
    g_sizeScale = scale;
    // No Text is told directly; their cached layouts and widths hold only while the metrics
    // generation stays the same.
    FontMetrics::Invalidate();
}

float Text::sizeScale() { return g_sizeScale; }

void Text::SetFollowsTextSize(bool v) {
    if (v == followsTextSize_) return;
    followsTextSize_ = v;
    Changed();
}

void Text::SetTextSizeCap(float cap) {
    // A cap below 1 is raised to 1, so the cap alone cannot make a text smaller than its own size.
    cap = std::max(1.0f, cap);
    if (cap == textSizeCap_) return;
    textSizeCap_ = cap;
    Changed();
}

// Size 14 at scale 1.5 gives 21; with a cap of 1.2 it gives 16.8, rounded to 17. A scale below 1
// shrinks the text, since the cap only limits growth.
int Text::Scaled(int size) const {
    if (!followsTextSize_ || g_sizeScale == 1) return size;
    return static_cast<int>(std::lround(static_cast<float>(size) * std::min(g_sizeScale, textSizeCap_)));
}

// Every setter that alters what is measured or drawn must end here, or the const getters go on
// returning stale results.
void Text::Changed() {
    displayValid_ = false;
    layout_.valid = false;
    preferredValid_ = false;
    rectTransform().SetDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFont(std::string font) {
    if (font == font_) return;
    font_ = std::move(font);
    Changed();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

void Text::SetFontStyle(FontStyle s) {
    if (s == fontStyle_) return;
    fontStyle_ = s;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    if (m == hWrap_) return;
    hWrap_ = m;
    Changed();
}

// Alignment is baked into the x and y of the cached lines, so changing it needs a new layout too.
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    if (m == vWrap_) return;
    vWrap_ = m;
    Changed();
}

void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Changed();
}

void Text::SetSupportRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    Changed();
}

void Text::SetResizeTextForBestFit(bool v) {
    if (v == bestFit_) return;
    bestFit_ = v;
    Changed();
}

void Text::SetResizeTextMinSize(int v) {
    if (v == bestFitMin_) return;
    bestFitMin_ = v;
    Changed();
}

void Text::SetResizeTextMaxSize(int v) {
    if (v == bestFitMax_) return;
    bestFitMax_ = v;
    Changed();
}

const std::string& Text::displayText() const {
    if (!richText_) return text_;
    if (!displayValid_) {
        StripTags(text_, &display_);
        displayValid_ = true;
    }
    return display_;
}

// Refills lines for a box of the given size. Font size and wrapping are parameters so that callers
// can try sizes other than the text's own; font, spacing, alignment and vertical overflow come
// from the members.
void Text::LayOut(float width, float height, bool wrap, int size, std::vector<TextLine>* lines) const {
    lines->clear();
    IFontMetrics& m = FontMetrics::Get();
    // No box shows more than this much text, nor a line wider than this: whatever comes in, what
    // is measured and drawn stays small (a line is drawn as one picture).
    const std::string_view s = CutAtCodePoint(displayText(), kMaxLaidOutBytes);
    auto measure = [&](std::size_t b, std::size_t e) { return m.MeasureWidth(font_, size, s.substr(b, e - b)); };
    const float maxLineWidth = std::max(width, kMaxLineWidth);
    auto push = [&](std::size_t b, std::size_t e) {
        // The byte limit comes first, which keeps the measuring below short. What is cut off here
        // is dropped, not carried to another line.
        if (e - b > kMaxLineBytes) e = b + CutAtCodePoint(s.substr(b, e - b), kMaxLineBytes).size();
        if (e > b && measure(b, e) > maxLineWidth) {
            // The longest run of whole code points that fits, found by halving.
            std::size_t lo = b, hi = e;
            // lo is a code point start up to which the line fits; hi is an end that is too wide.
            // mid is moved back to a code point start before it is measured.
            while (hi - lo > 1) {
                std::size_t mid = lo + (hi - lo) / 2;
                while (mid > lo && (static_cast<unsigned char>(s[mid]) & 0xC0) == 0x80) --mid;
                // No code point start was found between lo and mid, so halving again would not
                // move lo.
                if (mid == lo) break;
                if (measure(b, mid) <= maxLineWidth) lo = mid;
                else hi = mid;
            }
            e = lo;
        }
        TextLine l;
        l.begin = static_cast<std::uint32_t>(b);
        l.length = static_cast<std::uint32_t>(e - b);
        l.width = e > b ? measure(b, e) : 0;
        lines->push_back(l);
    };
    std::size_t para = 0;
    // Runs at least once: an empty string gives one empty line, and "a\n" gives two lines, the
    // second empty.
    while (true) {
        std::size_t paraEnd = s.find('\n', para);
        if (paraEnd == std::string_view::npos) paraEnd = s.size();
        if (!wrap || paraEnd == para) {
            push(para, paraEnd);
        } else {
            std::size_t lineStart = para;
            while (lineStart < paraEnd) {
                // Grow the line word by word while it fits.
                std::size_t lineEnd = lineStart;
                std::size_t pos = lineStart;
                while (pos < paraEnd) {
                    std::size_t wordEnd = s.find(' ', pos);
                    if (wordEnd == std::string_view::npos || wordEnd > paraEnd) wordEnd = paraEnd;
                    // With 10-unit letters and spaces and a width of 60, "aaa bb cc" takes "aaa"
                    // (30), then "aaa bb" (60), and stops at 90. The second test lets a first word
                    // in even when it is too wide, so that it can be split. The 0.01 absorbs float
                    // rounding.
                    if (measure(lineStart, wordEnd) <= width + 0.01f || lineEnd == lineStart) {
                        if (measure(lineStart, wordEnd) > width + 0.01f) {
                            // A single word wider than the line: break it between code points.
                            std::size_t cut = lineStart;
                            for (std::size_t c = NextCodePoint(s, lineStart); c <= wordEnd;
                                 c = NextCodePoint(s, c)) {
                                if (measure(lineStart, c) > width + 0.01f) break;
                                cut = c;
                                if (c == wordEnd) break;
                            }
                            // Takes one code point even if the box is narrower than that;
                            // otherwise lineStart would stay put and the loop would not end.
                            if (cut == lineStart) cut = NextCodePoint(s, lineStart);
                            lineEnd = cut;
                            pos = cut;
                            break;
                        }
                        lineEnd = wordEnd;
                        // lineEnd stays before the space while pos goes past it, so a space at the
                        // break is not part of the line's width.
                        pos = wordEnd < paraEnd ? wordEnd + 1 : paraEnd;
                    } else {
                        break;
                    }
                }
                push(lineStart, lineEnd);
                // Spaces at a break are eaten.
                lineStart = std::max(pos, lineEnd);
                while (lineStart < paraEnd && s[lineStart] == ' ') ++lineStart;
            }
        }
        if (paraEnd >= s.size()) break;
        para = paraEnd + 1;
    }
    const float lh = m.LineHeight(font_, size) * lineSpacing_;
    const float total = lh * static_cast<float>(lines->size());
    if (vWrap_ == VerticalWrapMode::Truncate) {
        std::size_t fit = 0;
        while (fit < lines->size() && lh * static_cast<float>(fit + 1) <= height + 0.01f) ++fit;
        lines->resize(fit);
    }
    const float shown = lh * static_cast<float>(lines->size());
    // Lines taller than the box give a negative top: 30 units in a height of 20, with a factor of
    // 0.5, start at -5 and stick out equally at both ends.
    const float top = (height - (vWrap_ == VerticalWrapMode::Truncate ? shown : total)) * VerticalAlignment(alignment_);
    const float ha = HorizontalAlignment(alignment_);
    for (std::size_t i = 0; i < lines->size(); ++i) {
        TextLine& l = (*lines)[i];
        l.x = (width - l.width) * ha;
        l.y = top + lh * static_cast<float>(i);
    }
}

const std::vector<TextLine>& Text::lines() const { return CurrentLayout(rectTransform().rect()).lines; }

const Text::Layout& Text::CurrentLayout(const Rect& r) const {
    const unsigned gen = FontMetrics::generation();
    // Only the size of the rectangle matters, as line positions are relative to it; moving the
    // element keeps the layout.
    if (layout_.valid && layout_.width == r.width && layout_.height == r.height && layout_.metricsGeneration == gen)
        return layout_;
    const bool wrap = hWrap_ == HorizontalWrapMode::Wrap;
    int size = Scaled(fontSize_);
    // A larger text size gives way to the box before it overflows, down to the text's own size.
    const bool shrink = bestFit_ || size > fontSize_;
    if (shrink) {
        IFontMetrics& m = FontMetrics::Get();
        const int least = bestFit_ ? bestFitMin_ : fontSize_;
        // Tries sizes from the largest down. The smallest is not tested but taken as the last
        // resort: 14 scaled to 21 tries 21 to 15, then settles for 14.
        for (size = bestFit_ ? Scaled(std::max(bestFitMax_, bestFitMin_)) : size; size > least; --size) {
            LayOut(r.width, r.height, wrap, size, &layout_.lines);
            float widest = 0;
            for (const auto& l : layout_.lines) widest = std::max(widest, l.width);
            const float h = m.LineHeight(font_, size) * lineSpacing_ * static_cast<float>(layout_.lines.size());
            // Width is tested only without wrapping, because wrapped lines have already been
            // broken at the box.
            if (h <= r.height + 0.01f && (wrap || widest <= r.width + 0.01f)) break;
        }
    }
    LayOut(r.width, r.height, wrap, size, &layout_.lines);
    layout_.valid = true;
    layout_.width = r.width;
    layout_.height = r.height;
    layout_.metricsGeneration = gen;
    layout_.fontSize = size;
    return layout_;
}

int Text::effectiveFontSize() const {
    // Skips the layout when neither best fit nor scaling can change the size.
    return bestFit_ || Scaled(fontSize_) != fontSize_ ? CurrentLayout(rectTransform().rect()).fontSize : fontSize_;
}

float Text::lineHeight() const {
    return FontMetrics::Get().LineHeight(font_, effectiveFontSize()) * lineSpacing_;
}

float Text::preferredWidth() const {
    const unsigned gen = FontMetrics::generation();
    // The rectangle is not part of this check, since the width is measured without wrapping.
    if (preferredValid_ && preferredGeneration_ == gen) return preferredWidth_;
    LayOut(0, 0, false, Scaled(fontSize_), &scratch_);
    float w = 0;
    for (const auto& l : scratch_) w = std::max(w, l.width);
    preferredWidth_ = w;
    preferredValid_ = true;
    preferredGeneration_ = gen;
    return w;
}

float Text::preferredHeight() const {
    const Rect r = rectTransform().rect();
    const int size = Scaled(fontSize_);
    // The huge height keeps Truncate from dropping lines. Using scratch_ leaves the cached layout
    // for drawing intact. The result depends on the current width and is worked out anew on each
    // call.
    LayOut(r.width, 1e9f, hWrap_ == HorizontalWrapMode::Wrap, size, &scratch_);
    return FontMetrics::Get().LineHeight(font_, size) * lineSpacing_ * static_cast<float>(scratch_.size());
}

void Text::AppendDrawCommands(const DrawContext& context, DrawList& out) const {
    const Layout& l = CurrentLayout(context.rect);
    // Both tests are needed: Truncate can leave no lines in a low box, while an empty string still
    // has one empty line.
    if (l.lines.empty() || displayText().empty()) return;
    DrawCommand* c = context.AppendCommand(out, DrawCommandType::Text, context.rect, DrawColor());
    if (!c) return;
    DrawCommand& cmd = *c;
    cmd.text = displayText();
    cmd.font = font_;
    cmd.fontStyle = fontStyle_;
    cmd.pixelScale = context.PixelScaleY();
    // Converts UI units to pixels: size 14 at a pixel scale of 2 asks for a 28-pixel font. The
    // line height below stays in UI units.
    cmd.fontPixelSize = static_cast<int>(std::lround(static_cast<float>(l.fontSize) * cmd.pixelScale));
    cmd.lineHeight = FontMetrics::Get().LineHeight(font_, l.fontSize) * lineSpacing_;
    cmd.alignment = alignment_;
    cmd.wrap = hWrap_ == HorizontalWrapMode::Wrap;
    // Points into this text's cached layout, so the command must be used before the text is laid
    // out again or destroyed.
    cmd.lines = &l.lines;
}

}  // namespace lg
