#include "engine/platform/sdl/sdl_texture_cache.h"

#include <SDL.h>

namespace lg {

SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, e] : entries_) {
        if (e.texture) Destroy(e.texture);
    }
}

SDL_Texture* SdlTextureCache::Upload(SDL_Renderer* renderer, const RgbaPixels& pixels) {
    if (pixels.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pixels.width,
                                       pixels.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.pixels.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* SdlTextureCache::Get(std::uint64_t key, const RgbaPixels& pixels) {
    return GetOrMake(key, [&]() -> Result<RgbaPixels> { return pixels; });
}

SDL_Texture* SdlTextureCache::GetOrMake(std::uint64_t key, const std::function<Result<RgbaPixels>()>& make) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        if (auto px = make(); px.ok()) e.texture = Upload(renderer_, *px);
        ++uploads_;
        it = entries_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

void SdlTextureCache::Destroy(SDL_Texture* t) {
    if (onDestroy) onDestroy(t);
    SDL_DestroyTexture(t);
}

void SdlTextureCache::Drop(std::uint64_t key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.texture) Destroy(it->second.texture);
    entries_.erase(it);
}

void SdlTextureCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(maxIdleFrames)) {
            if (it->second.texture) Destroy(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lg
