#pragma once
// GraphUtil: reading a social profile answer and fetching the picture it names.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "engine/ui/sprite.h"

namespace lg {

class GraphUtil {
public:
    /// The text at "picture" -> "data" -> "url" of a profile dictionary; none when any step is
    /// missing or not of its kind.
    static std::optional<std::string> DeserializePictureURL(const JsonNode& userObject);

    /// Downloads the picture at url on an object made for it (gone when the download ends) and
    /// passes it to callback once decoded. Only an https address is fetched (plain http from a
    /// loopback host only), with the HTTP service's size cap; a failed download is logged as an
    /// error and a picture that does not decode is dropped with a warning; neither calls back,
    /// both run failed when one is given.
    static void LoadImgFromURL(const std::string& url, std::function<void(SpriteRef)> callback,
                               std::function<void()> failed = nullptr);

    /// Name of the object a download runs on.
    static constexpr const char* kLoaderObjectName = "GraphUtil picture";
};

}  // namespace lg
