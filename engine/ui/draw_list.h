#pragma once
// The draw list: what a frame of UI looks like, as a flat list of commands in drawing order
// (hierarchy order, root canvases by sorting order), built from the scene tree without any
// rendering library. The renderer draws the commands first to last, each over the ones before.
//
// Screen convention: window pixels with y DOWN (as SDL draws), origin at the top-left corner.
// Angles are degrees CLOCKWISE on screen about the quad's centre (what SDL_RenderCopyEx takes).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_anchor.h"

namespace lg {

class Canvas;
class GameObject;

/// An element's rectangle on screen, its scale folded in.
struct DrawQuad {
    /// Top-left, top-right, bottom-right, bottom-left of the element as drawn (its own top-left
    /// first, wherever a turn has taken it). Exact also for skewed parents.
    Vec2 corners[4];
    /// Centre, size and clockwise angle: the same quad for a copy-with-rotation call.
    Vec2 center;
    Vec2 size;
    float angle = 0;
    /// The element is mirrored: draw the picture flipped vertically, then turn it by `angle`.
    bool flipVertical = false;
};

/// Axis-aligned clip rectangle in window pixels (y down); `enabled` false means no clipping.
struct ClipRect {
    bool enabled = false;
    float x = 0, y = 0, width = 0, height = 0;
};

/// One laid-out line of a text: bytes [begin, begin + length) of DrawCommand::text, its top-left
/// corner inside the text rectangle in UI units (x right, y DOWN from the rectangle's top), and width.
struct TextLine {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
    float x = 0;
    float y = 0;
    float width = 0;
};

enum class DrawCommandType { Image = 0, RawImage = 1, Text = 2 };
enum class ImageDrawMode { Simple = 0, Sliced = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct DrawCommand {
    DrawCommandType type = DrawCommandType::Image;
    DrawQuad quad;
    /// Straight (not premultiplied) colour, canvas group alpha multiplied in.
    Color color;
    ClipRect clip;
    /// The object that drew it (for tests and debugging).
    const GameObject* source = nullptr;

    // Image and RawImage.
    /// The picture, or nullptr for a plain rectangle of `color`. Alive for the frame.
    const Sprite* sprite = nullptr;
    ImageDrawMode drawMode = ImageDrawMode::Simple;
    /// Sliced: draw the middle part (false leaves a frame).
    bool fillCenter = true;
    /// Sliced: the border on screen in pixels (sprite border scaled, shrunk to fit small quads).
    SpriteBorder screenBorder;
    /// Part of the picture, normalised, v measured from the TOP row: (x, y, width, height).
    Rect uv{0, 0, 1, 1};

    // Text.
    std::string_view text;
    std::string_view font;
    FontStyle fontStyle = FontStyle::Normal;
    /// Font size to rasterise at, in pixels (element size x scale, rounded).
    int fontPixelSize = 0;
    /// Screen pixels per UI unit along the text (scale folded in).
    float pixelScale = 1;
    /// Distance between lines in UI units.
    float lineHeight = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    /// The laid-out lines; alive for the frame.
    const std::vector<TextLine>* lines = nullptr;

    /// Where a line's top-left corner lands on screen (pixels, y down), turned with the quad.
    Vec2 TextLineOrigin(const TextLine& line) const;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

/// A fingerprint of everything a command draws (place, colour, clip, picture, text and its
/// lines): two commands with the same one paint the same pixels.
std::uint64_t DrawCommandHash(const DrawCommand& command);
/// A fingerprint of a whole list in order: equal lists draw equal pictures.
std::uint64_t DrawListHash(const DrawList& list);

/// Appends the commands of one canvas's tree (clears `out` first unless `append`).
void BuildDrawList(const Canvas& canvas, DrawList& out, bool append = false);
/// Every enabled root canvas, in sorting order, into `out` (cleared first).
void BuildDrawListAll(DrawList& out);
/// Convenience for tests: a fresh list of one canvas.
DrawList BuildDrawList(const Canvas& canvas);

}  // namespace lg
