#pragma once
// Pictures through SDL2_image: PNG and JPEG from files or from downloaded bytes, into CPU RGBA;
// and PNG writing for screenshots.
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/platform/picture_decoder.h"
#include "engine/ui/procedural_sprites.h"

namespace lg {

class SdlImageLoader {
public:
    static Result<RgbaPixels> LoadFile(const std::string& path);
    /// Decodes PNG or JPEG bytes (an HTTP download, for instance).
    static Result<RgbaPixels> LoadBytes(std::string_view bytes);
    /// Decodes bytes as the one format given, whatever else SDL_image could read.
    static Result<RgbaPixels> LoadBytes(std::string_view bytes, PictureFormat format);
    static Status SavePng(const std::string& path, const RgbaPixels& image);
};

/// The picture decoder of the SDL platforms (desktop, and the browser, whose SDL_image reads PNG
/// and JPEG through stb_image); it needs no video subsystem, so it also serves windowless runs.
class SdlPictureDecoder : public PictureDecoderBackend {
public:
    Result<RgbaPixels> Decode(std::string_view bytes, const PictureInfo& info) override {
        return SdlImageLoader::LoadBytes(bytes, info.format);
    }
};

}  // namespace lg
