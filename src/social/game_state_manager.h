#pragma once
// GameStateManager: the social profile as the social network reported it, kept for the whole run
// (never stored on the device). A later login or profile request overwrites it.
#include <string>

#include "engine/ui/sprite.h"

namespace lg {

class GameStateManager {
public:
    /// The player's name as the social network reports it; empty until known.
    static inline std::string Username;
    /// The player's profile picture; null until it has arrived.
    static inline SpriteRef UserTexture;

    /// Forgets the profile (a test starting afresh).
    static void Reset() {
        Username.clear();
        UserTexture.reset();
    }
};

}  // namespace lg
