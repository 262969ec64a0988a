#pragma once
// ThemeImageBehaviour: the element's image shows the theme's picture.
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "src/theme/theme_behaviour.h"

namespace lg {

class ThemeImageBehaviour : public ThemeBehaviour {
public:
    Ref<Image> image;

    ThemeManager::Type ItemType() const override { return ThemeManager::Type::Image; }
    void SetTheme(const ThemeItem& item) override;
    void Awake() override;
};

}  // namespace lg
