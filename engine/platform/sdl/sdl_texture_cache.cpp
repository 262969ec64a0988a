#include "engine/platform/sdl/sdl_texture_cache.h"

#include <SDL.h>

namespace lg {

SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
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

SDL_Texture* SdlTextureCache::Get(const void* key, std::uint64_t version, const RgbaPixels& pixels) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.version == version && it->second.texture) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* t = Upload(renderer_, pixels);
    ++uploads_;
    Entry& e = entries_[key];
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = t;
    e.version = version;
    e.lastUsed = frame_;
    return t;
}

void SdlTextureCache::Drop(const void* key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
}

void SdlTextureCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(maxIdleFrames)) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lg
