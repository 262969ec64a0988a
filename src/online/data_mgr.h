#pragma once
// Client of the game server. Only the system info request exists so far; the rest of the client
// arrives with the online work.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace lg {

/// The game server client; one per main scene, reachable through `instance`.
class DataMgr : public Component {
public:
    DataMgr();

    /// The live client, empty when there is none.
    static Ref<DataMgr> instance;

    /// Asks the server for its version and notice record; a not yet started routine that the
    /// caller runs on one of its own components.
    Routine Get_QZ_SystemInfo();
};

}  // namespace lg
