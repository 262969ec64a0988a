#pragma once
// GPU copies of CPU pictures, keyed by a unique id (a sprite's uid); made once, dropped when unused
// for a while. A picture that cannot be made is remembered as missing, not retried every frame.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/result.h"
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

    /// The texture for key, uploading pixels on first use.
    SDL_Texture* Get(std::uint64_t key, const RgbaPixels& pixels);
    /// The texture for key, calling make for its pixels on first use (nullptr when make fails).
    SDL_Texture* GetOrMake(std::uint64_t key, const std::function<Result<RgbaPixels>()>& make);
    /// Forgets the texture of key now.
    void Drop(std::uint64_t key);
    /// Frees every texture (the next frame uploads what it draws again).
    void Clear();
    /// Advances the frame counter and frees textures not used for maxIdleFrames frames.
    void EndFrame(int maxIdleFrames = 300);
    /// Told of each texture just before it is destroyed (what was made from it goes too).
    std::function<void(SDL_Texture*)> onDestroy;
    std::size_t size() const { return entries_.size(); }
    /// Uploads so far (a static screen uploads nothing after its first frame).
    std::uint64_t uploads() const { return uploads_; }

    /// True when every pixel of the part [x, x + w) x [y, y + h) of a texture this cache made is
    /// fully opaque (it may then be copied without blending); false for any other texture.
    bool Opaque(SDL_Texture* texture, int x, int y, int w, int h) const;

    /// Makes a straight-alpha RGBA texture from pixels, blending enabled.
    static SDL_Texture* Upload(SDL_Renderer* renderer, const RgbaPixels& pixels);

private:
    void Destroy(SDL_Texture* t);
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    /// Counts of opaque pixels above and left of each corner (a summed-area table).
    struct Coverage {
        int width = 0, height = 0;
        std::vector<std::uint32_t> sums;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<SDL_Texture*, Coverage> coverage_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace lg
