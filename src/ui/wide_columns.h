#pragma once
// WideColumns: on a screen wider than tall (a phone on its side, a desktop window) a screen's
// scrolling list takes the right half from just under the top bar, and everything else on the
// screen (the name, the continue card, ...) moves to the middle of the left half. Upright,
// everything stands where it was built.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "src/ui/ui_base.h"

namespace lg {

class GameObject;

class WideColumns : public UIBase {
public:
    /// The scrolling view that moves to the right half (stretched over the screen when built).
    Ref<GameObject> list;
    /// The list's top edge in the wide arrangement, down from the screen's top edge.
    float listTop = 0;

    bool wide() const { return wide_; }
    /// Arranges for the screen's present size (also done every frame, only when the size changed).
    void Arrange();

    void Start() override;
    void LateUpdate() override { Arrange(); }

private:
    struct Built {
        Ref<GameObject> object;
        Vec2 position;
    };
    void Remember();
    std::vector<Built> built_;
    Vec2 listAnchorMin_, listAnchorMax_, listOffsetMin_, listOffsetMax_;
    bool remembered_ = false;
    bool wide_ = false;
    Vec2 arrangedFor_{-1, -1};
};

}  // namespace lg
