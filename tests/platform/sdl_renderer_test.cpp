/*
 * Draws single frames into an offscreen surface and checks the pixels that come back, along with
 * the font and text-cache helpers behind them. A test passes a draw callback to Frame, which
 * installs it on the platform, runs one frame and returns the picture. Positions in draw calls and
 * in At count y upwards from the lower-left corner, while image rows count from the top, so At
 * converts between them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/procedural_sprites.h"
#include "platform/offscreen_config.h"

// A forward declaration is enough, since the texture pointer is only passed on.
struct SDL_Texture;

namespace lg {
namespace {

// Offscreen platform: the software renderer on a surface, as screenshot runs use it.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = SdlPlatform::Create(testing_platform::OffscreenConfig(200, 100));
        ASSERT_TRUE(p.ok()) << p.error();
        platform = std::move(*p);
    }
    void TearDown() override { platform.reset(); }

    // The drawer stays installed until the next call replaces it. A failed frame is recorded as a
    // test failure and gives an empty image; EXPECT is used because ASSERT cannot leave a function
    // that returns a value.
    RgbaPixels Frame(std::function<void(SdlRenderer&)> draw) {
        platform->SetDrawer(std::move(draw));
        auto px = platform->RunFrames(engine, 1, 1.0f / 60);
        EXPECT_TRUE(px.ok()) << px.error();
        return px.ok() ? *px : RgbaPixels();
    }
    // Colour at a UI point (origin lower-left).
    static std::array<int, 4> At(const RgbaPixels& img, int x, int yUp) {
        // In a picture 100 pixels high, yUp 0 reads row 99 and yUp 99 reads row 0.
        const std::uint8_t* p = img.At(x, img.height - 1 - yUp);
        return {p[0], p[1], p[2], p[3]};
    }

    Engine engine;
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlRendererTest, ClearsAndFillsQuadsWithYUp) {
    platform->SetClearColor(Color::FromBytes(10, 20, 30));
    const RgbaPixels img = Frame([](SdlRenderer& r) {
        r.FillQuad(Quad::FromRect(Rect(0, 0, 50, 20)), Color::FromBytes(255, 0, 0));
        r.FillQuad(Quad::FromRect(Rect(100, 50, 50, 50)), Color::FromBytes(0, 0, 255, 128));
    });
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 100);
    EXPECT_EQ(At(img, 10, 5), (std::array<int, 4>{255, 0, 0, 255})) << "lower-left is the origin";
    EXPECT_EQ(At(img, 10, 90), (std::array<int, 4>{10, 20, 30, 255}));
    // Alpha 128 is about one half: blue becomes 128 + 15 = 143 and red 10 / 2 = 5. The tolerance
    // of 3 leaves room for rounding in the blend.
    const auto blended = At(img, 120, 70);
    EXPECT_NEAR(blended[2], 128 + 30 / 2, 3) << "half-transparent blue over the clear colour";
    EXPECT_NEAR(blended[0], 5, 3);
}

TEST_F(SdlRendererTest, RotatedQuadTurnsAboutItsPivot) {
    const RgbaPixels img = Frame([](SdlRenderer& r) {
        // A 100 x 10 bar turned 90 degrees about its centre (100, 50) stands upright.
        r.FillQuad(Quad::FromRect(Rect(50, 45, 100, 10), 90, {100, 50}), Color::White());
    });
    // Upright, the bar covers x 95 to 105 and y 0 to 100. Both ends are tested, and (60, 50) lies
    // where the unturned bar would have been.
    EXPECT_EQ(At(img, 100, 90)[0], 255);
    EXPECT_EQ(At(img, 100, 10)[0], 255);
    EXPECT_EQ(At(img, 60, 50)[0], 0) << "the bar no longer lies along x";
}

TEST_F(SdlRendererTest, NineSliceKeepsCornersRoundAtAnySize) {
    const GeneratedSprite s = ProceduralSprites::RoundedRect(16);
    const RgbaPixels img = Frame([&](SdlRenderer& r) {
        SDL_Texture* t = r.textures().Get(1, s.image);
        r.DrawNineSlice(Quad::FromRect(Rect(10, 10, 180, 80)), t, s.image.width, s.image.height, s.border, 1.0f,
                        Color::FromBytes(0, 200, 0));
    });
    EXPECT_EQ(At(img, 100, 50)[1], 200) << "stretched middle";
    EXPECT_EQ(At(img, 100, 11)[1], 200) << "straight bottom edge";
    // The box runs from (10, 10) to (190, 90), so (10, 10) and (189, 89) are its outermost corner
    // pixels. They hold no green as long as the rounded corners are not stretched over them.
    EXPECT_EQ(At(img, 10, 10)[1], 0) << "corner stays cut";
    EXPECT_EQ(At(img, 189, 89)[1], 0);
    EXPECT_EQ(At(img, 12, 50)[1], 200) << "straight left edge";
}

TEST_F(SdlRendererTest, TextIsDrawnInItsColourAndCachedAcrossFrames) {
    TextStyle style;
    style.pixelSize = 40;
    style.color = Color::FromBytes(255, 255, 0);
    style.horizontal = 1;
    style.vertical = 1;
    auto draw = [&](SdlRenderer& r) { r.DrawText(Quad::FromRect(Rect(0, 0, 200, 100)), "Lumigrid", style); };
    const RgbaPixels img = Frame(draw);
    int yellow = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            auto c = At(img, x, y);
            yellow += c[0] > 200 && c[1] > 200 && c[2] < 50;
        }
    EXPECT_GT(yellow, 200) << "glyph pixels in the text colour";
    // The count is taken after the first frame has filled the cache, so two more draws of the same
    // text and style must leave it unchanged.
    const auto before = platform->renderer().texts().rasterised();
    Frame(draw);
    Frame(draw);
    EXPECT_EQ(platform->renderer().texts().rasterised(), before) << "a static text is rasterised once";
    EXPECT_GT(platform->renderer().fonts().MeasureLine("", 40, "Lumigrid").x, 80);
}

// Quicksand has Latin letters but no Greek: those come from the fallback font, on the same line,
// so a Greek board shows letters and not the missing-glyph box.
TEST_F(SdlRendererTest, LettersTheFontLacksAreDrawnByTheFallback) {
    auto& fonts = platform->renderer().fonts();
    if (fonts.PathFor("").find("Quicksand") == std::string::npos || !fonts.Fallback("", 40))
        GTEST_SKIP() << "needs fonts-quicksand and fonts-dejavu-core";
    const auto runs = fonts.Runs("", 40, "CAF\xC3\x89 \xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91");
    // The space stays with the letters before it, so the text splits into two runs and not three.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font, fonts.Get("", 40));
    EXPECT_EQ(runs[0].text, "CAF\xC3\x89 ");
    EXPECT_EQ(runs[1].font, fonts.Fallback("", 40));
    EXPECT_EQ(runs[1].text, "\xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91");
    ASSERT_EQ(fonts.Runs("", 40, "\xC3\x91\xC3\x9C\xC3\x98").size(), 1u) << "Quicksand has Latin-1 letters";
    // Measuring has to take in the fallback's letters too: a second one must make the line wider.
    EXPECT_GT(fonts.MeasureLine("", 40, "\xCE\xA9\xCE\xA9").x, fonts.MeasureLine("", 40, "\xCE\xA9").x);

    TextStyle style;
    style.pixelSize = 40;
    style.color = Color::FromBytes(255, 255, 0);
    style.horizontal = 1;
    style.vertical = 1;
    auto shot = [&](const std::string& text) {
        const RgbaPixels img = Frame([&](SdlRenderer& r) { r.DrawText(Quad::FromRect(Rect(0, 0, 200, 100)), text, style); });
        // Holds one 0 or 1 per pixel in a fixed row order, so that two pictures can be compared as
        // vectors. High red with low blue picks out the yellow text.
        std::vector<int> ink;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) ink.push_back(At(img, x, y)[0] > 128 && At(img, x, y)[2] < 80);
        return ink;
    };
    const auto omega = shot("\xCE\xA9\xCE\xA3"), delta = shot("\xCE\x94\xCE\x9B");
    EXPECT_GT(std::count(omega.begin(), omega.end(), 1), 100);
    // Two missing-glyph boxes would look the same; two letters do not.
    EXPECT_NE(omega, delta);
}

TEST_F(SdlRendererTest, LongTextWrapsToTheBoxWidth) {
    auto& fonts = platform->renderer().fonts();
    const auto lines = SdlTextCache::BreakLines(fonts, "", 20, "find every hidden word on the board", 120);
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) EXPECT_LE(fonts.MeasureLine("", 20, l).x, 120) << l;
    // With a width of 0 the text breaks only at its newline.
    EXPECT_EQ(SdlTextCache::BreakLines(fonts, "", 20, "one\ntwo", 0), (std::vector<std::string>{"one", "two"}));
}

TEST_F(SdlRendererTest, ApplicationBackendReportsTheSurface) {
    // These static calls are answered by the live platform, so they give the size of the 200 x 100
    // surface, all of it safe area.
    EXPECT_EQ(Application::screenSize(), Vec2(200, 100));
    EXPECT_EQ(Application::safeArea(), Rect(0, 0, 200, 100));
    EXPECT_TRUE(platform->offscreen());
}

}  // namespace
}  // namespace lg
