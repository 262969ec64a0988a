/*
 * Draws the canvases' draw list through SdlRenderer, repainting as little as it can. Prepare
 * builds the list, compares its fingerprints with the last frame's and hands the renderer the
 * boxes that changed; DrawAllCanvases then draws either those boxes or the whole frame. For a
 * whole frame, an unchanged run of commands at the start may come from a saved texture, the
 * underlay. currentCommands_ runs parallel to scratch_ and becomes drawnCommands_ once drawn. The
 * members base_, drawFrom_ and drawTo_ narrow what Draw does and must be put back after each use.
 */
#include "engine/platform/sdl/sdl_draw_list_renderer.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_renderer.h"

namespace lg {
namespace {

// Draw-list corners run top-left, top-right, bottom-right, bottom-left with y down; SdlRenderer's
// quads run bottom-left, bottom-right, top-right, top-left with y up.
Quad ToQuad(const Vec2 (&c)[4], float screenHeight) {
    // Mirrors y, so 100 on a 600-pixel screen becomes 500; the reversed corner order below keeps
    // each corner with its part of the picture.
    auto up = [&](Vec2 p) { return Vec2(p.x, screenHeight - p.y); };
    return Quad{{up(c[3]), up(c[2]), up(c[1]), up(c[0])}};
}

// The values are SDL_ttf's style bits: bold 1, italic 2, and both together 3.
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
    // Without a Prepare before it, the list is built here and the damage cleared, which means a
    // whole frame.
    if (!prepared_) {
        BuildDrawListAll(scratch_);
        renderer_.SetDamage({});
    }
    prepared_ = false;
    const std::vector<PixelBox>& damage = renderer_.damage();
    if (damage.empty()) {
        if (DrawUnderlay()) {
            // The underlay already holds the commands before this index. It returns to 0
            // afterwards because the other passes start at the first command.
            drawFrom_ = underlayCount_;
            Draw(scratch_);
            drawFrom_ = 0;
        } else {
            Draw(scratch_);
        }
    } else {
        // Each box over again, with everything that reaches into it, in the same order.
        int drawn = 0;
        for (const PixelBox& b : damage) {
            base_ = b;
            Draw(scratch_);
            drawn += drawn_;
        }
        base_ = {};
        drawn_ = drawn;
    }
    // What Prepare compares the next frame with, so it is set only after the drawing is done.
    drawnHash_ = DrawListHash(scratch_);
    drawnSize_ = renderer_.outputSize();
    std::swap(drawnCommands_, currentCommands_);
}

// The texture belongs to the SDL renderer, which must therefore still exist here.
SdlDrawListRenderer::~SdlDrawListRenderer() {
    if (underlay_) SDL_DestroyTexture(underlay_);
}

// Puts the unchanged beginning of the list on screen from a texture. True means the caller draws
// only the rest; false means nothing was put on screen and the caller draws everything.
bool SdlDrawListRenderer::DrawUnderlay() {
    // Worth it for a screen under something moving, not for a background alone.
    constexpr std::size_t kMinCommands = 8;
    const std::size_t n = stillPrefix_;
    // A beginning that spans the whole list leaves nothing moving above it, and the hashes below
    // are only usable when there is one record per command.
    if (n < kMinCommands || n >= scratch_.commands.size() || currentCommands_.size() != scratch_.commands.size())
        return false;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (std::size_t i = 0; i < n; ++i) mix(currentCommands_[i].hash);
    const Color clear = renderer_.clearColor();
    // The clear colour is baked into the texture, so it belongs in the key. Its channels pack into
    // one byte each: opaque red gives 0xFF0000FF.
    mix(static_cast<std::uint64_t>(std::lround(clear.r * 255)) << 24 | static_cast<std::uint64_t>(std::lround(clear.g * 255)) << 16 |
        static_cast<std::uint64_t>(std::lround(clear.b * 255)) << 8 | static_cast<std::uint64_t>(std::lround(clear.a * 255)));
    mix(n);
    const Vec2 size = renderer_.outputSize();
    SDL_Renderer* r = renderer_.sdl();
    if (h != underlayHash_ || !underlay_ || !(size == underlaySize_)) {
        // Made once the beginning has stayed the same for two frames running.
        if (h != underlayCandidate_) {
            underlayCandidate_ = h;
            return false;
        }
        if (!underlay_ || !(size == underlaySize_)) {
            if (underlay_) SDL_DestroyTexture(underlay_);
            SDL_RendererInfo info;
            const Uint32 format = SDL_GetRendererInfo(r, &info) == 0 && info.num_texture_formats > 0
                                      ? static_cast<Uint32>(info.texture_formats[0])
                                      : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
            underlay_ = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, static_cast<int>(size.x),
                                          static_cast<int>(size.y));
            underlaySize_ = size;
            // A new texture has no picture yet; clearing the hash keeps the next frame from using
            // it if setting the target fails below.
            underlayHash_ = 0;
            if (!underlay_) return false;
        }
        // Quads still queued belong to the old target, so they go out before it changes.
        renderer_.Flush();
        if (SDL_SetRenderTarget(r, underlay_) != 0) return false;
        renderer_.Clear(clear);
        // Limits Draw to the first n commands; the largest size_t afterwards means no limit again.
        drawTo_ = n;
        Draw(scratch_);
        drawTo_ = static_cast<std::size_t>(-1);
        SDL_SetRenderTarget(r, nullptr);
        underlayHash_ = h;
        underlayCount_ = n;
    }
    renderer_.Flush();
    SDL_RenderSetClipRect(r, nullptr);
    // The copy replaces the pixels on screen outright; blending would mix them with what was there
    // before.
    SDL_SetTextureBlendMode(underlay_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, underlay_, nullptr, nullptr);
    return true;
}

