#pragma once
// CardFitter: lets a popup's card take the height its content needs this time (fewer rows of
// letters, a button that is not offered). The card keeps its middle; what is placed on it keeps
// its distance from the card's top edge, or from its bottom edge for the parts listed to stay
// with the bottom (the buttons under a grid that shrank), and the card's shadow follows its size.
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace lg {

class RectTransform;

class CardFitter : public Component {
public:
    /// Resized with the card (its shadow).
    std::vector<Ref<RectTransform>> alsoResize;
    /// Parts that keep their distance from the bottom edge.
    std::vector<Ref<RectTransform>> keepToBottom;

    /// The card's height as designed (read on first use).
    float designedHeight() {
        Remember();
        return designed_;
    }
    /// Gives the card this height; the designed height brings everything back.
    void SetHeight(float height);

private:
    void Remember();
    bool remembered_ = false;
    float designed_ = 0;
    std::map<const RectTransform*, Vec2> placed_;
    std::map<const RectTransform*, float> alsoHeights_;
};

}  // namespace lg
