/*
 * Turns the ads layer's enums into fixed text, used in log messages and, through AdKindName, in
 * the local network's timer names. Each function is a switch with a return after it, so a value
 * cast from an unlisted integer still gives a valid string, not a null pointer. The results are
 * string literals, which nobody frees.
 */
#include "src/ads/ad_types.h"

namespace lg {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Reward: return "reward";
    }
    return "unknown";
}

// Reward leaves the switch and shares the last return, so an unlisted value also reads "Reward",
// where AdKindName would say "unknown".
const char* AdKindTitle(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "Banner";
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::Reward: break;
    }
    return "Reward";
}

const char* AdStateName(AdState state) {
    switch (state) {
        case AdState::None: return "None";
        case AdState::Loading: return "Loading";
        case AdState::Loaded: return "Loaded";
        case AdState::Showing: return "Showing";
        case AdState::Shown: return "Shown";
        case AdState::Wait: return "Wait";
    }
    return "Unknown";
}

const char* ConsentTypeName(ConsentType consent) {
    switch (consent) {
        case ConsentType::Unknown: return "Unknown";
        case ConsentType::Personalized: return "Personalized";
        case ConsentType::NonPersonalized: return "NonPersonalized";
    }
    return "Unknown";
}

const char* UserLocationName(UserLocation location) {
    switch (location) {
        case UserLocation::Unknown: return "Unknown";
        case UserLocation::InEEA: return "InEEA";
        case UserLocation::NotInEEA: return "NotInEEA";
    }
    return "Unknown";
}

}  // namespace lg
