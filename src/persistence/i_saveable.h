#pragma once
// A component whose state lives in the save file under its own save id.
#include <string>

#include "engine/core/json.h"

namespace lg {

/// Implemented by managers that keep a record in the save file. Loading is not part of the
/// interface: a saveable registers with the SaveManager and asks it for its record when created.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    /// Key of this component's record in the save file; never changes.
    virtual std::string SaveId() const = 0;
    /// This component's record: an object built from its current state (ints, bools, strings,
    /// arrays and objects, in the key order they are to be written).
    virtual JsonNode Save() = 0;
};

}  // namespace lg
