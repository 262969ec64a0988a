/*
 * Stores each hand-set layout value and dirties the element's rectangle when the value changes;
 * layout then reads it through the getters, and setting a size back to -1 leaves it unset again.
 */
#include "engine/ui/layout_element.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lg {

namespace {
// An equal value returns early, so repeating a setter call every frame dirties nothing.
template <class T>
void Assign(T& field, T v, LayoutElement& self) {
    if (field == v) return;
    field = v;
    self.rectTransform().SetDirty();
}
}  // namespace

void LayoutElement::SetIgnoreLayout(bool v) { Assign(ignoreLayout_, v, *this); }
void LayoutElement::SetMinWidth(float v) { Assign(minWidth_, v, *this); }
void LayoutElement::SetPreferredWidth(float v) { Assign(preferredWidth_, v, *this); }
void LayoutElement::SetFlexibleWidth(float v) { Assign(flexibleWidth_, v, *this); }
void LayoutElement::SetMinHeight(float v) { Assign(minHeight_, v, *this); }
void LayoutElement::SetPreferredHeight(float v) { Assign(preferredHeight_, v, *this); }
void LayoutElement::SetFlexibleHeight(float v) { Assign(flexibleHeight_, v, *this); }
void LayoutElement::SetLayoutPriority(int v) { Assign(layoutPriority_, v, *this); }

}  // namespace lg
