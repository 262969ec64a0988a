#pragma once
// ThemeBehaviour: put on an interface element, it shows the active theme's value for its slot id
// when the element starts and again whenever the theme changes.
#include <string>

#include "engine/core/component.h"
#include "src/theme/i_theme_behaviour.h"
#include "src/theme/theme_manager.h"

namespace lg {

class ThemeBehaviour : public Component, public IThemeBehaviour {
public:
    /// The slot this element shows.
    std::string id;

    void NotifyThemeChanged() override;
    /// The kind of slot this component can show.
    virtual ThemeManager::Type ItemType() const = 0;
    /// Shows a value on the element.
    virtual void SetTheme(const ThemeItem& item) = 0;

    void Start() override;

private:
    void Apply();
};

}  // namespace lg
