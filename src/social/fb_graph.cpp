#include "src/social/fb_graph.h"

#include <utility>

#include "engine/core/log.h"
#include "src/game/game_manager.h"
#include "src/social/game_state_manager.h"
#include "src/social/graph_util.h"

namespace lg {

namespace {

/// The profile will not complete (an error, no picture, a picture that did not come): the game
/// manager lets the player use the nickname instead of waiting for it.
void ProfileUnavailable() {
    if (GameManager* gm = GameManager::Instance()) gm->PlayerName().OnSocialProfileUnavailable();
}

}  // namespace

void FBGraph::GetPlayerInfo() {
    SocialProvider* provider = Social::provider();
    if (!provider) {
        Log::Warning("[FBGraph] No social network is set up");
        return;
    }
    provider->Query(kPlayerInfoQuery, &FBGraph::GetPlayerInfoCallback);
}

void FBGraph::GetPlayerInfoCallback(const SocialGraphResult& result) {
    Log::Info("GetPlayerInfoCallback");
    if (!result.error.empty()) {
        Log::Error(result.error);
        ProfileUnavailable();
        return;
    }
    Log::Info(result.rawText);
    const JsonNode& user = result.result;
    if (user.IsObject() && user.Has("name") && user["name"].IsString()) GameStateManager::Username = user["name"].AsString();
    const std::optional<std::string> url = GraphUtil::DeserializePictureURL(user);
    if (!url) {
        Log::Info("[FBGraph] The profile has no picture");
        ProfileUnavailable();
        return;
    }
    GraphUtil::LoadImgFromURL(*url, &FBGraph::OnProfilePicture, &ProfileUnavailable);
}

void FBGraph::OnProfilePicture(SpriteRef picture) {
    if (picture) GameStateManager::UserTexture = std::move(picture);
    if (GameManager* gm = GameManager::Instance()) gm->RedrawUI();
    // A picture without a name redraws nothing.
    if (GameStateManager::Username.empty()) ProfileUnavailable();
}

}  // namespace lg
