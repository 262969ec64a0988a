#pragma once
// Font metrics from the real TrueType fonts, so that text layout (preferred sizes, wrapping) agrees
// with what the renderer draws.
#include <string_view>

#include "engine/ui/font_metrics.h"

namespace lg {

class SdlFontCache;

class SdlFontMetrics : public IFontMetrics {
public:
    /// The cache must outlive these metrics (the platform uninstalls them before it goes).
    explicit SdlFontMetrics(SdlFontCache& fonts) : fonts_(fonts) {}
    float MeasureWidth(std::string_view font, int pixelSize, std::string_view text) override;
    float LineHeight(std::string_view font, int pixelSize) override;

private:
    SdlFontCache& fonts_;
};

}  // namespace lg
