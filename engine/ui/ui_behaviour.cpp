#include "engine/ui/ui_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lg {

UIBehaviour::~UIBehaviour() {
    // Our object's RectTransform is its first component and goes last, so it is still there.
    rectTransform().InvalidateNode();
}

}  // namespace lg
