#pragma once
// Image: a sprite drawn over the element's rectangle, whole (Simple) or nine-sliced (Sliced, its
// border keeping its size, with a filled or empty centre). Without a sprite it is a plain
// rectangle of its colour.
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/sprite.h"

namespace lg {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1 };

    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite);
    /// A picture shown instead of the sprite while set (a downloaded picture over a placeholder);
    /// null shows the sprite again.
    const SpriteRef& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(SpriteRef sprite);
    /// What is drawn: the override picture when there is one, else the sprite.
    const SpriteRef& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }
    /// Simple images: keep the sprite's aspect inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    /// Sliced images: sprite pixels per UI unit of the border (2 draws the border half as wide).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v > 0.01f ? v : 0.01f; }

    void SetNativeSize() override;
    void AppendDrawCommands(const DrawContext& context, DrawList& out) const override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

private:
    SpriteRef sprite_;
    SpriteRef overrideSprite_;
    Type type_ = Type::Simple;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace lg