// Builds the list and tells whether it differs from what was last drawn. The list is kept for the
// next DrawAllCanvases, which uses it instead of building another.
bool SdlDrawListRenderer::Prepare() {
    BuildDrawListAll(scratch_);
    prepared_ = true;
    const bool lost = renderer_.TakeLost();
    const bool changed = lost || DrawListHash(scratch_) != drawnHash_ || !(renderer_.outputSize() == drawnSize_);
    currentCommands_.clear();
    if (!changed) return false;
    // Bounds are kept also for a whole frame: the next one compares with them.
    const bool track = partial_ && renderer_.keepsPicture();
    // Boxes can only be repainted over a picture that is still there and has the same size;
    // otherwise the frame is drawn whole.
    const bool partial = track && !lost && renderer_.outputSize() == drawnSize_;
    // One record per command, in the same order, because Draw looks them up by index. The last
    // field marks commands with a sprite, which may be drawn from a stretched copy.
    for (const DrawCommand& c : scratch_.commands)
        currentCommands_.push_back({DrawCommandHash(c), track ? BoundsOf(c) : PixelBox{}, false,
                                    c.type != DrawCommandType::Text && c.sprite != nullptr});
    std::vector<PixelBox> damage;
    // An empty list stands for the whole frame, so a refused comparison must leave no boxes
    // behind.
    if (!partial || !ComputeDamage(&damage)) damage.clear();
    stillPrefix_ = 0;
    if (track)
        while (stillPrefix_ < currentCommands_.size() && stillPrefix_ < drawnCommands_.size() &&
               currentCommands_[stillPrefix_].hash == drawnCommands_[stillPrefix_].hash)
            ++stillPrefix_;
    renderer_.SetDamage(std::move(damage));
    return true;
}

