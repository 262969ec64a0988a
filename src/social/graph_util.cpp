/*
 * Digs the picture address out of a profile answer and turns such an address into a sprite. Each
 * load makes its own engine object, whose component runs a routine that waits for the request,
 * decodes the body, destroys the object and then calls at most one of the two callbacks. Loads
 * share no state here, so several can overlap.
 */
#include "src/social/graph_util.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/platform/http.h"
#include "engine/platform/picture_decoder.h"

namespace lg {

namespace {

/// Runs one picture download and takes its object away when it ends.
class PictureDownload : public Component {
public:
    void Begin(std::string url, std::function<void(SpriteRef)> callback, std::function<void()> failed) {
        StartRoutine(Run(Ref<PictureDownload>(this), std::move(url), std::move(callback), std::move(failed)));
    }

private:
    // Static, with everything taken by value, so the address and callbacks live in the coroutine's
    // frame across the wait instead of in the component.
    static Routine Run(Ref<PictureDownload> self, std::string url, std::function<void(SpriteRef)> callback,
                       std::function<void()> failed) {
        HttpRequest request = co_await Http::GetAddress(url);
        SpriteRef picture;
        if (!request.error().empty()) {
            Log::Error("GraphUtil", request.error());
        } else if (auto decoded = PictureDecoder::DecodeSprite("profile picture", request.text()); !decoded.ok()) {
            Log::Warning("GraphUtil", "Profile picture dropped: " + decoded.error());
        } else {
            picture = *decoded;
        }
        // The Ref may read empty after the wait if the object went away meanwhile, so it is tested
        // first.
        if (self) GameObject::Destroy(&self->gameObject());
        if (!picture) {
            if (failed) failed();
        } else if (callback) {
            callback(std::move(picture));
        }
    }
};

}  // namespace

std::optional<std::string> GraphUtil::DeserializePictureURL(const JsonNode& userObject) {
    if (!userObject.IsObject() || !userObject.Has("picture")) return std::nullopt;
    const JsonNode data = userObject["picture"]["data"];
    if (!data.IsObject() || !data.Has("url")) return std::nullopt;
    const JsonNode url = data["url"];
    // AsString also serves numbers, so a url of 12 must be stopped here.
    if (!url.IsString()) return std::nullopt;
    return url.AsString();
}

void GraphUtil::LoadImgFromURL(const std::string& url, std::function<void(SpriteRef)> callback,
                               std::function<void()> failed) {
    GameObject& loader = Engine::Current().CreateObject(kLoaderObjectName);
    loader.AddComponent<PictureDownload>().Begin(url, std::move(callback), std::move(failed));
}

}  // namespace lg
