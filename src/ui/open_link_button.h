#pragma once
// OpenLinkButton: a button that opens a web address (the developer's page, a privacy notice). The
// platform opens only http and https addresses; anything else is refused and logged.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class Button;

class OpenLinkButton : public Component {
public:
    /// The address the button opens.
    std::string url;

    /// Subscribes to the button's click.
    void Start() override;
    void OnDestroy() override;
    /// What a click does: asks the platform to open url. False when nothing was opened.
    bool OpenLink();

private:
    Ref<Button> button_;
    int clickListener_ = 0;
};

}  // namespace lg
