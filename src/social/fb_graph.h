#pragma once
// FBGraph: the player's profile from the social network — the query, then the name and the
// picture address out of the answer, the picture downloaded, and the name row redrawn.
#include <string>

#include "engine/platform/social.h"
#include "engine/ui/sprite.h"

namespace lg {

class FBGraph {
public:
    static constexpr const char* kPlayerInfoQuery = "/me?fields=id,first_name,name,picture.width(120).height(120)";

    /// Asks the bound provider for the player's profile; GetPlayerInfoCallback takes the answer.
    static void GetPlayerInfo();
    /// Keeps the name, then downloads the picture the answer points at. An error answer is logged
    /// and changes nothing.
    static void GetPlayerInfoCallback(const SocialGraphResult& result);
    /// The downloaded picture: kept, then the game manager redraws its name row.
    static void OnProfilePicture(SpriteRef picture);
};

}  // namespace lg
