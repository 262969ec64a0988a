#pragma once
// AdSdk: what a network handler needs of an ad network's SDK. The game links none; a handler
// whose network has no SDK bound stays uninitialised. The local development network
// (LocalAdNetwork, --ads-local) binds itself here. Every callback must arrive on the main thread.
#include <functional>
#include <string>

#include "src/ads/ad_types.h"

namespace lg {

class AdSdk {
public:
    /// What the SDK reports; the handler sets these before Initialize.
    struct Listener {
        std::function<void(bool ready, const std::string& error)> initialized;
        std::function<void(AdKind)> loading;
        std::function<void(AdKind)> loaded;
        std::function<void(AdKind, const std::string& error)> failedToLoad;
        std::function<void(AdKind)> showing;
        std::function<void(AdKind)> shown;
        /// The ad closed (a banner: hidden).
        std::function<void(AdKind)> closed;
        std::function<void(const std::string& rewardId, double rewardAmount)> rewardGranted;
    };

    virtual ~AdSdk() = default;
    virtual void Initialize(const std::string& appId, Listener listener) = 0;
    virtual void Load(AdKind kind, const std::string& unitId) = 0;
    virtual void Show(AdKind kind, const std::string& unitId) = 0;
    virtual void HideBanner() {}
    virtual void SetPersonalized(bool personalized) { (void)personalized; }
    virtual float BannerHeightInPixels() const { return 0; }

    /// Binds sdk as the SDK of the network; it must unbind itself before it goes.
    static void Bind(const std::string& networkId, AdSdk* sdk);
    /// Unbinds sdk if it is the one bound to the network.
    static void Unbind(const std::string& networkId, const AdSdk* sdk);
    /// The SDK bound to the network, or nullptr.
    static AdSdk* Bound(const std::string& networkId);
};

}  // namespace lg
