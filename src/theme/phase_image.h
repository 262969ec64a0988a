#pragma once
// PhaseImage: a colour panel. Its image shows one of its colours, holds it, then blends to another
// one (never the one it shows) and so on for as long as it exists. With a single colour it just
// shows that colour.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/animation_curve.h"
#include "engine/ui/image.h"

namespace lg {

class PhaseImage : public Component {
public:
    std::vector<Color> colors;
    /// Extra seconds of hold before the first blend.
    float startDelay = 0;
    /// Seconds of one blend.
    float phaseDuration = 2;
    /// Seconds a colour is held before the next blend.
    float stayDuration = 3;
    AnimationCurve animationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// The panel's image (the element's own when not set).
    Ref<Image> image;
    Color lastColor = Color::White();

    void Start() override;
    /// Shows a random colour of `colors` at once and starts phasing again from it (with the first
    /// extra delay), dropping a blend under way: for a panel whose colours were just replaced.
    void Begin();

private:
    void Phase(float extraDelay);
};

}  // namespace lg
