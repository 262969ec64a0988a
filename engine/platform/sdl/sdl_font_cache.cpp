/*
 * Resolves font names to files, opens each file on demand and keeps the handle for later calls.
 * Lookups go from name to path to Open, which owns the cache; measuring and run splitting are
 * built on top of it. Returned fonts belong to the cache and stay valid until it is destroyed.
 */
#include "engine/platform/sdl/sdl_font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace lg {

SdlFontCache::SdlFontCache() {
    if (!TTF_WasInit()) TTF_Init();
}

// Each handle is stored under one key only, so it is closed once. Entries may be null after a
// failed open. SDL_ttf must still be initialised here.
SdlFontCache::~SdlFontCache() {
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
}

void SdlFontCache::SetFontPath(const std::string& name, const std::string& path) { paths_[name] = path; }

// A registered path is returned without checking that the file exists; Open deals with one that
// does not.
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
    return Open(PathFor(name), name, pixelSize, style);
}

TTF_Font* SdlFontCache::Fallback(const std::string& name, int pixelSize, int style) {
    // DejaVu Sans Book puts about as much ink on a letter as Quicksand Bold (its bold far more),
    // so its Greek sits among Quicksand's Latin without shouting.
    const std::string fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (fallback == PathFor(name) || !FileExists(fallback)) return nullptr;
    return Open(fallback, "fallback", pixelSize, style);
}

// Neighbouring letters with the same font share a run. If the named font lacks Greek, "Hi Ω!"
// becomes "Hi " in the named font, "Ω" in the fallback and "!" in the named font again. Empty text
// still gives one empty run.
std::vector<SdlFontCache::Run> SdlFontCache::Runs(const std::string& name, int pixelSize, const std::string& text,
                                                  int style) {
    std::vector<Run> runs;
    TTF_Font* primary = Get(name, pixelSize, style);
    if (!primary) return runs;
    // Plain ASCII is the common case and every font has it.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        runs.push_back({primary, text});
        return runs;
    }
    std::u32string letters;
    if (!utf8::Decode(text, &letters)) {
        runs.push_back({primary, text});  // drawn as it is; SDL_ttf shows what it cannot read
        return runs;
    }
    TTF_Font* fallback = nullptr;
    // A separate flag, because null is also a valid outcome: without it a missing fallback would
    // be looked up again for every such letter.
    bool fallbackOpened = false;
    for (char32_t c : letters) {
        TTF_Font* f = primary;
        if (c >= 0x80 && !TTF_GlyphIsProvided32(primary, c)) {
            if (!fallbackOpened) {
                fallback = Fallback(name, pixelSize, style);
                fallbackOpened = true;
            }
            if (fallback && TTF_GlyphIsProvided32(fallback, c)) f = fallback;
        }
        if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
        utf8::Append(runs.back().text, c);
    }
    return runs;
}

// The cache key is the path, not the name, so two names for one file share a handle. Size and
// style are normalised before the key is made: sizes 600 and 512 end up in the same entry.
TTF_Font* SdlFontCache::Open(const std::string& path, const std::string& name, int pixelSize, int style) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    style &= TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    const auto key = std::make_tuple(path, pixelSize, style);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        f = nullptr;
        const std::string fallback = FindSystemFont();
        // The substitute is stored under the path that was asked for, as its own handle, so later
        // calls find it without trying the bad file again.
        if (!fallback.empty() && fallback != path) f = TTF_OpenFont(fallback.c_str(), pixelSize);
        // Warned once per path, however many sizes and styles of it are requested.
        if (!reportedMissing_[path]) {
            reportedMissing_[path] = true;
            Log::Warning("SdlFontCache", "Cannot open font '" + path + "' for '" + name + "'" +
                         (f ? ", using " + fallback : ""));
        }
    }
    if (f) {
        // Hinting and style are settings of the handle itself, which is why each style needs its
        // own cache entry.
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontStyle(f, style);
    }
    // A null result is stored too, so a failed open is not repeated on every call.
    fonts_[key] = f;
    return f;
}

Vec2 SdlFontCache::MeasureLine(const std::string& name, int pixelSize, const std::string& text, int style) {
    TTF_Font* f = Get(name, pixelSize, style);
    if (!f) return {0, 0};
    int width = 0;
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        int h = 0;
        if (!text.empty()) TTF_SizeUTF8(f, text.c_str(), &width, &h);
    } else {
        for (const Run& run : Runs(name, pixelSize, text, style)) {
            int w = 0, h = 0;
            TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
            width += w;
        }
    }
    // The height comes from the named font even when fallback runs are present, and empty text
    // still has a full line's height.
    return {static_cast<float>(width), static_cast<float>(TTF_FontLineSkip(f))};
}

int SdlFontCache::LineHeight(const std::string& name, int pixelSize) {
    TTF_Font* f = Get(name, pixelSize);
    // Without a font the pixel size stands in, so layout still gets a usable line height.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

}  // namespace lg
