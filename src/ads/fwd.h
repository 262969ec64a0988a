#pragma once
// Forward declarations of the ads layer.
namespace lg {
class AdNetworkHandler;
class AdSdk;
class FirstNetworkHandler;
class LocalAdNetwork;
class MobileAdsManager;
class RewardAdButton;
class SecondNetworkHandler;
struct MobileAdsSettings;
}  // namespace lg
