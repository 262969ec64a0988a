#pragma once
// ThemeColorBehaviour: the element's graphic (an image, a text, ...) takes the theme's colour.
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "src/theme/theme_behaviour.h"

namespace lg {

class ThemeColorBehaviour : public ThemeBehaviour {
public:
    Ref<Graphic> graphic;
    /// Keep the alpha the element was designed with (a softened caption) and take only the colour.
    bool keepAlpha = false;

    ThemeManager::Type ItemType() const override { return ThemeManager::Type::Color; }
    void SetTheme(const ThemeItem& item) override;
    void Awake() override;
};

}  // namespace lg
