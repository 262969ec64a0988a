#pragma once
// The headless picture decoder: reads 8-bit PNGs (grey, grey+alpha, RGB, RGBA, not interlaced)
// whose image data is stored uncompressed, the kind EncodeUncompressedPng writes. That keeps the
// headless engine free of image libraries while tests still decode real PNG files, byte for byte
// the same on every machine; a compressed PNG or a JPEG is refused with a clear error (the SDL
// backend decodes those).
#include <string>
#include <string_view>

#include "engine/platform/picture_decoder.h"

namespace lg {

class HeadlessPictureDecoder : public PictureDecoderBackend {
public:
    Result<RgbaPixels> Decode(std::string_view bytes, const PictureInfo& info) override;

    /// A valid PNG file of the picture (RGBA, deflate "stored" blocks): any viewer opens it.
    static std::string EncodeUncompressedPng(const RgbaPixels& picture);
    /// The same from rows as PNG stores them (each a filter byte then its samples) in a colour
    /// type of 0 (grey), 2 (RGB), 4 (grey+alpha) or 6 (RGBA): test pictures of every kind.
    static std::string EncodeUncompressedPng(int width, int height, int colourType, std::string_view filteredRows);
};

}  // namespace lg
