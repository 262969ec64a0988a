/*
 * Seats a circle at the left or right edge of the area, in a lane taken from that side's free
 * list. The lists live in a Lanes component on the parent, shared by the circles under it and
 * filled by the first to spawn. Spawned() takes a lane out and ReleaseLane() puts it back; with
 * none free the circle calls Die() at once.
 */
#include "src/theme/phase_circle_image.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace lg {

// Height 400, spacing 50 and offset 0 give 0, -100, 100, -200 and 200; the next, 300, lies past
// the half height of 200.
std::vector<float> PhaseCircleImage::MakeLanes(float areaHeight, float spacing, float offset) {
    std::vector<float> lanes;
    for (int i = 0;; ++i) {
        const float y = 2 * spacing * static_cast<float>(i) - offset;
        if (y > areaHeight / 2) break;
        if (i == 0) lanes.push_back(y);
        else {
            lanes.push_back(-y);
            lanes.push_back(y);
        }
        // Without a positive spacing every lane would be the first one, forever.
        if (spacing <= 0) break;
    }
    return lanes;
}

void PhaseCircleImage::Spawned() {
    // A copy spawned again gives its old lane back first.
    ReleaseLane();
    RectTransform& r = RectT();
    GameObject* parent = gameObject().parent();
    const Vec2 area = ParentRectT().size();
    r.SetSizeDelta({Random::Range(minWidth, maxWidth), r.sizeDelta().y});
    // ReleaseLane() uses side_ to choose the list, so the old lane has to be back before a new
    // side is drawn.
    side_ = Random::Value() < 0.5f ? Side::Left : Side::Right;
    r.SetLocalRotation(side_ == Side::Left ? 135.0f : -45.0f);
    speed_ = Random::Range(minSpeed, maxSpeed) * (side_ == Side::Left ? -1.0f : 1.0f);

    Lanes* lanes = parent ? parent->GetComponent<Lanes>() : nullptr;
    if (parent && !lanes) lanes = &parent->AddComponent<Lanes>();
    // A flag is needed because an empty list can also mean that its lanes are all taken.
    if (lanes && !lanes->filled) {
        lanes->left = MakeLanes(area.y, spacing, leftYOffset);
        lanes->right = MakeLanes(area.y, spacing, 0);
        lanes->filled = true;
    }
    lanes_ = Ref<Lanes>(lanes);
    std::vector<float>* free = lanes ? (side_ == Side::Left ? &lanes->left : &lanes->right) : nullptr;
    // holdsLane_ is still false here, so a later release returns nothing.
    if (!free || free->empty()) {
        Die();
        return;
    }
    const std::size_t pick = static_cast<std::size_t>(Random::Range(0, static_cast<int>(free->size())));
    lane_ = (*free)[pick];
    free->erase(free->begin() + static_cast<std::ptrdiff_t>(pick));
    holdsLane_ = true;

    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetAnchoredPosition({side_ == Side::Left ? -area.x / 2 : area.x / 2, lane_});
    if (line_image && !colors.empty())
        line_image->SetColor(colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))]);
}

void PhaseCircleImage::ReleaseLane() {
    if (!holdsLane_) return;
    // Cleared at once, so a release from OnDestroy() after an earlier one cannot put the same lane
    // back twice.
    holdsLane_ = false;
    if (!lanes_) return;
    (side_ == Side::Left ? lanes_->left : lanes_->right).push_back(lane_);
}

void PhaseCircleImage::OnDestroy() { ReleaseLane(); }

}  // namespace lg
