#pragma once
// ButtonSound: plays a sound each time the button on its object is clicked.
#include <string>

#include "engine/core/component.h"

namespace lg {

class ButtonSound : public Component {
public:
    /// The sound played on a click; set when the button is made.
    std::string soundId;

    /// Listens to the object's button; an object without one logs a warning and stays silent.
    void Awake() override;
};

}  // namespace lg
