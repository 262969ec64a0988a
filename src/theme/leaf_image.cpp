/*
 * Drops a leaf through the area. Spawned() chooses a scale and a picture, sizes the decoration to
 * match, then starts a looping rock, a sideways drift and a fall. The scale s divides the rocking
 * angle and the durations, which is how size sets the pace. The end of the fall stops the loop and
 * calls Die().
 */
#include "src/theme/leaf_image.h"

#include <algorithm>

#include "engine/core/random.h"
#include "src/ui/ui_animation.h"

namespace lg {

void LeafImage::Spawned() {
    RectTransform& r = RectT();
    const Vec2 area = ParentRectT().size();
    // A scale of zero would make the durations infinite.
    const float s = std::max(Random::Range(minScale, maxScale), 0.01f);
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});

    Vec2 natural = r.sizeDelta();
    if (image) {
        if (!leafPictures.empty())
            image->SetSprite(leafPictures[static_cast<std::size_t>(Random::Range(0, static_cast<int>(leafPictures.size())))]);
        if (image->sprite()) natural = {static_cast<float>(image->sprite()->width()), static_cast<float>(image->sprite()->height())};
        RectTransform& picture = image->rectTransform();
        // Only a picture on an object of its own is centred, scaled and turned here; on the
        // decoration itself the fall and the rocking drive the same transform.
        if (&picture != &r) {
            picture.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            picture.SetAnchoredPosition({0, 0});
            picture.SetSizeDelta(natural);
            picture.SetLocalScale(Vec3{s, s, 1});
            picture.SetLocalRotation(static_cast<float>(Random::Range(0, 360)));
        }
    }
    const float w = natural.x * s, h = natural.y * s;
    if (!image || &image->rectTransform() != &r) r.SetSizeDelta({w, h});
    else {
        // The picture is the decoration itself: its size stays natural and the scale shrinks it.
        r.SetSizeDelta(natural);
        r.SetLocalScale(Vec3{s, s, 1});
    }

    // Half the leaf's width is kept free at each side: an area of 800 and a leaf of 100 give -350
    // to 350.
    const float x0 = Random::Range(-(area.x - w) / 2, (area.x - w) / 2);
    const float top = area.y / 2 + h;
    r.SetAnchoredPosition({x0, top});

    // At s = 0.5 the default 30 degrees become 60, a swing takes 4 seconds instead of 2 and the
    // fall 20 instead of 10.
    UIAnimation& rock = Plain(UIAnimation::RotationZ(r, rotationAmount / s, -rotationAmount / s, rotationDuration / s));
    rock.style = UIAnimation::Style::Custom;
    rock.animationCurve = rotationAnimCurve;
    rock.loopType = UIAnimation::LoopType::Reverse;
    rock.Play();

    const float fall = fallDuration / s;
    Plain(UIAnimation::PositionX(r, x0, x0 + Random::Range(0.0f, fallOffset), fall)).Play();
    UIAnimation& down = Plain(UIAnimation::PositionY(r, top, -area.y / 2 - h, fall));
    // The leaf may be destroyed before it lands, so the callback checks this reference before
    // using it.
    Ref<LeafImage> self(this);
    down.OnAnimationFinished = [self](GameObject&) {
        if (!self) return;
        self->StopAnimations();  // the rocking loops; a parked leaf need not rock
        self->Die();
    };
    down.Play();
}

}  // namespace lg
