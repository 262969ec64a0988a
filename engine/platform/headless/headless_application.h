#pragma once
// Headless application services: a fixed screen, nothing opened, network reachable.
#include <string>
#include <vector>

#include "engine/platform/application.h"

namespace lg {

class HeadlessApplication : public ApplicationBackend {
public:
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    void SetKeepAwake(bool) override {}
    Vec2 screenSize() const override { return size; }
    Rect safeArea() const override { return Rect(0, 0, size.x, size.y); }
    float pixelsPerPoint() const override { return density; }
    NetworkReachability internetReachability() const override { return reachability; }
    bool CanToggleFullscreen() const override { return fullscreenAllowed; }
    std::vector<std::string> PreferredLocales() const override { return locales; }
    bool IsFullscreen() const override { return fullscreen; }
    void SetFullscreen(bool on) override { fullscreen = on && fullscreenAllowed; }

    Vec2 size{1080, 1920};
    std::vector<std::string> locales;
    float density = 1;  ///< a test plays a dense phone screen
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls;
    bool fullscreenAllowed = false;  ///< a test plays a window or a browser that allows fullscreen
    bool fullscreen = false;
};

}  // namespace lg
