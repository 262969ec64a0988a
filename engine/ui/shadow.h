#pragma once
// Shadow: a drop shadow for the element's graphic — the same shape drawn first, shifted by
// effectDistance (UI units, y up) in effectColor.
#include "engine/core/math.h"
#include "engine/ui/ui_behaviour.h"

namespace lg {

class Shadow : public UIBehaviour {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c) { effectColor_ = c; }
    Vec2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vec2 d) { effectDistance_ = d; }
    /// Multiply the shadow's alpha by the graphic's own alpha.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v) { useGraphicAlpha_ = v; }

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vec2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

}  // namespace lg
