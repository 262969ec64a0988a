#pragma once
// Audio: the static facade holding the active audio backend; the headless one is the default.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace lg {

/// Static facade over the active audio backend.
class Audio {
public:
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    /// The frame clock voices are timed with: the current engine's time, 0 when there is none.
    static double Now();
    /// False once the platform found no sound device to play on (the game then plays silently
    /// and its settings say so); true otherwise, headless runs included.
    static bool OutputAvailable();
    static void SetOutputAvailable(bool available);
};

}  // namespace lg
