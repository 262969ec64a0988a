/*
 * Makes text resources from a path or from given text; a file-backed one is read at the first
 * text() or ok() call, and the outcome is kept.
 */
#include "engine/core/text_asset.h"

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace lg {

std::shared_ptr<TextAsset> TextAsset::FromFile(std::string path) {
    auto t = std::make_shared<TextAsset>();
    t->name_ = std::filesystem::path(path).stem().string();
    t->path_ = std::move(path);
    return t;
}

std::shared_ptr<TextAsset> TextAsset::FromString(std::string name, std::string text) {
    auto t = std::make_shared<TextAsset>();
    t->name_ = std::move(name);
    t->text_ = std::move(text);
    t->loaded_ = true;
    return t;
}

const std::string& TextAsset::text() const {
    if (!loaded_) {
        // Set before the read, so a failed file is not tried or logged again.
        loaded_ = true;
        auto r = ReadTextFile(path_);
        if (r) {
            text_ = std::move(*r);
        } else {
            ok_ = false;
            Log::Error("TextAsset", r.error());
        }
    }
    return text_;
}

bool TextAsset::ok() const {
    text();
    return ok_;
}

}  // namespace lg
