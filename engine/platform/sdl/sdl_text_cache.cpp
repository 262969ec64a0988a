/*
 * Lays text out into lines, renders them in white and composes them into one texture, stored under
 * a string key built from every input that affects the result. Get looks up that key and on a miss
 * calls Rasterise, which splits the text with BreakLines and draws each non-empty line through
 * RenderLine. Surfaces are temporary and freed before Rasterise returns, while textures belong to
 * the entry map until EndFrame, Clear or the destructor destroys them. EndFrame advances the frame
 * counter that idle time is measured with, so it belongs once at the end of each frame.
 */
#include "engine/platform/sdl/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/platform/sdl/sdl_font_cache.h"

namespace lg {
namespace {

// One line in white, its fallback runs set side by side on the named font's baseline.
SDL_Surface* RenderLine(SdlFontCache& fonts, const std::string& font, int pixelSize, const std::string& line, int style) {
    const SDL_Color white{255, 255, 255, 255};
    const auto runs = fonts.Runs(font, pixelSize, line, style);
    if (runs.empty()) return nullptr;
    // A single run needs no composing, so its surface is handed over directly. Either way the
    // caller owns the result and must free it.
    if (runs.size() == 1) return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), white);
    TTF_Font* primary = fonts.Get(font, pixelSize, style);
    const int ascent = TTF_FontAscent(primary);
    std::vector<SDL_Surface*> parts;
    int width = 0, height = TTF_FontHeight(primary);
    for (const auto& run : runs) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
        // A failed run is still stored as null, which keeps parts and runs matched by index for
        // the blit loop.
        parts.push_back(s);
        if (!s) continue;
        width += s->w;
        // The line grows when a fallback run hangs below the primary font. With a primary ascent
        // of 20 and height of 25, a run with ascent 16 and a surface 24 high starts at y 4 and
        // ends at 28, so the height becomes 28.
        height = std::max(height, ascent - TTF_FontAscent(run.font) + s->h);
    }
    SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (out) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        int x = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* s = parts[i];
            if (!s) continue;
            // Without blending, the blit copies each pixel together with its alpha, so glyph edges
            // keep their coverage.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, ascent - TTF_FontAscent(runs[i].font), s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &dst);
            x += s->w;
        }
    }
    for (SDL_Surface* s : parts)
        if (s) SDL_FreeSurface(s);
    return out;
}

}  // namespace

SdlTextCache::~SdlTextCache() {
    for (auto& [k, e] : entries_) {
        if (e.block.texture) SDL_DestroyTexture(e.block.texture);
    }
}

// Newlines are hard breaks and empty paragraphs are kept, so "a\n" gives "a" and an empty line,
// and empty text gives one empty line. A paragraph that fits is kept unchanged.
std::vector<std::string> SdlTextCache::BreakLines(SdlFontCache& fonts, const std::string& font, int pixelSize,
                                                  const std::string& text, int wrapWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0 || fonts.MeasureLine(font, pixelSize, para).x <= wrapWidth) {
            lines.push_back(para);
        } else {
            // Greedy word wrap; a single word wider than the box stays on its own line.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t j = para.find(' ', i);
                if (j == std::string::npos) j = para.size();
                const std::string word = para.substr(i, j - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // The whole candidate is measured, spaces included, and a width equal to the limit
                // still fits. At 10 pixels per character and a limit of 70, "one two three"
                // accepts "one two" (70), rejects the full text (130) and leaves "three" for the
                // next line.
                if (!line.empty() && fonts.MeasureLine(font, pixelSize, candidate).x > wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = j + 1;
            }
            // The loop stores a line only when the next word overflows it, so the last one is
            // still pending here.
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// A missing font or empty text gives a block with a null texture and zero size, and does not count
// as rasterised.
SdlTextCache::Block SdlTextCache::Rasterise(const std::string& font, int pixelSize, const std::string& text,
                                            int wrapWidth, Align align, int style) {
    Block b;
    TTF_Font* f = fonts_.Get(font, pixelSize, style);
    if (!f || text.empty()) return b;
    const std::vector<std::string> lines = BreakLines(fonts_, font, pixelSize, text, wrapWidth);
    const int lineSkip = TTF_FontLineSkip(f);
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const std::string& l : lines) {
        // Blank lines hold a null place, so the index still gives each later line its vertical
        // position.
        SDL_Surface* s = l.empty() ? nullptr : RenderLine(fonts_, font, pixelSize, l, style);
        rendered.push_back(s);
        if (s) width = std::max(width, s->w);
    }
    // Height comes from the line count, not the surfaces, so blank lines take up space: three
    // lines with a skip of 30 make 90 pixels.
    const int height = lineSkip * static_cast<int>(lines.size());
    if (width > 0 && height > 0) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block) {
            // The background is transparent white, not black, so linear filtering at glyph edges
            // does not mix in a dark fringe.
            SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
            for (std::size_t i = 0; i < rendered.size(); ++i) {
                SDL_Surface* s = rendered[i];
                if (!s) continue;
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                int x = 0;
                // In a block 200 wide, a line of 120 starts at x 40 when centred and at 80 when
                // right-aligned.
                if (align == Align::Center) x = (width - s->w) / 2;
                else if (align == Align::Right) x = width - s->w;
                SDL_Rect dst{x, static_cast<int>(i) * lineSkip, s->w, s->h};
                SDL_BlitSurface(s, nullptr, block, &dst);
            }
            b.texture = SDL_CreateTextureFromSurface(renderer_, block);
            // The size is set only once the texture exists, so a failed upload leaves a zero-sized
            // block.
            if (b.texture) {
                SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeLinear);
                b.width = width;
                b.height = height;
            }
            SDL_FreeSurface(block);
        }
    }
    for (SDL_Surface* s : rendered) {
        if (s) SDL_FreeSurface(s);
    }
    ++rasterised_;
    return b;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements, but it ends when EndFrame or Clear erases the entry. Blocks without a texture are
// cached too, so a failing text is not tried again on each call.
const SdlTextCache::Block& SdlTextCache::Get(const std::string& font, int pixelSize, const std::string& text,
                                             int wrapWidth, Align align, int style) {
    std::string key;
    key.reserve(font.size() + text.size() + 24);
    key += font;
    // The separator keeps neighbouring fields apart: without it, size 12 with wrap 3 and size 1
    // with wrap 23 would both read "123".
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += std::to_string(wrapWidth);
    key += '\x1f';
    key += static_cast<char>('0' + static_cast<int>(align));
    key += static_cast<char>('0' + style);
    key += '\x1f';
    key += text;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::move(key), Entry{Rasterise(font, pixelSize, text, wrapWidth, align, style), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.block;
}

void SdlTextCache::Clear() {
    for (auto& [k, e] : entries_) {
        if (e.block.texture) SDL_DestroyTexture(e.block.texture);
    }
    entries_.clear();
}

void SdlTextCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A block last used in frame 10 with a limit of 120 survives at frame 130 and is freed at
        // 131. The counter has already advanced, so a limit of 0 frees even blocks used in the
        // frame just ended.
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(maxIdleFrames)) {
            if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lg
