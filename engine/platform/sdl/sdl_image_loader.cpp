/*
 * Decodes pictures into tightly packed RGBA pixels and writes such pixels out as PNG. Every load,
 * from a path or from memory, ends in FromSurface, which turns the SDL surface or its absence into
 * a Result. Each public call first runs EnsureImageInit, so callers need no set-up step.
 */
#include "engine/platform/sdl/sdl_image_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace lg {
namespace {

void EnsureImageInit() {
    // The static's initializer runs on the first call only; later calls cost just a check.
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

// Takes ownership of the surface and frees it even when conversion fails; null becomes an error
// carrying SDL_image's message.
Result<RgbaPixels> FromSurface(SDL_Surface* loaded) {
    if (!loaded) return Result<RgbaPixels>::Fail(std::string("cannot decode picture: ") + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // R,G,B,A bytes
    SDL_FreeSurface(loaded);
    if (!rgba) return Result<RgbaPixels>::Fail(std::string("cannot convert picture: ") + SDL_GetError());
    RgbaPixels out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because a surface's pitch may exceed its width times 4.
        std::memcpy(out.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

Result<RgbaPixels> SdlImageLoader::LoadFile(const std::string& path) {
    EnsureImageInit();
    auto r = FromSurface(IMG_Load(path.c_str()));
    if (!r.ok()) return Result<RgbaPixels>::Fail(path + ": " + r.error());
    return r;
}

Result<RgbaPixels> SdlImageLoader::LoadBytes(std::string_view bytes) {
    EnsureImageInit();
    if (bytes.empty()) return Result<RgbaPixels>::Fail("cannot decode picture: no bytes");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream itself, on failure too.
    return FromSurface(IMG_Load_RW(rw, 1));
}

Result<RgbaPixels> SdlImageLoader::LoadBytes(std::string_view bytes, PictureFormat format) {
    EnsureImageInit();
    if (bytes.empty()) return Result<RgbaPixels>::Fail("cannot decode picture: no bytes");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Result<RgbaPixels>::Fail(std::string("cannot read picture bytes: ") + SDL_GetError());
    SDL_Surface* loaded = format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The format-specific loaders leave the stream open, so it is closed here.
    SDL_RWclose(rw);
    return FromSurface(loaded);
}

Status SdlImageLoader::SavePng(const std::string& path, const RgbaPixels& image) {
    EnsureImageInit();
    if (image.empty()) return Status::Fail("cannot write an empty picture");
    // The surface borrows the image's pixels without copying, so the image must outlive it; a
    // 100-pixel row gives a pitch of 400.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return Status::Fail(std::string("cannot wrap picture: ") + SDL_GetError());
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return Status::Fail(path + ": " + IMG_GetError());
    return Status::Ok();
}

}  // namespace lg
