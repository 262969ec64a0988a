#pragma once
// Draws UI primitives with SDL_Renderer: solid and textured quads (any rotation), nine-sliced
// sprites and text blocks, batched into SDL_RenderGeometry calls per texture. Coordinates are UI
// pixels: origin at the lower-left of the output, y upwards.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/platform/sdl/sdl_font_cache.h"
#include "engine/platform/sdl/sdl_text_cache.h"
#include "engine/platform/sdl/sdl_texture_cache.h"
#include "engine/ui/procedural_sprites.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace lg {

/// Four corners in UI pixels: bottom-left, bottom-right, top-right, top-left.
struct Quad {
    Vec2 p[4];
    /// A rectangle, rotated by `degrees` counter-clockwise about `pivot` (a point in UI pixels).
    static Quad FromRect(const Rect& r, float degrees = 0, Vec2 pivot = {0, 0});
    /// The point at fractions (u across, v up) of the quad.
    Vec2 At(float u, float v) const { return p[0] + (p[1] - p[0]) * u + (p[3] - p[0]) * v; }
    float Width() const { return (p[1] - p[0]).Length(); }
    float Height() const { return (p[3] - p[0]).Length(); }
};

/// A rectangle of whole output pixels (y down): [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox Union(const PixelBox& o) const;
    PixelBox Intersect(const PixelBox& o) const;
    constexpr bool operator==(const PixelBox&) const = default;
};

/// How a text block sits in its box.
struct TextStyle {
    std::string font;                // name from the fonts table ("" = default)
    int pixelSize = 24;
    Color color = Color::Black();
    int horizontal = 0;              // 0 left, 1 centre, 2 right
    int vertical = 0;                // 0 top, 1 middle, 2 bottom
    bool wrap = true;
};

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    /// Frees the stretched copies of pictures (before their textures go).
    void ForgetStretched();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    /// Output size in pixels.
    Vec2 outputSize() const;
    SdlFontCache& fonts() { return fonts_; }
    SdlTextCache& texts() { return texts_; }
    SdlTextureCache& textures() { return textures_; }

    /// Clears the output, or only the frame's damage when one is set.
    void Clear(Color c);
    /// The colour of the last Clear.
    Color clearColor() const { return clearColor_; }
    /// The parts of the output this frame redraws (empty: all of it); EndFrame forgets it.
    void SetDamage(std::vector<PixelBox> boxes) { damage_ = std::move(boxes); }
    const std::vector<PixelBox>& damage() const { return damage_; }
    /// The output no longer shows the last frame (exposed, resized, another clear colour): the
    /// next frame is drawn whole. TakeLost reads and resets it.
    void MarkLost() { lost_ = true; }
    bool TakeLost() {
        const bool l = lost_;
        lost_ = false;
        return l;
    }
    /// True when what was drawn stays in the output from frame to frame (the software renderer's
    /// surface does; a GPU's back buffer is undefined after a present), so a frame may redraw
    /// only what changed.
    bool keepsPicture() const { return keepsPicture_; }
    /// Stretched pictures drawn from now on go through a copy stretched once to the size drawn
    /// (copied texel for pixel, so a clipped part is exactly the unclipped picture there). For
    /// what stays the same from frame to frame, where the output keeps its picture.
    void SetStretchedCopies(bool on) { stretchedCopies_ = on; }
    void FillQuad(const Quad& q, Color c);
    /// Draws a texture (or its uv part: x, y, w, h in 0..1 from the texture's top-left) tinted.
    void DrawTexture(const Quad& q, SDL_Texture* texture, Color tint, Rect uv = {0, 0, 1, 1});
    /// Nine-slicing: `border` in texture pixels, drawn at `scale` screen pixels per texture pixel
    /// (shrunk when the quad is smaller than its borders).
    void DrawNineSlice(const Quad& q, SDL_Texture* texture, int textureWidth, int textureHeight, SliceBorder border,
                       float scale, Color tint);
    /// Nine-slicing with the border given twice: in texture pixels (`source`) and on screen
    /// (`screen`, shrunk when the quad is smaller); fillCenter false leaves the middle empty.
    void DrawNineSliceScreen(const Quad& q, SDL_Texture* texture, int textureWidth, int textureHeight,
                             SliceBorder source, SliceBorder screen, bool fillCenter, Color tint);
    /// Text in a box (the quad is the box, rotated with it).
    void DrawText(const Quad& box, const std::string& text, const TextStyle& style);
    /// Sends the batched geometry to SDL.
    void Flush();
    /// Flushes, then frees cache entries that went unused.
    void EndFrame();
    /// Frees every cached text block and picture, made for the old size, and hands freed memory
    /// back to the system: after a window has shrunk a lot.
    void ReleaseSizedResources();
    /// Reads the output back (after drawing, before presenting).
    Result<RgbaPixels> ReadPixels();

    /// Draw calls sent to SDL this frame (batches).
    int batches() const { return batches_; }

private:
    void Push(SDL_Texture* texture, const Vec2 (&pos)[4], const Vec2 (&uv)[4], Color c);
    /// An upright rectangle in SDL's pixels (y down) as a blit; uv corners reversed mirror it.
    void DrawRect(SDL_Texture* texture, Vec2 topLeft, Vec2 bottomRight, Vec2 uvTopLeft, Vec2 uvBottomRight, Color c);

    SDL_Renderer* renderer_;
    SdlFontCache fonts_;
    SdlTextCache texts_;
    SdlTextureCache textures_;
    struct Batch;  // vertices and indices for one SDL_RenderGeometry call
    std::unique_ptr<Batch> batch_;
    float outputHeight_ = 0;
    int batches_ = 0;
    /// The part `src` of a texture stretched to w x h (flipped as asked), made once and kept while
    /// it is drawn: copied texel for pixel, a clipped copy gives exactly the pixels of an
    /// unclipped one, which a clipped stretch does not.
    SDL_Texture* Stretched(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    std::vector<PixelBox> damage_;
    bool lost_ = true;
    bool keepsPicture_ = false;
    bool stretchedCopies_ = false;
    Color clearColor_ = Color::Black();
    struct StretchKey {
        SDL_Texture* texture;
        int x, y, w, h, dw, dh;
        bool operator<(const StretchKey& o) const;
    };
    struct StretchEntry {
        SDL_Texture* texture = nullptr;
        int idleFrames = 0;
    };
    std::map<StretchKey, StretchEntry> stretched_;
};

}  // namespace lg