// Draws everything again from a list of its own, leaving scratch_, the damage and the records of
// the last frame as they were.
void SdlDrawListRenderer::DrawWhole() {
    DrawList list;
    BuildDrawListAll(list);
    const PixelBox keep = base_;
    base_ = {};
    // The commands of the frame just drawn, as it drew them (copies for what stayed the same).
    std::swap(drawnCommands_, currentCommands_);
    Draw(list);
    // Swapped back, so the next Prepare still compares with the frame that was really drawn.
    std::swap(drawnCommands_, currentCommands_);
    base_ = keep;
}

// The whole-pixel box, y down, that a command can touch. An empty box means it leaves no mark, as
// for a fully transparent colour or a place outside its clip or the screen. A box that is too
// small would leave old pixels behind.
PixelBox SdlDrawListRenderer::BoundsOf(const DrawCommand& c) {
    if (c.color.a <= 0) return {};
    float x0 = c.quad.corners[0].x, x1 = x0, y0 = c.quad.corners[0].y, y1 = y0;
    auto take = [&](Vec2 p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    // All four corners count, since a turned quad can reach furthest at any of them.
    for (const Vec2& p : c.quad.corners) take(p);
    if (c.type == DrawCommandType::Text && c.lines && !c.text.empty()) {
        // Lines are drawn as their rasterised blocks, which may reach past the text's rectangle.
        const Vec2 right = c.quad.corners[1] - c.quad.corners[0];
        const Vec2 down = c.quad.corners[3] - c.quad.corners[0];
        const float rl = right.Length(), dl = down.Length();
        // A quad without width or height has no direction to divide by; DrawText draws nothing for
        // it either.
        if (rl > 0 && dl > 0) {
            const Vec2 ux = right / rl, uy = down / dl;
            const std::string font(c.font);
            for (const TextLine& line : *c.lines) {
                // The same test as in DrawText, so the lines measured are the lines drawn.
                if (line.length == 0 || line.begin + line.length > c.text.size()) continue;
                const SdlTextCache::Block& block = renderer_.texts().Get(
                    font, c.fontPixelSize, std::string(c.text.substr(line.begin, line.length)), 0,
                    SdlTextCache::Align::Left, TtfStyle(c.fontStyle));
                const Vec2 o = c.TextLineOrigin(line);
                const auto w = static_cast<float>(block.width), h = static_cast<float>(block.height);
                for (const Vec2& p : {o, o + ux * w, o + ux * w + uy * h, o + uy * h}) take(p);
            }
        }
    }
    // A pixel of margin for rounding (edges snap to whole pixels, glyphs to whole positions).
    PixelBox b{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
               static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    if (c.clip.enabled)
        b = b.Intersect({static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(c.clip.y)),
                         static_cast<int>(std::ceil(c.clip.x + c.clip.width)),
                         static_cast<int>(std::ceil(c.clip.y + c.clip.height))});
    const Vec2 size = renderer_.outputSize();
    b = b.Intersect({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
    return b.empty() ? PixelBox{} : b;
}

// Fills out with boxes covering what differs from the last frame. False leaves out alone and means
// the whole frame should be drawn.
bool SdlDrawListRenderer::ComputeDamage(std::vector<PixelBox>* out) {
    // Match this frame's commands to the last frame's in drawing order, by fingerprint: a pixel no
    // unmatched command touches is covered by the same commands in the same order both times.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
    // Walked backwards so that each list ends with its lowest index: a hash at 2 and 5 is stored
    // as 5, 2, and the back is the earliest.
    for (std::size_t i = drawnCommands_.size(); i-- > 0;) byHash[drawnCommands_[i].hash].push_back(i);
    std::vector<bool> oldMatched(drawnCommands_.size(), false);
    std::vector<PixelBox> boxes;
    std::size_t next = 0;  // old commands before this are behind the last match
    // Matches may only move forward, which keeps the drawing order. If A B C becomes B A C, B
    // matches index 1, so A at index 0 is behind and counts as changed, while C still matches.
    for (Drawn& d : currentCommands_) {
        auto it = byHash.find(d.hash);
        bool matched = false;
        if (it != byHash.end()) {
            std::vector<std::size_t>& at = it->second;  // ascending from the back
            while (!at.empty() && at.back() < next) at.pop_back();
            if (!at.empty()) {
                const std::size_t o = at.back();
                oldMatched[o] = true;
                next = o + 1;
                at.pop_back();
                matched = true;
                d.still = true;
                // It was drawn straight last frame and is drawn from its copy now: all of it.
                if (d.stretched && !drawnCommands_[o].still && !d.box.empty()) boxes.push_back(d.box);
            }
        }
        if (!matched && !d.box.empty()) boxes.push_back(d.box);
    }
    // A command that went away or moved must have its old place repainted too.
    for (std::size_t i = 0; i < drawnCommands_.size(); ++i)
        if (!oldMatched[i] && !drawnCommands_[i].box.empty()) boxes.push_back(drawnCommands_[i].box);
    // Overlapping boxes become one, until none overlap.
    for (bool changed = true; changed;) {
        changed = false;
        // Starts over after each merge, since the larger box may now overlap one already passed.
        // Each merge removes a box, so the loop ends.
        for (std::size_t i = 0; i < boxes.size() && !changed; ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].Overlaps(boxes[j])) {
                    boxes[i] = boxes[i].Union(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                    break;
                }
    }
    constexpr std::size_t kMaxBoxes = 12;
    // Each box costs a pass over the command list, so more than twelve are replaced by the one box
    // around them all.
    if (boxes.size() > kMaxBoxes) {
        PixelBox all;
        for (const PixelBox& b : boxes) all = all.Union(b);
        boxes = {all};
    }
    const Vec2 size = renderer_.outputSize();
    long long area = 0;
    for (const PixelBox& b : boxes) area += b.area();
    // Past about half the screen, one whole pass costs less than several clipped ones.
    if (boxes.empty() || static_cast<double>(area) > 0.5 * static_cast<double>(size.x) * static_cast<double>(size.y))
        return false;
    *out = std::move(boxes);
    return true;
}
// Sets SDL's clip for the next command, cut to the damage box when there is one, and does nothing
// if it is already in force, so that batches are not broken needlessly.
void SdlDrawListRenderer::ApplyClip(const ClipRect& given) {
    ClipRect clip = given;
    if (!base_.empty()) {
        // Inside a damage box: the command's own clip, cut to the box (whole pixels both).
        const float bx0 = static_cast<float>(base_.x0), by0 = static_cast<float>(base_.y0);
        const float bx1 = static_cast<float>(base_.x1), by1 = static_cast<float>(base_.y1);
        if (!clip.enabled) {
            clip = {true, bx0, by0, bx1 - bx0, by1 - by0};
        } else {
            const float x0 = std::max(std::floor(clip.x), bx0), y0 = std::max(std::floor(clip.y), by0);
            const float x1 = std::min(std::ceil(clip.x + clip.width), bx1), y1 = std::min(std::ceil(clip.y + clip.height), by1);
            // A clip that misses the box gets zero size and stays enabled; a disabled one would
            // let the command draw everywhere.
            clip = {true, x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    if (clip.enabled == currentClip_.enabled && (!clip.enabled || (clip.x == currentClip_.x && clip.y == currentClip_.y &&
                                                                   clip.width == currentClip_.width &&
                                                                   clip.height == currentClip_.height)))
        return;
    // Queued quads were meant for the old clip, so they are drawn before it changes.
    renderer_.Flush();
    currentClip_ = clip;
    if (!clip.enabled) {
        SDL_RenderSetClipRect(renderer_.sdl(), nullptr);
        return;
    }
    // Rounds outward to whole pixels: x 10.3 with width 5.2 runs to 15.5 and becomes 10 to 16.
    // BoundsOf rounds the same way, so the two agree.
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    const int x1 = static_cast<int>(std::ceil(clip.x + clip.width)), y1 = static_cast<int>(std::ceil(clip.y + clip.height));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_.sdl(), &r);
}

// The texture for a sprite, cached under its uid and made from its own pixels or else from its
// file. When there is none it returns null with both sizes 0.
SDL_Texture* SdlDrawListRenderer::TextureOf(const Sprite& sprite, int* width, int* height) {
    SDL_Texture* t = renderer_.textures().GetOrMake(sprite.uid(), [&]() -> Result<RgbaPixels> {
        if (sprite.hasPixels()) {
            RgbaPixels px;
            px.width = sprite.width();
            px.height = sprite.height();
            px.pixels = sprite.pixels();
            // Four bytes a pixel, so 2 by 3 pixels need 24; a shorter buffer would be read past
            // its end.
            if (px.pixels.size() != static_cast<std::size_t>(px.width) * px.height * 4)
                return Result<RgbaPixels>::Fail("pixel count does not match the size");
            return px;
        }
        std::string path = sprite.textureKey();
        // A relative path is tried as given first, and under the content folder only when no such
        // file exists.
        if (!path.empty() && path.front() != '/' && !FileExists(path) && !contentDir_.empty())
            path = contentDir_ + "/" + path;
        auto px = SdlImageLoader::LoadFile(path);
        // The lookup adds a false entry for a new key, so each missing file is warned about once
        // and not on every attempt.
        if (!px.ok() && !reportedMissing_[sprite.textureKey()]) {
            reportedMissing_[sprite.textureKey()] = true;
            Log::Warning("SdlRenderer", "Cannot load sprite '" + sprite.name() + "': " + px.error());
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
        // A line without a texture is skipped on its own; the others are still drawn.
        if (!block.texture) continue;
        Vec2 o = c.TextLineOrigin(line);
        if (c.quad.angle == 0 && !c.quad.flipVertical) o = {std::round(o.x), std::round(o.y)};  // crisp glyphs
        const Vec2 corners[4] = {o, o + ux * static_cast<float>(block.width),
                                 o + ux * static_cast<float>(block.width) + uy * static_cast<float>(block.height),
                                 o + uy * static_cast<float>(block.height)};
        // The corners are in draw-list order with y down, so they pass through ToQuad like those
        // of a picture.
        renderer_.DrawTexture(ToQuad(corners, H), block.texture, c.color);
    }
}

// Draws commands drawFrom_ up to drawTo_ in list order, since later ones cover earlier ones. With
// base_ set, only those reaching into that box are drawn, and drawn_ counts what was.
void SdlDrawListRenderer::Draw(const DrawList& list) {
    drawn_ = 0;
    // Reset together with SDL's own clip, because ApplyClip skips the call when its remembered
    // clip already matches.
    currentClip_ = ClipRect{};
    SDL_RenderSetClipRect(renderer_.sdl(), nullptr);
    // The records describe this list only if the counts agree; otherwise no command is skipped by
    // its box or treated as still.
    const bool tracked = currentCommands_.size() == list.commands.size();
    const bool boxed = !base_.empty() && tracked;
    const std::size_t end = std::min(list.commands.size(), drawTo_);
    for (std::size_t i = drawFrom_; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.color.a <= 0) continue;
        if (c.clip.enabled && (c.clip.width <= 0 || c.clip.height <= 0)) continue;
        if (boxed && !currentCommands_[i].box.Overlaps(base_)) continue;  // nowhere near this box
        renderer_.SetStretchedCopies(tracked && currentCommands_[i].still);
        ApplyClip(c.clip);
        if (c.type == DrawCommandType::Text) DrawText(c);
        else DrawImage(c);
        ++drawn_;
    }
    renderer_.SetStretchedCopies(false);
    const PixelBox keep = base_;
    // With base_ set, asking for no clip would give the box as the clip, so it is emptied for this
    // one call and then restored for the caller.
    base_ = {};
    ApplyClip(ClipRect{});
    base_ = keep;
    renderer_.Flush();
}

}  // namespace lg
