/*
 * Builds the draw command for a sprite or a plain rectangle and reports the sizes that layout
 * reads. Picture lookups go through activeSprite(), so an override picture governs the sizes as
 * well as the drawing. Replacing either sprite dirties the rectangle, since the preferred size may
 * change with it. Drawing first settles the rectangle, then appends the command, and last adds the
 * nine-slice data when the sprite has a border.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/rect_transform.h"

namespace lg {

void Image::SetSprite(SpriteRef sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    rectTransform().SetDirty();
}

void Image::SetOverrideSprite(SpriteRef sprite) {
    if (sprite == overrideSprite_) return;
    overrideSprite_ = std::move(sprite);
    rectTransform().SetDirty();
}

void Image::SetNativeSize() {
    if (!activeSprite()) return;
    RectTransform& rt = rectTransform();
    // Bringing both anchors to one point makes the size delta the whole size, not an addition to
    // the span between them.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta({static_cast<float>(activeSprite()->width()), static_cast<float>(activeSprite()->height())});
}

float Image::preferredWidth() const {
    if (!activeSprite()) return 0;
    // A sliced picture can stretch its middle, so it asks only for its borders: 10 + 10 pixels
    // with a multiplier of 2 give 10 units.
    if (type_ == Type::Sliced) return (activeSprite()->border().left + activeSprite()->border().right) / pixelsPerUnitMultiplier_;
    return static_cast<float>(activeSprite()->width());
}

float Image::preferredHeight() const {
    if (!activeSprite()) return 0;
    if (type_ == Type::Sliced) return (activeSprite()->border().bottom + activeSprite()->border().top) / pixelsPerUnitMultiplier_;
    return static_cast<float>(activeSprite()->height());
}

void Image::AppendDrawCommands(const DrawContext& context, DrawList& out) const {
    Rect r = context.rect;
    if (preserveAspect_ && activeSprite() && type_ == Type::Simple && activeSprite()->width() > 0 && activeSprite()->height() > 0 &&
        r.width > 0 && r.height > 0) {
        // Fit the picture inside the rectangle, keeping the pivot's relative place.
        const float aspect = static_cast<float>(activeSprite()->width()) / static_cast<float>(activeSprite()->height());
        // The rectangle is measured from the pivot, so -x / width gives the pivot back. A 200 x
        // 100 rectangle at x = -100 has pivot 0.5; a square sprite narrows it to 100 and moves x
        // to -50.
        const float pivotX = -r.x / r.width, pivotY = -r.y / r.height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * pivotX;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * pivotY;
            r.height = h;
        }
    }
    if (type_ == Type::Sliced && !fillCenter_ && !(activeSprite() && activeSprite()->hasBorder())) return;  // an empty frame of nothing
    DrawCommand* c = context.AppendCommand(out, DrawCommandType::Image, r, DrawColor());
    if (!c) return;
    DrawCommand& cmd = *c;
    cmd.sprite = activeSprite().get();
    if (activeSprite() && type_ == Type::Sliced && activeSprite()->hasBorder()) {
        cmd.drawMode = ImageDrawMode::Sliced;
        cmd.fillCenter = fillCenter_;
        const SpriteBorder& b = activeSprite()->border();
        const float sx = context.PixelScaleX() / pixelsPerUnitMultiplier_;
        const float sy = context.PixelScaleY() / pixelsPerUnitMultiplier_;
        SpriteBorder sb{b.left * sx, b.bottom * sy, b.right * sx, b.top * sy};
        // A quad narrower than its borders shrinks them in proportion.
        const float bw = sb.left + sb.right, bh = sb.top + sb.bottom;
        // Borders of 30 + 30 on a quad 40 wide give k = 2/3, so 20 each. Width and height shrink
        // separately.
        if (bw > cmd.quad.size.x && bw > 0) {
            const float k = cmd.quad.size.x / bw;
            sb.left *= k;
            sb.right *= k;
        }
        if (bh > cmd.quad.size.y && bh > 0) {
            const float k = cmd.quad.size.y / bh;
            sb.top *= k;
            sb.bottom *= k;
        }
        cmd.screenBorder = sb;
    }
}

}  // namespace lg
