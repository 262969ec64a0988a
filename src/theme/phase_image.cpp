/*
 * Drives the panel with a chain of colour animations instead of a per-frame update: Begin shows a
 * random colour, and Phase starts one delayed blend whose finish callback calls Phase again.
 * lastColor carries the current target from link to link, so that the next draw can leave it out.
 */
#include "src/theme/phase_image.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "src/ui/ui_animation.h"

namespace lg {

void PhaseImage::Start() { Begin(); }

void PhaseImage::Begin() {
    if (!image) image = Ref<Image>(GetComponent<Image>());
    if (!image) return;
    // Stopped before the empty check, so a panel whose colours were cleared also loses its running
    // blend.
    if (UIAnimation* running = UIAnimation::GetAnimation(image->gameObject(), UIAnimation::Type::Color)) running->Stop();
    if (colors.empty()) return;
    lastColor = colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    image->SetColor(lastColor);
    Phase(startDelay);
}

void PhaseImage::Phase(float extraDelay) {
    if (!image) return;
    std::vector<Color> choices = colors;
    for (auto it = choices.begin(); it != choices.end(); ++it)
        if (*it == lastColor) {
            choices.erase(it);
            break;
        }
    // A single colour has nothing to blend to.
    if (choices.empty()) return;
    const Color next = choices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(choices.size())))];
    lastColor = next;
    UIAnimation& blend = UIAnimation::Color(*image, next, phaseDuration);
    blend.destroyOnFinish = false;  // the next phase replays it
    blend.style = UIAnimation::Style::Custom;
    blend.animationCurve = animationCurve;
    blend.loopType = UIAnimation::LoopType::None;
    // The hold comes before the blend: with the default 3 s hold and 2 s blend, the colour settles
    // every 5 s.
    blend.startDelay = stayDuration + extraDelay;
    Ref<PhaseImage> self(this);
    blend.OnAnimationFinished = [self](GameObject&) {
        if (self) self->Phase(0);
    };
    blend.Play();
}

}  // namespace lg
