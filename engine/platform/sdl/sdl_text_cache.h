#pragma once
// Rendered text blocks: each distinct (font, size, wrap width, alignment, text) is rasterised once
// into a white texture and tinted when drawn, so a static screen costs no re-rasterising. Blocks
// unused for a while are freed.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lg {

class SdlFontCache;

class SdlTextCache {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };

    /// A rasterised block: white glyphs on transparent, size in pixels.
    struct Block {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, SdlFontCache& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// The block for this text; wrapWidth <= 0 breaks lines only at '\n'.
    const Block& Get(const std::string& font, int pixelSize, const std::string& text, int wrapWidth, Align align,
                     int style = 0);
    /// Splits text into lines the way Get lays it out.
    static std::vector<std::string> BreakLines(SdlFontCache& fonts, const std::string& font, int pixelSize,
                                               const std::string& text, int wrapWidth);

    void EndFrame(int maxIdleFrames = 120);
    /// Frees every block (the next frame rasterises its texts again).
    void Clear();
    std::size_t size() const { return entries_.size(); }
    /// Blocks rasterised so far.
    std::uint64_t rasterised() const { return rasterised_; }

private:
    struct Entry {
        Block block;
        std::uint64_t lastUsed = 0;
    };
    Block Rasterise(const std::string& font, int pixelSize, const std::string& text, int wrapWidth, Align align,
                    int style);

    SDL_Renderer* renderer_;
    SdlFontCache& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t rasterised_ = 0;
};

}  // namespace lg
