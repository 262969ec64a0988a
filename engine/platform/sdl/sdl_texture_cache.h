#pragma once
// GPU copies of CPU pictures, keyed by their owner and a version; re-uploaded only when the version
// changes, dropped when unused for a while.
#include <cstdint>
#include <unordered_map>

#include "engine/ui/procedural_sprites.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace lg {

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    /// The texture for key's pixels; uploads on first use and whenever version changes.
    SDL_Texture* Get(const void* key, std::uint64_t version, const RgbaPixels& pixels);
    /// Forgets the texture of key now (its owner is going away).
    void Drop(const void* key);
    /// Advances the frame counter and frees textures not used for maxIdleFrames frames.
    void EndFrame(int maxIdleFrames = 300);
    std::size_t size() const { return entries_.size(); }
    /// Uploads so far (tests and benchmarks check that static screens upload nothing).
    std::uint64_t uploads() const { return uploads_; }

    /// Makes a straight-alpha RGBA texture from pixels, blending enabled.
    static SDL_Texture* Upload(SDL_Renderer* renderer, const RgbaPixels& pixels);

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace lg
