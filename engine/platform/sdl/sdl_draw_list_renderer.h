#pragma once
// Draws the UI toolkit's draw list with SdlRenderer: plain and sliced images, raw images, text
// lines, canvas-group alpha and colour tint, rotation, scale and clip rectangles. Sprites become
// textures once (keyed by their uid); sprites that name an image file are loaded through SDL_image.
#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/draw_list.h"

struct SDL_Texture;

namespace lg {

class SdlRenderer;

class SdlDrawListRenderer {
public:
    explicit SdlDrawListRenderer(SdlRenderer& renderer) : renderer_(renderer) {}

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

private:
    SDL_Texture* TextureOf(const Sprite& sprite, int* width, int* height);
    void DrawImage(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void ApplyClip(const ClipRect& clip);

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
