#pragma once
// Connects SdlInput to the UI toolkit's EventSystem: pointers, wheel scrolls, typed text and editing
// keys; keeps the canvases' screen size equal to the window's; and asks SDL for text input while
// the selected object takes it.
#include "engine/platform/sdl/sdl_input.h"

namespace lg {

class SdlPlatform;

class SdlEventBridge {
public:
    /// Sinks that hand SdlInput's events to the live EventSystem (made on first use).
    static SdlInput::Sinks Sinks(SdlPlatform& platform);
};

}  // namespace lg
