#pragma once
// Draws the UI toolkit's draw list with SdlRenderer: plain and sliced images, raw images, text
// lines, canvas-group alpha and colour tint, rotation, scale and clip rectangles. Sprites become
// textures once (keyed by their uid); sprites that name an image file are loaded through SDL_image.
//
// Where the output keeps its picture between frames (the software renderer), a frame redraws only
// its damage: the pixel bounds of every command that came, went or changed since the last frame
// (matched in drawing order by fingerprint), each redrawn with everything under and over it,
// clipped to it. A picture so made equals a whole redraw; too much damage draws the whole frame.
#include <cstdint>
#include <map>
#include <vector>
#include <string>

#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/ui/draw_list.h"

struct SDL_Texture;

namespace lg {

class SdlDrawListRenderer {
public:
    explicit SdlDrawListRenderer(SdlRenderer& renderer) : renderer_(renderer) {}
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    /// Folder that relative texture keys of file sprites are read from.
    void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
    /// Draws every command, first to last, over what is already there.
    void Draw(const DrawList& list);
    /// Builds the draw list of every root canvas and draws it (the one Prepare built, if any).
    void DrawAllCanvases();
    /// Builds this frame's draw list of every root canvas; true when it differs from the last
    /// one drawn (or the output size changed), so the frame must be drawn again.
    bool Prepare();

    /// Commands drawn by the last Draw.
    int drawn() const { return drawn_; }
    /// Draws this frame's whole picture over what is there, leaving what Prepare keeps for the
    /// next frame alone (a test compares it with the frame as drawn).
    void DrawWhole();
    /// Off: every changed frame is drawn whole (to compare the two ways).
    void SetPartialRedraw(bool on) { partial_ = on; }
    /// The damage of the last prepared frame (empty: the whole frame).
    const std::vector<PixelBox>& lastDamage() const { return renderer_.damage(); }

private:
    SDL_Texture* TextureOf(const Sprite& sprite, int* width, int* height);
    void DrawImage(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void ApplyClip(const ClipRect& clip);
    void DrawOne(const DrawCommand& c);
    /// Pixels a command can touch (clip applied, a pixel of margin); empty when it draws nothing.
    PixelBox BoundsOf(const DrawCommand& c);
    /// The damage between the last frame drawn and this one; false when it is (nearly) everything.
    bool ComputeDamage(std::vector<PixelBox>* out);

    struct Drawn {
        std::uint64_t hash;
        PixelBox box;
        /// The same as in the last frame. Only such a command draws a stretched picture through
        /// its stretched copy: one that changes every frame (a popup growing in) would leave a
        /// new copy each frame, and is redrawn whole anyway.
        bool still = false;
        bool stretched = false;
    };
    std::vector<Drawn> drawnCommands_;
    std::vector<Drawn> currentCommands_;
    bool partial_ = true;
    /// The commands at the start of the list that are the same as last frame's.
    std::size_t stillPrefix_ = 0;
    /// The picture of a still beginning of the list (the screen under a popup that opens), kept
    /// to be copied whole instead of drawn again while what lies over it moves.
    bool DrawUnderlay();
    SDL_Texture* underlay_ = nullptr;
    Vec2 underlaySize_{0, 0};
    std::uint64_t underlayHash_ = 0;
    std::uint64_t underlayCandidate_ = 0;
    std::size_t underlayCount_ = 0;
    std::size_t drawFrom_ = 0;
    std::size_t drawTo_ = static_cast<std::size_t>(-1);
    PixelBox base_;  // the damage box being drawn (empty: none)

    SdlRenderer& renderer_;
    std::string contentDir_;
    DrawList scratch_;
    bool prepared_ = false;
    std::uint64_t drawnHash_ = 0;
    Vec2 drawnSize_{-1, -1};
    ClipRect currentClip_;
    std::map<std::string, bool> reportedMissing_;
    int drawn_ = 0;
};

}  // namespace lg
