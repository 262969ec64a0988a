#pragma once
// The small types the ads layer shares: the three kinds of ad, the per-kind state of a network
// handler, the player's consent and where the player is, each with the name the logs show.
#include <string>

namespace lg {

/// The three kinds of ad a network can serve.
enum class AdKind { Banner = 0, Interstitial = 1, Reward = 2 };

/// Where one kind of ad stands in a network handler.
enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };

/// The player's answer to the consent question.
enum class ConsentType { Unknown = 0, Personalized = 1, NonPersonalized = 2 };

/// Whether the player is in the European Economic Area, as the region check found.
enum class UserLocation { Unknown = 0, InEEA = 1, NotInEEA = 2 };

const char* AdKindName(AdKind kind);
/// The kind as a log line starts with it: "Banner", "Interstitial", "Reward".
const char* AdKindTitle(AdKind kind);
const char* AdStateName(AdState state);
const char* ConsentTypeName(ConsentType consent);
const char* UserLocationName(UserLocation location);

}  // namespace lg
