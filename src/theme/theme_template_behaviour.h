#pragma once
// ThemeTemplateBehaviour: the element holds one copy of the theme's object template, replaced on
// every theme change.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "src/theme/theme_behaviour.h"

namespace lg {

class ThemeTemplateBehaviour : public ThemeBehaviour {
public:
    /// The copy made last, if it still exists.
    Ref<GameObject> instantiatedObj;

    ThemeManager::Type ItemType() const override { return ThemeManager::Type::Template; }
    void SetTheme(const ThemeItem& item) override;
};

}  // namespace lg
