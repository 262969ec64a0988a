#pragma once
// CodeLauncher: opens the board of a code given on the command line (--play) or in the page's
// address (#play=), once the start-up connection no longer covers the screen. A refused code is
// logged with its reason and told in the message popup; the home screen stays.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class GameManager;

class CodeLauncher : public Component {
public:
    std::string code;
    Ref<GameManager> gameManager;
    /// The launch was tried (whatever came of it).
    bool done() const { return done_; }

    void Update() override;

private:
    bool done_ = false;
    int frames_ = 0;
};

}  // namespace lg
