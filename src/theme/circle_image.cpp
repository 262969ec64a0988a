/*
 * Plays one life of a circle as animations running side by side. Spawned() draws the colours,
 * size, distance and duration, then starts the fade-in, one drift per axis and the colour blend.
 * The end of the blend starts the fade-out; without a Graphic there is no blend, and the end of
 * the vertical drift calls Die() instead.
 */
#include "src/theme/circle_image.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "src/ui/ui_animation.h"

namespace lg {

void CircleImage::Spawned() {
    StopAnimations();
    RectTransform& r = RectT();
    const Vec2 area = ParentRectT().size();
    const Color c1 = Color::Lerp(color1, color2, Random::Value());
    const Color c2 = Color::Lerp(color1, color2, Random::Value());
    Graphic* graphic = GetComponent<Graphic>();
    if (graphic) graphic->SetColor(c1);

    const float s = Random::Range(sizeRange.x, sizeRange.y);
    const float v = Random::Range(speedRange.x, speedRange.y);
    const float d = Random::Range(durationRange.x, durationRange.y);
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetSizeDelta({s, s});
    FadeIn(d / 5);

    const Vec2 p{Random::Range(-area.x / 2, area.x / 2), Random::Range(-area.y / 2, area.y / 2)};
    r.SetAnchoredPosition(p);
    Vec2 dir{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // Both draws at zero have no direction; any will do.
    dir = length > 1e-6f ? Vec2{dir.x / length, dir.y / length} : Vec2{1, 0};
    // The drift outlasts the blend by the length of the fade-out: with d = 5 the blend ends at 5
    // s, the fade takes 1 s and the drift ends at 6 s.
    Plain(UIAnimation::PositionX(r, p.x, p.x + dir.x * v, d + d / 5)).Play();
    UIAnimation& moveY = Plain(UIAnimation::PositionY(r, p.y, p.y + dir.y * v, d + d / 5));
    // The callbacks test this reference first, so they do nothing once the circle is gone.
    Ref<CircleImage> self(this);
    if (!graphic) {
        // Nothing to colour: the circle goes when its drift ends.
        moveY.OnAnimationFinished = [self](GameObject&) {
            if (self) self->Die();
        };
        moveY.Play();
        return;
    }
    moveY.Play();
    UIAnimation& blend = Plain(UIAnimation::Color(*graphic, c1, c2, d));
    blend.OnAnimationFinished = [self, d](GameObject&) {
        if (self) self->FadeOut(d / 5);
    };
    blend.Play();
}

}  // namespace lg
