#pragma once
// BoardCreatorBehaviour: the per-frame poller of the board creator, on the scene object
// "board_creator_behaviour" that lives exactly as long as a request is in progress.
#include <cstdint>

#include "engine/core/component.h"

namespace lg {

/// Delivers a finished board request on the main thread, from the frame after the request.
class BoardCreatorBehaviour : public Component {
public:
    void Awake() override;
    void Update() override;

private:
    std::int64_t requestFrame_ = 0;
};

}  // namespace lg
