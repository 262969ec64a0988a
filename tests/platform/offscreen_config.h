#pragma once
// The SDL platform as the platform tests open it: offscreen (the software renderer on a surface,
// as screenshot runs use it) and without audio.
#include "engine/platform/sdl/sdl_platform.h"

namespace lg::testing_platform {

inline SdlPlatformConfig OffscreenConfig(int width, int height) {
    SdlPlatformConfig c;
    c.offscreen = true;
    c.audio = false;
    c.width = width;
    c.height = height;
    return c;
}

}  // namespace lg::testing_platform
