/*
 * Plays a star's life in two halves of equal length d. Spawned fades it in while both scale axes
 * grow from 0 to 1; the vertical growth's finish callback then starts the shrinking and FadeOut,
 * which returns the star to its pool. A draw of d = 1.5 therefore gives a life of about 3 s.
 */
#include "src/theme/star_image.h"

#include "engine/core/random.h"
#include "src/ui/ui_animation.h"

namespace lg {

void StarImage::Spawned() {
    RectTransform& r = RectT();
    const Vec2 area = ParentRectT().size();
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetLocalScale(Vec3{0, 0, 1});
    r.SetAnchoredPosition({Random::Range(-area.x / 2, area.x / 2), Random::Range(-area.y / 2, area.y / 2)});
    const float s = Random::Range(minSize, maxSize);
    r.SetSizeDelta({s, s});
    const float d = Random::Range(minDuration, maxDuration);

    FadeIn(d);
    UIAnimation& widen = UIAnimation::ScaleX(r, 0, 1, d);
    widen.OnAnimationFinished = nullptr;
    widen.Play();
    UIAnimation& grow = UIAnimation::ScaleY(r, 0, 1, d);
    Ref<StarImage> self(this);
    grow.OnAnimationFinished = [self, d](GameObject&) {
        if (!self) return;
        RectTransform& rect = self->RectT();
        UIAnimation::ScaleX(rect, 1, 0, d).Play();
        UIAnimation& shrink = UIAnimation::ScaleY(rect, 1, 0, d);
        shrink.OnAnimationFinished = nullptr;
        shrink.Play();
        self->FadeOut(d);
    };
    grow.Play();
}

}  // namespace lg
