#pragma once
// BoardCreatorBehaviour: the per-frame poller of the board creator, on the scene object
// "board_creator_behaviour" that lives exactly as long as a request is in progress.
#include "engine/core/component.h"

namespace lg {

/// Delivers a finished board request on the main thread.
class BoardCreatorBehaviour : public Component {
public:
    void Update() override;
};

}  // namespace lg
