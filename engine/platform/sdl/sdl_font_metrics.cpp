/*
 * Answers layout's questions about text width and line height from the font cache, copying each
 * view into a std::string for the call.
 */
#include "engine/platform/sdl/sdl_font_metrics.h"

#include <string>

#include "engine/platform/sdl/sdl_font_cache.h"

namespace lg {

float SdlFontMetrics::MeasureWidth(std::string_view font, int pixelSize, std::string_view text) {
    return fonts_.MeasureLine(std::string(font), pixelSize, std::string(text)).x;
}

float SdlFontMetrics::LineHeight(std::string_view font, int pixelSize) {
    return static_cast<float>(fonts_.LineHeight(std::string(font), pixelSize));
}

}  // namespace lg
