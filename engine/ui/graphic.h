#pragma once
// Graphic: something drawn for an element — a colour, and whether it takes the pointer (a pointer
// target). The EventSystem hits the topmost pointer target under the pointer; a fully transparent
// graphic still takes it.
#include "engine/core/math.h"
#include "engine/ui/ui_behaviour.h"

namespace lg {

struct DrawContext;
struct DrawList;

class Graphic : public UIBehaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    /// Multiplied into the colour when drawing (a button's pressed look); white by default.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    /// Extra hit test for a point in local space inside the rectangle; true by default.
    virtual bool IsRaycastLocationValid(Vec2 /*localPoint*/) const { return true; }
    /// Appends this graphic's commands.
    virtual void AppendDrawCommands(const DrawContext& context, DrawList& out) const = 0;
    /// Sizes the element to the picture's natural size (nothing for graphics without one).
    virtual void SetNativeSize() {}

protected:
    Color DrawColor() const;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace lg
