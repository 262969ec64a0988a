// Downloaded picture bytes through the decoder facade and the headless decoder: a picture is
// refused or comes back whole at the size its header gave, within the cap; what decodes, written
// again as an uncompressed PNG, decodes to the same pixels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/headless/headless_picture_decoder.h"
#include "engine/platform/picture_decoder.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::InputClock clock;
    PictureLimits limits;
    limits.maxWidth = 512;
    limits.maxHeight = 512;
    auto info = PictureDecoder::ReadInfo(bytes);
    if (info.ok()) PictureDecoder::IsComplete(bytes, info->format);
    auto decoded = PictureDecoder::Decode(bytes, limits);
    if (!decoded.ok()) return 0;
    if (!info.ok() || decoded->width != info->width || decoded->height != info->height)
        fuzz::Fail("a decoded picture differs from its header");
    if (decoded->width > limits.maxWidth || decoded->height > limits.maxHeight) fuzz::Fail("a picture over the cap decoded");
    auto again = PictureDecoder::Decode(HeadlessPictureDecoder::EncodeUncompressedPng(*decoded), limits);
    if (!again.ok() || again->pixels != decoded->pixels) fuzz::Fail("a decoded picture does not round-trip");
    return 0;
}
