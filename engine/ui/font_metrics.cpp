/*
 * Holds the process-wide text metrics, falling back to fixed-ratio ones when none are installed,
 * and a generation counter that tells texts when their measurements are out of date.
 */
#include "engine/ui/font_metrics.h"

namespace lg {

namespace {
std::shared_ptr<IFontMetrics>& Installed() {
    static std::shared_ptr<IFontMetrics> m;
    return m;
}
HeadlessFontMetrics& Headless() {
    static HeadlessFontMetrics h;
    return h;
}
unsigned g_generation = 0;
}  // namespace

int Utf8Length(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

float HeadlessFontMetrics::MeasureWidth(std::string_view, int pixelSize, std::string_view text) {
    return 0.5f * static_cast<float>(pixelSize) * static_cast<float>(Utf8Length(text));
}

float HeadlessFontMetrics::LineHeight(std::string_view, int pixelSize) { return 1.2f * static_cast<float>(pixelSize); }

IFontMetrics& FontMetrics::Get() {
    auto& m = Installed();
    if (m) return *m;
    return Headless();
}

void FontMetrics::Install(std::shared_ptr<IFontMetrics> metrics) {
    Installed() = std::move(metrics);
    ++g_generation;
}

unsigned FontMetrics::generation() { return g_generation; }

void FontMetrics::Invalidate() { ++g_generation; }

}  // namespace lg
