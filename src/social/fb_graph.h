#pragma once
// FBGraph: the player's profile from the social network — the query, then the name and the
// picture address out of the answer, the picture downloaded, and the name row redrawn.
#include <functional>
#include <string>

#include "engine/platform/social.h"
#include "engine/ui/sprite.h"

namespace lg {

class FBGraph {
public:
    /// What the caller hears of a profile request: the picture came (its name row can be
    /// redrawn), or the profile will not complete (the nickname can be used instead).
    struct Listener {
        std::function<void()> pictureShown;
        std::function<void()> unavailable;
    };

    static constexpr const char* kPlayerInfoQuery = "/me?fields=id,first_name,name,picture.width(120).height(120)";

    /// Asks the bound provider for the player's profile; GetPlayerInfoCallback takes the answer.
    static void GetPlayerInfo(Listener listener = {});
    /// Keeps the name, then downloads the picture the answer points at. An error answer is logged
    /// and changes nothing.
    static void GetPlayerInfoCallback(const SocialGraphResult& result, const Listener& listener = {});
    /// The downloaded picture: kept, then the listener redraws its name row.
    static void OnProfilePicture(SpriteRef picture, const Listener& listener = {});
};

}  // namespace lg
