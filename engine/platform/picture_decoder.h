#pragma once
// Pictures from bytes (an HTTP download, a profile photo): PNG or JPEG into RGBA pixels, or into a
// sprite the UI shows. The facade checks what it can without decoding — a known format, a size
// within the cap, a complete file — and only then asks the backend, so a huge or cut-off picture
// is refused before any pixel memory is taken and a picture is either whole or an error, never
// half-shown. Backends: SDL_image (desktop and browser, engine/platform/sdl/) and the headless
// default (engine/platform/headless/), which reads the uncompressed PNGs tests make.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/ui/procedural_sprites.h"
#include "engine/ui/sprite.h"

namespace lg {

enum class PictureFormat { Png, Jpeg };

/// What the header of a picture says, read without decoding it.
struct PictureInfo {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

/// The largest picture the game takes. Notice pictures and profile photos are well below it.
struct PictureLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::size_t maxBytes = 8 * 1024 * 1024;
};

/// What a decoding backend implements. It is only called for a complete file of a known format
/// whose header size is within the limits; it returns the whole picture or an error.
class PictureDecoderBackend {
public:
    virtual ~PictureDecoderBackend() = default;
    virtual Result<RgbaPixels> Decode(std::string_view bytes, const PictureInfo& info) = 0;
};

/// Static facade over the active backend (main thread only).
class PictureDecoder {
public:
    static void SetBackend(std::unique_ptr<PictureDecoderBackend> backend);
    static PictureDecoderBackend& backend();
    /// Puts the headless backend back (tests).
    static void ResetBackend();

    /// Format and size from the header alone; fails for anything but a PNG or JPEG header.
    static Result<PictureInfo> ReadInfo(std::string_view bytes);
    /// True when the file ends as its format says (PNG: an IEND chunk after the data; JPEG: an
    /// end-of-image marker after the last scan), so a cut-off download is caught here.
    static bool IsComplete(std::string_view bytes, PictureFormat format);

    /// The whole picture, or an error text saying why not.
    static Result<RgbaPixels> Decode(std::string_view bytes, const PictureLimits& limits = {});
    /// The same, as a sprite of the whole picture (from (0, 0), its full width and height) with
    /// the given pivot, for Image / RawImage.
    static Result<SpriteRef> DecodeSprite(std::string name, std::string_view bytes, const PictureLimits& limits = {},
                                          Vec2 pivot = {0.5f, 0.5f});
    /// A sprite of the whole picture (its pixels are moved in).
    static SpriteRef MakeSprite(std::string name, RgbaPixels pixels, Vec2 pivot = {0.5f, 0.5f});
};

}  // namespace lg
