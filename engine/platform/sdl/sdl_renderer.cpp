#include "engine/platform/sdl/sdl_renderer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>

namespace lg {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// One axis of a blit cut to a clip range: up to three pieces, each a run of source texels and the
// target span they cover (a partly visible texel at either end, the whole texels between).
struct AxisPiece {
    int src0, srcLen;
    float dst0, dstLen;
};

int CutAxis(float d0, float dLen, int s0, int sLen, float k0, float k1, bool flip, AxisPiece out[3]) {
    if (k0 <= d0 && k1 >= d0 + dLen) {
        out[0] = {s0, sLen, d0, dLen};
        return 1;
    }
    const float per = dLen / static_cast<float>(sLen);  // target pixels per texel
    // Texel slots counted from the target's start; slot i is source texel s0 + i, or counted from
    // the other end when the picture is mirrored along this axis.
    auto slot = [&](float x) { return (x - d0) / per; };
    auto source = [&](int i0, int i1) { return flip ? AxisPiece{s0 + sLen - i1, i1 - i0, 0, 0} : AxisPiece{s0 + i0, i1 - i0, 0, 0}; };
    const int first = std::clamp(static_cast<int>(std::floor(slot(k0))), 0, sLen - 1);
    const int last = std::clamp(static_cast<int>(std::ceil(slot(k1))) - 1, first, sLen - 1);
    auto piece = [&](int i0, int i1, float a, float b) {
        AxisPiece p = source(i0, i1);
        p.dst0 = a;
        p.dstLen = b - a;
        return p;
    };
    if (first == last) {
        out[0] = piece(first, first + 1, k0, k1);
        return 1;
    }
    // Whole pixels where the pieces meet, so they neither gap nor blend twice.
    const float firstEnd = std::round(d0 + static_cast<float>(first + 1) * per);
    const float lastBegin = std::round(d0 + static_cast<float>(last) * per);
    int n = 0;
    if (firstEnd > k0) out[n++] = piece(first, first + 1, k0, firstEnd);
    if (last > first + 1 && lastBegin > firstEnd) out[n++] = piece(first + 1, last, firstEnd, lastBegin);
    if (k1 > lastBegin) out[n++] = piece(last, last + 1, lastBegin, k1);
    return n;
}

// Draws a blit cut to the renderer's clip rectangle before SDL sees it. SDL clips a scaled blit by
// shrinking its integer source rectangle, so a picture stretched far (the one-texel centre of a
// nine-slice over a whole list row) loses the sliver left inside the clip: its share of the source
// rounds down to nothing. Cut here, every texel keeps exactly the target span it had unclipped.
void ClippedCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    auto copy = [&](const SDL_Rect& s, const SDL_FRect& d) {
        if (flip == 0) SDL_RenderCopyF(renderer, texture, &s, &d);
        else SDL_RenderCopyExF(renderer, texture, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    };
    if (!SDL_RenderIsClipEnabled(renderer)) return copy(src, dst);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    const float x0 = std::max(dst.x, static_cast<float>(clip.x));
    const float x1 = std::min(dst.x + dst.w, static_cast<float>(clip.x + clip.w));
    const float y0 = std::max(dst.y, static_cast<float>(clip.y));
    const float y1 = std::min(dst.y + dst.h, static_cast<float>(clip.y + clip.h));
    if (x1 <= x0 || y1 <= y0) return;
    AxisPiece xs[3], ys[3];
    const int nx = CutAxis(dst.x, dst.w, src.x, src.w, x0, x1, (flip & SDL_FLIP_HORIZONTAL) != 0, xs);
    const int ny = CutAxis(dst.y, dst.h, src.y, src.h, y0, y1, (flip & SDL_FLIP_VERTICAL) != 0, ys);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            copy(SDL_Rect{xs[i].src0, ys[j].src0, xs[i].srcLen, ys[j].srcLen},
                 SDL_FRect{xs[i].dst0, ys[j].dst0, xs[i].dstLen, ys[j].dstLen});
}

}  // namespace

struct SdlRenderer::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;
};

