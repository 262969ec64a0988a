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

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = rectTransform();
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta({static_cast<float>(sprite_->width()), static_cast<float>(sprite_->height())});
}

float Image::preferredWidth() const {
    if (!sprite_) return 0;
    if (type_ == Type::Sliced) return (sprite_->border().left + sprite_->border().right) / pixelsPerUnitMultiplier_;
    return static_cast<float>(sprite_->width());
}

float Image::preferredHeight() const {
    if (!sprite_) return 0;
    if (type_ == Type::Sliced) return (sprite_->border().bottom + sprite_->border().top) / pixelsPerUnitMultiplier_;
    return static_cast<float>(sprite_->height());
}

void Image::AppendDrawCommands(const DrawContext& context, DrawList& out) const {
    Rect r = context.rect;
    if (preserveAspect_ && sprite_ && type_ == Type::Simple && sprite_->width() > 0 && sprite_->height() > 0 &&
        r.width > 0 && r.height > 0) {
        // Fit the picture inside the rectangle, keeping the pivot's relative place.
        const float aspect = static_cast<float>(sprite_->width()) / static_cast<float>(sprite_->height());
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
    if (type_ == Type::Sliced && !fillCenter_ && !(sprite_ && sprite_->hasBorder())) return;  // an empty frame of nothing
    DrawCommand* c = context.AppendCommand(out, DrawCommandType::Image, r, DrawColor());
    if (!c) return;
    DrawCommand& cmd = *c;
    cmd.sprite = sprite_.get();
    if (sprite_ && type_ == Type::Sliced && sprite_->hasBorder()) {
        cmd.drawMode = ImageDrawMode::Sliced;
        cmd.fillCenter = fillCenter_;
        const SpriteBorder& b = sprite_->border();
        const float sx = context.PixelScaleX() / pixelsPerUnitMultiplier_;
        const float sy = context.PixelScaleY() / pixelsPerUnitMultiplier_;
        SpriteBorder sb{b.left * sx, b.bottom * sy, b.right * sx, b.top * sy};
        // A quad narrower than its borders shrinks them in proportion.
        const float bw = sb.left + sb.right, bh = sb.top + sb.bottom;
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
