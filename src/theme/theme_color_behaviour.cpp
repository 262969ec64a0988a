#include "src/theme/theme_color_behaviour.h"

#include "engine/core/log.h"

namespace lg {

void ThemeColorBehaviour::Awake() {
    graphic = GetComponent<Graphic>();
    if (!graphic) Log::Error("ThemeColorBehaviour", "There is no graphic on the object " + gameObject().name());
}

// A colour slot recolours its graphic: that is what lets one scene carry a light and a dark look.
void ThemeColorBehaviour::SetTheme(const ThemeItem& item) {
    if (!graphic) return;
    Color c = item.color;
    if (keepAlpha) c.a = graphic->color().a;
    graphic->SetColor(c);
}

}  // namespace lg