PixelBox PixelBox::Union(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Quad Quad::FromRect(const Rect& r, float degrees, Vec2 pivot) {
    Quad q;
    q.p[0] = {r.xMin(), r.yMin()};
    q.p[1] = {r.xMax(), r.yMin()};
    q.p[2] = {r.xMax(), r.yMax()};
    q.p[3] = {r.xMin(), r.yMax()};
    if (degrees != 0) {
        const float rad = degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        for (Vec2& v : q.p) {
            const Vec2 d = v - pivot;
            v = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
    }
    return q;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(renderer, fonts_), textures_(renderer), batch_(std::make_unique<Batch>()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    outputHeight_ = outputSize().y;
    // A picture's stretched copies go with it (a new picture may get the same address).
    textures_.onDestroy = [this](SDL_Texture* t) {
        for (auto it = stretched_.begin(); it != stretched_.end();) {
            if (it->first.texture == t) {
                SDL_DestroyTexture(it->second.texture);
                it = stretched_.erase(it);
            } else {
                ++it;
            }
        }
    };
    SDL_RendererInfo info;
    keepsPicture_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string(info.name) == "software";
}

SdlRenderer::~SdlRenderer() {
    textures_.onDestroy = nullptr;
    ForgetStretched();
}

void SdlRenderer::ForgetStretched() {
    for (auto& [key, e] : stretched_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    stretched_.clear();
}

bool SdlRenderer::StretchKey::operator<(const StretchKey& o) const {
    return std::tie(texture, x, y, w, h, dw, dh) < std::tie(o.texture, o.x, o.y, o.w, o.h, o.dw, o.dh);
}

SDL_Texture* SdlRenderer::Stretched(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    const StretchKey key{texture, src.x, src.y, src.w, src.h, w, h};
    auto it = stretched_.find(key);
    if (it != stretched_.end()) {
        it->second.idleFrames = 0;
        return it->second.texture;
    }
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* out = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, out) != 0) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    // The texels as they are: no tint, no blending; the copy is tinted and blended when drawn.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    stretched_.emplace(key, StretchEntry{out, 0});
    return out;
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
    batch_->vertices.clear();
    batch_->indices.clear();
    batches_ = 0;
    outputHeight_ = outputSize().y;
    clearColor_ = c;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    if (damage_.empty()) {
        SDL_RenderClear(renderer_);
        return;
    }
    // Only the damage: what lies outside it stays as the last frame left it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const PixelBox& b : damage_) {
        const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        SDL_RenderFillRect(renderer_, &r);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Push(SDL_Texture* texture, const Vec2 (&pos)[4], const Vec2 (&uv)[4], Color c) {
    if (c.a <= 0) return;
    // UI space has y upwards; SDL's has it downwards.
    SDL_FPoint xy[4];
    for (int i = 0; i < 4; ++i) xy[i] = SDL_FPoint{pos[i].x, outputHeight_ - pos[i].y};
    const float x0 = std::min({xy[0].x, xy[1].x, xy[2].x, xy[3].x}), x1 = std::max({xy[0].x, xy[1].x, xy[2].x, xy[3].x});
    const float y0 = std::min({xy[0].y, xy[1].y, xy[2].y, xy[3].y}), y1 = std::max({xy[0].y, xy[1].y, xy[2].y, xy[3].y});
    bool axisAligned = true;
    for (const SDL_FPoint& v : xy) axisAligned = axisAligned && (v.x == x0 || v.x == x1) && (v.y == y0 || v.y == y1);
    // SDL's software renderer turns any pair of triangles that covers an upright rectangle into a
    // blit from the texture coordinates at its top-left to those at its bottom-right, which is only
    // right when the texture runs along the same axes. A picture turned a quarter (a vertical word's
    // bar) would come out unturned, so those are handled here and never reach SDL as a quad.
    bool shareVertices = true;
    if (axisAligned) {
        if (x1 <= x0 || y1 <= y0) return;  // no area
        // Corner slots: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right (y down).
        int at[4] = {-1, -1, -1, -1};
        for (int i = 0; i < 4; ++i) at[(xy[i].x == x1 ? 1 : 0) + (xy[i].y == y1 ? 2 : 0)] = i;
        const bool rectangle = at[0] >= 0 && at[1] >= 0 && at[2] >= 0 && at[3] >= 0;
        if (rectangle && uv[at[0]].x == uv[at[2]].x && uv[at[1]].x == uv[at[3]].x && uv[at[0]].y == uv[at[1]].y &&
            uv[at[2]].y == uv[at[3]].y) {
            // u follows x and v follows y: a blit (mirrored when they run backwards), which the
            // software renderer also does far faster than triangles.
            DrawRect(texture, {x0, y0}, {x1, y1}, uv[at[0]], uv[at[3]], c);
            return;
        }
        shareVertices = false;  // triangles with no corner in common are never read as a blit
    }
    if (texture != batch_->texture && !batch_->vertices.empty()) Flush();
    batch_->texture = texture;
    const SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    const int base = static_cast<int>(batch_->vertices.size());
    auto vertex = [&](int i) { return SDL_Vertex{xy[i], col, SDL_FPoint{uv[i].x, uv[i].y}}; };
    if (shareVertices) {
        for (int i = 0; i < 4; ++i) batch_->vertices.push_back(vertex(i));
        for (int i : {0, 1, 2, 0, 2, 3}) batch_->indices.push_back(base + i);
    } else {
        int n = 0;
        for (int i : {0, 1, 2, 0, 2, 3}) {
            batch_->vertices.push_back(vertex(i));
            batch_->indices.push_back(base + n++);
        }
    }
}

void SdlRenderer::DrawRect(SDL_Texture* texture, Vec2 topLeft, Vec2 bottomRight, Vec2 uvTopLeft, Vec2 uvBottomRight,
                           Color c) {
    Flush();
    // Edges snap to whole pixels one by one, so the pieces of a nine-slice meet without gaps or
    // double-blended seams.
    const float x0 = std::round(topLeft.x), x1 = std::round(bottomRight.x);
    const float y0 = std::round(topLeft.y), y1 = std::round(bottomRight.y);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    // Fully opaque pieces are copied without blending, which costs a fraction of it in software.
    if (!texture) {
        const bool opaque = ToByte(c.a) == 255;
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &dst);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ++batches_;
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Texture coordinates running backwards mean a mirrored picture.
    const int flip = (uvBottomRight.x < uvTopLeft.x ? SDL_FLIP_HORIZONTAL : 0) |
                     (uvBottomRight.y < uvTopLeft.y ? SDL_FLIP_VERTICAL : 0);
    // Whole source pixels: SDL's blits take an integer source rectangle.
    const int sx0 = static_cast<int>(std::lround(std::min(uvTopLeft.x, uvBottomRight.x) * tw));
    const int sx1 = static_cast<int>(std::lround(std::max(uvTopLeft.x, uvBottomRight.x) * tw));
    const int sy0 = static_cast<int>(std::lround(std::min(uvTopLeft.y, uvBottomRight.y) * th));
    const int sy1 = static_cast<int>(std::lround(std::max(uvTopLeft.y, uvBottomRight.y) * th));
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (src.w <= 0 || src.h <= 0) return;
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    const bool opaque = ToByte(c.a) == 255 && textures_.Opaque(texture, src.x, src.y, src.w, src.h);
    if (keepsPicture_ && stretchedCopies_ && (src.w != dw || src.h != dh)) {
        // Stretched once into a copy of the size drawn, which is then copied as it is: a frame
        // drawn in parts clips it exactly as a whole frame does.
        if (SDL_Texture* s = Stretched(texture, src, dw, dh)) {
            texture = s;
            src = SDL_Rect{0, 0, dw, dh};
        }
    }
    SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture, ToByte(c.a));
    if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    ClippedCopy(renderer_, texture, src, dst, flip);
    if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++batches_;
}

void SdlRenderer::FillQuad(const Quad& q, Color c) {
    const Vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    Push(nullptr, q.p, uv, c);
}

void SdlRenderer::DrawTexture(const Quad& q, SDL_Texture* texture, Color tint, Rect uv) {
    if (!texture) return FillQuad(q, tint);
    // uv.y is from the top of the texture; the quad's p[0] is its bottom-left.
    const Vec2 t[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    Push(texture, q.p, t, tint);
}

void SdlRenderer::DrawNineSlice(const Quad& q, SDL_Texture* texture, int tw, int th, SliceBorder border, float scale,
                                Color tint) {
    DrawNineSliceScreen(q, texture, tw, th, border,
                        {border.left * scale, border.bottom * scale, border.right * scale, border.top * scale}, true, tint);
}

void SdlRenderer::DrawNineSliceScreen(const Quad& q, SDL_Texture* texture, int tw, int th, SliceBorder border,
                                      SliceBorder screen, bool fillCenter, Color tint) {
    if (!texture || tw <= 0 || th <= 0 || border.IsZero()) return DrawTexture(q, texture, tint);
    const float W = q.Width(), H = q.Height();
    if (W <= 0 || H <= 0) return;
    float l = screen.left, r = screen.right, b = screen.bottom, t = screen.top;
    // Borders wider than the quad shrink together, keeping round corners round.
    if (l + r > W) {
        const float k = W / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > H) {
        const float k = H / (b + t);
        b *= k;
        t *= k;
    }
    const float us[4] = {0, l / W, 1 - r / W, 1};
    const float vs[4] = {0, b / H, 1 - t / H, 1};
    const float tus[4] = {0, border.left / tw, 1 - border.right / tw, 1};
    // Texture rows run from the top; v runs up from the bottom.
    const float tvs[4] = {1, 1 - border.bottom / th, border.top / th, 0};
    for (int j = 0; j < 3; ++j) {
        if (vs[j + 1] <= vs[j]) continue;
        for (int i = 0; i < 3; ++i) {
            if (us[i + 1] <= us[i] || (!fillCenter && i == 1 && j == 1)) continue;
            const Vec2 pos[4] = {q.At(us[i], vs[j]), q.At(us[i + 1], vs[j]), q.At(us[i + 1], vs[j + 1]), q.At(us[i], vs[j + 1])};
            const Vec2 uv[4] = {{tus[i], tvs[j]}, {tus[i + 1], tvs[j]}, {tus[i + 1], tvs[j + 1]}, {tus[i], tvs[j + 1]}};
            Push(texture, pos, uv, tint);
        }
    }
}

void SdlRenderer::DrawText(const Quad& box, const std::string& text, const TextStyle& style) {
    if (text.empty() || style.color.a <= 0) return;
    const float W = box.Width(), H = box.Height();
    const int wrap = style.wrap ? static_cast<int>(std::floor(W + 0.5f)) : 0;
    const auto align = static_cast<SdlTextCache::Align>(std::clamp(style.horizontal, 0, 2));
    const SdlTextCache::Block& block = texts_.Get(style.font, style.pixelSize, text, wrap, align);
    if (!block.texture || W <= 0 || H <= 0) return;
    float x0 = 0;
    if (style.horizontal == 1) x0 = (W - block.width) / 2;
    else if (style.horizontal == 2) x0 = W - block.width;
    float yTop = H;  // distance from the box's bottom to the block's top
    if (style.vertical == 1) yTop = (H + block.height) / 2;
    else if (style.vertical == 2) yTop = static_cast<float>(block.height);
    // Whole pixels keep glyphs crisp when the box is not rotated.
    x0 = std::round(x0);
    yTop = std::round(yTop);
    const float u0 = x0 / W, u1 = (x0 + block.width) / W;
    const float v1 = yTop / H, v0 = (yTop - block.height) / H;
    const Quad q{{box.At(u0, v0), box.At(u1, v0), box.At(u1, v1), box.At(u0, v1)}};
    DrawTexture(q, block.texture, style.color);
}

void SdlRenderer::Flush() {
    if (batch_->vertices.empty()) return;
    SDL_RenderGeometry(renderer_, batch_->texture, batch_->vertices.data(), static_cast<int>(batch_->vertices.size()),
                       batch_->indices.data(), static_cast<int>(batch_->indices.size()));
    ++batches_;
    batch_->vertices.clear();
    batch_->indices.clear();
}

void SdlRenderer::EndFrame() {
    Flush();
    damage_.clear();
    // Copies not drawn for a few seconds go (a popup that grew through many sizes leaves many).
    constexpr int kStretchedIdleFrames = 180;
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (++it->second.idleFrames > kStretchedIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
    texts_.EndFrame();
    textures_.EndFrame();
}

void SdlRenderer::ReleaseSizedResources() {
    Flush();
    texts_.Clear();
    textures_.Clear();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

Result<RgbaPixels> SdlRenderer::ReadPixels() {
    Flush();
    const Vec2 size = outputSize();
    RgbaPixels out(static_cast<int>(size.x), static_cast<int>(size.y));
    if (out.empty()) return Result<RgbaPixels>::Fail("renderer has no output");
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.pixels.data(), out.width * 4) != 0)
        return Result<RgbaPixels>::Fail(std::string("cannot read pixels: ") + SDL_GetError());
    return out;
}

}  // namespace lg
