#pragma once
// Told by the theme manager when the active theme changes.

namespace lg {

class IThemeBehaviour {
public:
    virtual ~IThemeBehaviour() = default;
    virtual void NotifyThemeChanged() = 0;
};

}  // namespace lg
