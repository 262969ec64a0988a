/*
 * Turns one profile query into a stored name and picture. The answer passes through
 * GetPlayerInfoCallback, which keeps the name and starts the download, and then OnProfilePicture.
 * Both results land in GameStateManager's statics, and the listener's hooks report the progress.
 */
#include "src/social/fb_graph.h"

#include <utility>

#include "engine/core/log.h"
#include "src/social/game_state_manager.h"
#include "src/social/graph_util.h"

namespace lg {

namespace {

// Hooks are optional, and calling an empty std::function throws.
void Notify(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

void FBGraph::GetPlayerInfo(Listener listener) {
    SocialProvider* provider = Social::provider();
    if (!provider) {
        Log::Warning("[FBGraph] No social network is set up");
        return;
    }
    provider->Query(kPlayerInfoQuery, [listener = std::move(listener)](const SocialGraphResult& result) {
        GetPlayerInfoCallback(result, listener);
    });
}

void FBGraph::GetPlayerInfoCallback(const SocialGraphResult& result, const Listener& listener) {
    Log::Info("GetPlayerInfoCallback");
    if (!result.error.empty()) {
        Log::Error(result.error);
        Notify(listener.unavailable);
        return;
    }
    Log::Info(result.rawText);
    const JsonNode& user = result.result;
    // Stored before the picture is looked for, so a profile without one still gives its name. A
    // missing name leaves the earlier one in place.
    if (user.IsObject() && user.Has("name") && user["name"].IsString()) GameStateManager::Username = user["name"].AsString();
    const std::optional<std::string> url = GraphUtil::DeserializePictureURL(user);
    if (!url) {
        Log::Info("[FBGraph] The profile has no picture");
        Notify(listener.unavailable);
        return;
    }
    // Both callbacks copy the listener, since the reference may not outlive the download.
    GraphUtil::LoadImgFromURL(
        *url, [listener](SpriteRef picture) { OnProfilePicture(std::move(picture), listener); },
        [listener] { Notify(listener.unavailable); });
}

void FBGraph::OnProfilePicture(SpriteRef picture, const Listener& listener) {
    if (picture) GameStateManager::UserTexture = std::move(picture);
    Notify(listener.pictureShown);
    // A picture without a name redraws nothing.
    if (GameStateManager::Username.empty()) Notify(listener.unavailable);
}

}  // namespace lg
