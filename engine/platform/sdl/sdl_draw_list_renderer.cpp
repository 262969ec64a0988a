#include "engine/platform/sdl/sdl_draw_list_renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_renderer.h"

namespace lg {
namespace {

// Draw-list corners run top-left, top-right, bottom-right, bottom-left with y down; SdlRenderer's
// quads run bottom-left, bottom-right, top-right, top-left with y up.
Quad ToQuad(const Vec2 (&c)[4], float screenHeight) {
    auto up = [&](Vec2 p) { return Vec2(p.x, screenHeight - p.y); };
    return Quad{{up(c[3]), up(c[2]), up(c[1]), up(c[0])}};
}

int TtfStyle(FontStyle s) {
    switch (s) {
        case FontStyle::Bold: return 1;
        case FontStyle::Italic: return 2;
        case FontStyle::BoldAndItalic: return 3;
        default: return 0;
    }
}

}  // namespace

void SdlDrawListRenderer::DrawAllCanvases() {
    if (!prepared_) BuildDrawListAll(scratch_);
    prepared_ = false;
    Draw(scratch_);
    drawnHash_ = DrawListHash(scratch_);
    drawnSize_ = renderer_.outputSize();
}

bool SdlDrawListRenderer::Prepare() {
    BuildDrawListAll(scratch_);
    prepared_ = true;
    return DrawListHash(scratch_) != drawnHash_ || !(renderer_.outputSize() == drawnSize_);
}

void SdlDrawListRenderer::ApplyClip(const ClipRect& clip) {
    if (clip.enabled == currentClip_.enabled && (!clip.enabled || (clip.x == currentClip_.x && clip.y == currentClip_.y &&
                                                                   clip.width == currentClip_.width &&
                                                                   clip.height == currentClip_.height)))
        return;
    renderer_.Flush();
    currentClip_ = clip;
    if (!clip.enabled) {
        SDL_RenderSetClipRect(renderer_.sdl(), nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    const int x1 = static_cast<int>(std::ceil(clip.x + clip.width)), y1 = static_cast<int>(std::ceil(clip.y + clip.height));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_.sdl(), &r);
}

SDL_Texture* SdlDrawListRenderer::TextureOf(const Sprite& sprite, int* width, int* height) {
    SDL_Texture* t = renderer_.textures().GetOrMake(sprite.uid(), [&]() -> Result<RgbaPixels> {
        if (sprite.hasPixels()) {
            RgbaPixels px;
            px.width = sprite.width();
            px.height = sprite.height();
            px.pixels = sprite.pixels();
            if (px.pixels.size() != static_cast<std::size_t>(px.width) * px.height * 4)
                return Result<RgbaPixels>::Fail("pixel count does not match the size");
            return px;
        }
        std::string path = sprite.textureKey();
        if (!path.empty() && path.front() != '/' && !FileExists(path) && !contentDir_.empty())
            path = contentDir_ + "/" + path;
        auto px = SdlImageLoader::LoadFile(path);
        if (!px.ok() && !reportedMissing_[sprite.textureKey()]) {
            reportedMissing_[sprite.textureKey()] = true;
            Log::Warning("[SdlRenderer] Cannot load sprite '" + sprite.name() + "': " + px.error());
        }
        return px;
    });
    *width = 0;
    *height = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, width, height);
    return t;
}

void SdlDrawListRenderer::DrawImage(const DrawCommand& c) {
    const float H = renderer_.outputSize().y;
    const Quad q = ToQuad(c.quad.corners, H);
    if (!c.sprite) {
        renderer_.FillQuad(q, c.color);
        return;
    }
    int tw = 0, th = 0;
    SDL_Texture* t = TextureOf(*c.sprite, &tw, &th);
    if (!t) {
        renderer_.FillQuad(q, c.color);  // a missing picture still shows where it belongs
        return;
    }
    if (c.type == DrawCommandType::Image && c.drawMode == ImageDrawMode::Sliced && c.sprite->hasBorder()) {
        // The sprite's border is in its own pixels; the texture may differ in size (a loaded file).
        const float kx = c.sprite->width() > 0 ? static_cast<float>(tw) / c.sprite->width() : 1.0f;
        const float ky = c.sprite->height() > 0 ? static_cast<float>(th) / c.sprite->height() : 1.0f;
        const SpriteBorder& b = c.sprite->border();
        renderer_.DrawNineSliceScreen(q, t, tw, th, {b.left * kx, b.bottom * ky, b.right * kx, b.top * ky},
                                      {c.screenBorder.left, c.screenBorder.bottom, c.screenBorder.right, c.screenBorder.top},
                                      c.fillCenter, c.color);
        return;
    }
    renderer_.DrawTexture(q, t, c.color, c.uv);
}

void SdlDrawListRenderer::DrawText(const DrawCommand& c) {
    if (!c.lines || c.text.empty() || c.color.a <= 0) return;
    const float H = renderer_.outputSize().y;
    // Directions along and down the text on screen (y down), turned with the quad.
    const Vec2 right = c.quad.corners[1] - c.quad.corners[0];
    const Vec2 down = c.quad.corners[3] - c.quad.corners[0];
    const float rl = right.Length(), dl = down.Length();
    if (rl <= 0 || dl <= 0) return;
    const Vec2 ux = right / rl, uy = down / dl;
    const std::string font(c.font);
    const int style = TtfStyle(c.fontStyle);
    for (const TextLine& line : *c.lines) {
        if (line.length == 0 || line.begin + line.length > c.text.size()) continue;
        const std::string s(c.text.substr(line.begin, line.length));
        const SdlTextCache::Block& block = renderer_.texts().Get(font, c.fontPixelSize, s, 0, SdlTextCache::Align::Left, style);
        if (!block.texture) continue;
        Vec2 o = c.TextLineOrigin(line);
        if (c.quad.angle == 0 && !c.quad.flipVertical) o = {std::round(o.x), std::round(o.y)};  // crisp glyphs
        const Vec2 corners[4] = {o, o + ux * static_cast<float>(block.width),
                                 o + ux * static_cast<float>(block.width) + uy * static_cast<float>(block.height),
                                 o + uy * static_cast<float>(block.height)};
        renderer_.DrawTexture(ToQuad(corners, H), block.texture, c.color);
    }
}

void SdlDrawListRenderer::Draw(const DrawList& list) {
    drawn_ = 0;
    currentClip_ = ClipRect{};
    SDL_RenderSetClipRect(renderer_.sdl(), nullptr);
    for (const DrawCommand& c : list.commands) {
        if (c.color.a <= 0) continue;
        ApplyClip(c.clip);
        if (c.clip.enabled && (c.clip.width <= 0 || c.clip.height <= 0)) continue;
        if (c.type == DrawCommandType::Text) DrawText(c);
        else DrawImage(c);
        ++drawn_;
    }
    ApplyClip(ClipRect{});
    renderer_.Flush();
}

}  // namespace lg
