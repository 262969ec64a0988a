#include "engine/platform/sdl/sdl_font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace lg {

SdlFontCache::SdlFontCache() {
    if (!TTF_WasInit()) TTF_Init();
}

SdlFontCache::~SdlFontCache() {
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
}

void SdlFontCache::SetFontPath(const std::string& name, const std::string& path) { paths_[name] = path; }

std::string SdlFontCache::PathFor(const std::string& name) const {
    if (auto it = paths_.find(name); it != paths_.end()) return it->second;
    if (auto it = paths_.find("default"); it != paths_.end()) return it->second;
    return FindSystemFont();
}

std::string SdlFontCache::FindSystemFont() {
    for (const char* p : {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                          "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (FileExists(p)) return p;
    }
    return "";
}

TTF_Font* SdlFontCache::Get(const std::string& name, int pixelSize, int style) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    style &= TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    const std::string path = PathFor(name);
    const auto key = std::make_tuple(path, pixelSize, style);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        f = nullptr;
        const std::string fallback = FindSystemFont();
        if (!fallback.empty() && fallback != path) f = TTF_OpenFont(fallback.c_str(), pixelSize);
        if (!reportedMissing_[path]) {
            reportedMissing_[path] = true;
            Log::Warning("[SdlFontCache] Cannot open font '" + path + "' for '" + name + "'" +
                         (f ? ", using " + fallback : ""));
        }
    }
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontStyle(f, style);
    }
    fonts_[key] = f;
    return f;
}

Vec2 SdlFontCache::MeasureLine(const std::string& name, int pixelSize, const std::string& text, int style) {
    TTF_Font* f = Get(name, pixelSize, style);
    if (!f) return {0, 0};
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
}

int SdlFontCache::LineHeight(const std::string& name, int pixelSize) {
    TTF_Font* f = Get(name, pixelSize);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

}  // namespace lg
