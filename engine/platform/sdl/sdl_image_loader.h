#pragma once
// Pictures through SDL2_image: PNG and JPEG from files or from downloaded bytes, into CPU RGBA;
// and PNG writing for screenshots.
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/ui/procedural_sprites.h"

namespace lg {

class SdlImageLoader {
public:
    static Result<RgbaPixels> LoadFile(const std::string& path);
    /// Decodes PNG or JPEG bytes (an HTTP download, for instance).
    static Result<RgbaPixels> LoadBytes(std::string_view bytes);
    static Status SavePng(const std::string& path, const RgbaPixels& image);
};

}  // namespace lg
