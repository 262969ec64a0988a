#pragma once
// RawImage: a whole texture (a downloaded picture, a profile photo) over the rectangle, with a
// chosen part of it (uvRect, normalised, y up from the bottom row).
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace lg {

class RawImage : public Graphic {
public:
    const SpriteRef& texture() const { return texture_; }
    void SetTexture(SpriteRef texture);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

    void SetNativeSize() override;
    void AppendDrawCommands(const DrawContext& context, DrawList& out) const override;

private:
    SpriteRef texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace lg
