#pragma once
// RectMask2D: clips the drawing and the pointer hits of everything under the element to its
// rectangle (its screen bounds when turned). Scroll views put one on their viewport.
#include "engine/ui/ui_behaviour.h"

namespace lg {

class RectMask2D : public UIBehaviour {};

}  // namespace lg
