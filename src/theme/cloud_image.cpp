/*
 * Spawned() picks a picture and a start, works out the drift time from the distance left, and
 * starts the drift and the fade-in. Update() then waits on the drift's clock to start the
 * fade-out.
 */
#include "src/theme/cloud_image.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "src/ui/ui_animation.h"

namespace lg {

float CloudImage::DriftDuration(float d0, float x0, float areaWidth, float w) {
    const float span = areaWidth + w;
    // An area 800 wide, a cloud 200 wide, d0 = 40 and x0 = 0 give 40 * 500 / 1000 = 20 seconds.
    return span > 0 ? d0 * (x0 + areaWidth / 2 + w / 2) / span : 0;
}

void CloudImage::Spawned() {
    RectTransform& r = RectT();
    const Vec2 area = ParentRectT().size();
    StopAnimations();
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (Image* image = GetComponent<Image>(); image && !cloudPictures.empty()) {
        image->SetSprite(cloudPictures[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cloudPictures.size())))]);
        image->SetNativeSize();
    }
    // Read after SetNativeSize(), so the width is that of the picture just chosen.
    const float w = r.sizeDelta().x;
    const float x0 = Random::Range(-area.x / 2, area.x / 2);
    r.SetAnchoredPosition({x0, Random::Range(-area.y / 2, area.y / 2)});
    const float d0 = Random::Range(minDuration, maxDuration);
    drift_ = DriftDuration(d0, x0, area.x, w);

    UIAnimation& drift = Plain(UIAnimation::PositionX(r, x0, -area.x / 2 - w / 2, drift_));
    drift.Play();
    driftAnimation_ = Ref<UIAnimation>(&drift);
    FadeIn(drift_ / 3);
    fadeOutDue_ = true;
}

void CloudImage::Update() {
    if (!fadeOutDue_) return;
    // Two thirds of the way along, by the drift's own clock.
    if (driftAnimation_ && driftAnimation_->elapsedTime < drift_ * 2 / 3) return;
    // Cleared so that the fade-out starts once per drift; a drift animation that is already gone
    // also leads here.
    fadeOutDue_ = false;
    FadeOut(drift_ / 3);
}

}  // namespace lg
