/*
 * Keeps one SDL texture per key, and beside it a table of opaque-pixel counts keyed by the texture
 * pointer. A lookup miss runs the caller's maker, uploads the pixels and builds the table while
 * they are still at hand; Opaque later answers from the table alone. Lookups stamp entries with
 * the current frame number, which EndFrame advances and compares to free idle ones.
 */
#include "engine/platform/sdl/sdl_texture_cache.h"

#include <SDL.h>

namespace lg {

SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, e] : entries_) {
        if (e.texture) Destroy(e.texture);
    }
}

void SdlTextureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

SDL_Texture* SdlTextureCache::Upload(SDL_Renderer* renderer, const RgbaPixels& pixels) {
    if (pixels.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pixels.width,
                                       pixels.height);
    if (!t) return nullptr;
    // The pitch is in bytes: four per pixel, rows tightly packed.
    SDL_UpdateTexture(t, nullptr, pixels.pixels.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* SdlTextureCache::Get(std::uint64_t key, const RgbaPixels& pixels) {
    // The pixels are copied only on a miss, when the lambda runs.
    return GetOrMake(key, [&]() -> Result<RgbaPixels> { return pixels; });
}

SDL_Texture* SdlTextureCache::GetOrMake(std::uint64_t key, const std::function<Result<RgbaPixels>()>& make) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        if (auto px = make(); px.ok()) {
            e.texture = Upload(renderer_, *px);
            if (e.texture) {
                Coverage& c = coverage_[e.texture];
                c.width = px->width;
                c.height = px->height;
                const std::size_t stride = static_cast<std::size_t>(c.width) + 1;
                // The extra row and column stay zero, so parts touching the top or left edge need
                // no special case.
                c.sums.assign(stride * (static_cast<std::size_t>(c.height) + 1), 0);
                for (int y = 0; y < c.height; ++y) {
                    std::uint32_t row = 0;
                    for (int x = 0; x < c.width; ++x) {
                        row += px->pixels[(static_cast<std::size_t>(y) * c.width + x) * 4 + 3] == 255;
                        // Count above plus this row's count so far: alphas 255, 255 over 255, 0
                        // give 1, 2 over 2, 3.
                        c.sums[(y + 1) * stride + x + 1] = c.sums[y * stride + x + 1] + row;
                    }
                }
            }
        }
        ++uploads_;
        // A failure is stored too, as a null texture, so make is not called again while the entry
        // lives.
        it = entries_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

bool SdlTextureCache::Opaque(SDL_Texture* texture, int x, int y, int w, int h) const {
    auto it = coverage_.find(texture);
    if (it == coverage_.end() || w <= 0 || h <= 0) return false;
    const Coverage& c = it->second;
    if (x < 0 || y < 0 || x + w > c.width || y + h > c.height) return false;
    const std::size_t stride = static_cast<std::size_t>(c.width) + 1;
    auto at = [&](int cx, int cy) { return static_cast<std::int64_t>(c.sums[static_cast<std::size_t>(cy) * stride + cx]); };
    // In that 2 x 2 example the whole picture gives 3 - 0 - 0 + 0 = 3, not 4, so it is not opaque.
    const std::int64_t n = at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y);
    return n == static_cast<std::int64_t>(w) * h;
}

void SdlTextureCache::Destroy(SDL_Texture* t) {
    // Both steps precede the free, since SDL may reuse the address for a later texture.
    coverage_.erase(t);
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
        // With 300, an entry last used in frame 10 survives frame 310 and goes at 311.
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(maxIdleFrames)) {
            if (it->second.texture) Destroy(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lg
