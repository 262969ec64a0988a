/*
 * Draws one texture over the rectangle, turning the chosen part of it into the draw list's
 * top-down coordinates.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/game_object.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/rect_transform.h"

namespace lg {

void RawImage::SetTexture(SpriteRef texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    rectTransform().SetDirty();
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    RectTransform& rt = rectTransform();
    // With both anchors on one point the size delta is the whole size, whatever the parent's: a
    // 256-pixel-wide texture with a uv width of 0.5 gives 128.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta({static_cast<float>(texture_->width()) * uvRect_.width,
                     static_cast<float>(texture_->height()) * uvRect_.height});
}

void RawImage::AppendDrawCommands(const DrawContext& context, DrawList& out) const {
    DrawCommand* c = context.AppendCommand(out, DrawCommandType::RawImage, context.rect, DrawColor());
    if (!c) return;
    DrawCommand& cmd = *c;
    cmd.sprite = texture_.get();
    // uvRect counts v up from the bottom row; the draw list counts it down from the top.
    cmd.uv = {uvRect_.x, 1 - (uvRect_.y + uvRect_.height), uvRect_.width, uvRect_.height};
}

}  // namespace lg
