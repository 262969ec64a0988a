/*
 * Draws UI scene objects through the SDL draw list into an offscreen image and checks the colours
 * of single pixels. The fixture opens a 200 x 200 platform and a canvas of the same size, and
 * installs font metrics that use the platform's own fonts. A test places elements under the root
 * with Box, takes an image with Frame and reads it with At, counting y upwards as the canvas does.
 * Some tests draw further frames to show that cached text, textures and load failures are not
 * handled again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/procedural_sprites.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "platform/offscreen_config.h"

namespace lg {
namespace {

// The toolkit's scene objects drawn offscreen through the draw list, one canvas unit per pixel.
class SdlDrawListRendererTest : public ::testing::Test {
protected:
    // The platform comes first, since the metrics, the draw list renderer and the drawer all use
    // its renderer. If creating it fails, the ASSERT ends the set-up and gtest skips the test
    // body.
    void SetUp() override {
        auto p = SdlPlatform::Create(testing_platform::OffscreenConfig(200, 200));
        ASSERT_TRUE(p.ok()) << p.error();
        platform = std::move(*p);
        FontMetrics::Install(std::make_shared<SdlFontMetrics>(platform->renderer().fonts()));
        Canvas::SetScreenSize({200, 200});
        ui = std::make_unique<SdlDrawListRenderer>(platform->renderer());
        // The lambda reads ui at every drawn frame, so ui has to live as long as frames are run.
        platform->SetDrawer([this](SdlRenderer&) { ui->DrawAllCanvases(); });
        root = &engine.CreateObject("Canvas");
        root->AddComponent<Canvas>().SetReferenceResolution({200, 200});
    }
    // Undoes SetUp from the users down to what they use: scene, metrics, draw list renderer, then
    // the platform. The global metrics and screen size are put back so that later tests do not
    // inherit them. Runs even after a failed SetUp, when ui and platform are still null.
    void TearDown() override {
        engine.DestroyAll();
        FontMetrics::Install(nullptr);
        ui.reset();
        platform.reset();
        Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution);
    }
    // An element at (x, y) from the canvas's lower-left, w x h.
    GameObject& Box(GameObject& parent, const char* name, float x, float y, float w, float h) {
        GameObject& g = parent.CreateChild(name);
        // With both anchors and the pivot in the lower-left corner, the anchored position is the
        // plain offset from the parent's corner and the size delta is the size itself.
        g.rect().SetAnchors({0, 0}, {0, 0});
        g.rect().SetPivot({0, 0});
        g.rect().SetAnchoredPosition({x, y});
        g.rect().SetSizeDelta({w, h});
        return g;
    }
    RgbaPixels Frame() {
        // Runs one frame of a sixtieth of a second. A failure is recorded with EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        auto px = platform->RunFrames(engine, 1, 1.0f / 60);
        EXPECT_TRUE(px.ok()) << px.error();
        return px.ok() ? *px : RgbaPixels();
    }
    // Colour at canvas point (x, y), y up.
    static std::array<int, 3> At(const RgbaPixels& img, int x, int y) {
        // Image rows run downwards, so y is flipped: in a 200-pixel image, y = 0 reads row 199.
        const std::uint8_t* p = img.At(x, img.height - 1 - y);
        return {p[0], p[1], p[2]};
    }

    Engine engine;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlDrawListRenderer> ui;
    GameObject* root = nullptr;
};

TEST_F(SdlDrawListRendererTest, HierarchyOrderTintAndGroupAlpha) {
    Box(*root, "Back", 0, 0, 200, 200).AddComponent<Image>().SetColor(Color::FromBytes(0, 0, 0));
    Box(*root, "Red", 20, 20, 100, 100).AddComponent<Image>().SetColor(Color::FromBytes(255, 0, 0));
    // Covers 60 to 160 both ways and Red 20 to 120, so (30, 30) is red alone, (80, 80) is both,
    // (150, 150) is faded blue over black and (190, 10) is only the background. Half alpha gives
    // 0.5 x 255, about 128.
    GameObject& faded = Box(*root, "Faded", 60, 60, 100, 100);
    faded.AddComponent<Image>().SetColor(Color::FromBytes(0, 0, 255));
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    const RgbaPixels img = Frame();
    EXPECT_EQ(At(img, 30, 30), (std::array<int, 3>{255, 0, 0}));
    const auto mixed = At(img, 80, 80);  // half blue over red, drawn later so on top
    EXPECT_NEAR(mixed[0], 127, 3);
    EXPECT_NEAR(mixed[2], 128, 3);
    EXPECT_NEAR(At(img, 150, 150)[2], 128, 1);
    EXPECT_EQ(At(img, 150, 150)[0], 0);
    EXPECT_EQ(At(img, 190, 10), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SdlDrawListRendererTest, SlicedSpriteKeepsRoundCornersAndRotatedBarTurns) {
    const SpriteRef round = ProceduralSprites::MakeSprite(ProceduralSprites::RoundedRect(20), "round");
    Image& panel = Box(*root, "Panel", 10, 10, 180, 60).AddComponent<Image>();
    panel.SetSprite(round);
    panel.SetType(Image::Type::Sliced);
    panel.SetColor(Color::FromBytes(0, 255, 0));
    GameObject& bar = Box(*root, "Bar", 100, 140, 160, 16);
    // Moving the pivot to the middle makes (100, 140) the bar's centre. Turned by 90 degrees it
    // covers x 92 to 108 and y 60 to 220, so (100, 195) is inside and (40, 140), which the
    // unturned bar would cover, is not.
    bar.rect().SetPivot({0.5f, 0.5f});
    bar.rect().SetLocalRotation(90);
    bar.AddComponent<Image>().SetColor(Color::White());
    const RgbaPixels img = Frame();
    EXPECT_EQ(At(img, 100, 40)[1], 255) << "middle";
    EXPECT_EQ(At(img, 11, 40)[1], 255) << "straight side";
    // The panel's outermost corner pixel must stay empty, while (11, 40), halfway up the same
    // side, is filled.
    EXPECT_EQ(At(img, 10, 10)[1], 0) << "round corner keeps its cut at 180 x 60";
    EXPECT_EQ(At(img, 100, 195)[0], 255) << "the bar stands upright";
    EXPECT_EQ(At(img, 40, 140)[0], 0);
}

TEST_F(SdlDrawListRendererTest, TextUsesTheRealFontAndAStaticScreenIsNotRedrawnIntoCaches) {
    Box(*root, "Back", 0, 0, 200, 200).AddComponent<Image>().SetColor(Color::White());
    Text& t = Box(*root, "Label", 0, 0, 200, 200).AddComponent<Text>();
    t.SetText("Hello words");
    t.SetFontSize(30);
    t.SetColor(Color::FromBytes(200, 0, 0));
    t.SetAlignment(TextAnchor::MiddleCenter);
    const RgbaPixels img = Frame();
    // Looks for text pixels by their green: white has 255 and the text colour 0, so a value below
    // 100 means a pixel more than about 60 percent covered. Faint edge pixels are left out of the
    // extent.
    int red = 0, minX = 200, maxX = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (At(img, x, y)[1] < 100) {
                ++red;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(red, 150);
    const float measured = platform->renderer().fonts().MeasureLine("", 30, "Hello words").x;
    EXPECT_NEAR(maxX - minX, measured, 8) << "drawn as wide as the metrics the layout used";
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 4) << "centred";
    // Taken after the first frame has filled the caches. Two more frames of the unchanged screen
    // must add no text rasterising and no texture upload.
    const auto rasterised = platform->renderer().texts().rasterised();
    const auto uploads = platform->renderer().textures().uploads();
    Frame();
    Frame();
    EXPECT_EQ(platform->renderer().texts().rasterised(), rasterised);
    EXPECT_EQ(platform->renderer().textures().uploads(), uploads);
}

TEST_F(SdlDrawListRendererTest, MaskClipsChildrenAndRawImageShowsItsUvPart) {
    GameObject& mask = Box(*root, "Mask", 0, 0, 100, 100);
    mask.AddComponent<RectMask2D>();
    // Twice as wide as its mask: (50, 25) lies in the visible half and (150, 25) in the part cut
    // away.
    Box(mask, "Wide", 0, 0, 200, 50).AddComponent<Image>().SetColor(Color::FromBytes(255, 255, 0));
    // A 2 x 1 picture, left half red, right half blue; the raw image shows only the right half.
    const SpriteRef pic = Sprite::FromPixels("pic", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    RawImage& raw = Box(*root, "Raw", 120, 120, 60, 60).AddComponent<RawImage>();
    raw.SetTexture(pic);
    // Offset 0.5 and width 0.5 select the second of the two texels, the blue one, for the whole
    // square.
    raw.SetUvRect({0.5f, 0, 0.5f, 1});
    const RgbaPixels img = Frame();
    EXPECT_EQ(At(img, 50, 25), (std::array<int, 3>{255, 255, 0}));
    EXPECT_EQ(At(img, 150, 25), (std::array<int, 3>{0, 0, 0})) << "outside the mask";
    const auto c = At(img, 150, 150);
    EXPECT_GT(c[2], 200);
    EXPECT_LT(c[0], 50);
}

// A list row scrolled almost out of its mask: the sliver left inside still shows, although its
// picture's centre is a texel or two stretched over the whole row, so the part inside is less than
// one texel of the source.
TEST_F(SdlDrawListRendererTest, AStretchedPictureCutByAMaskKeepsThePartInside) {
    GameObject& mask = Box(*root, "Mask", 0, 100, 200, 100);
    mask.AddComponent<RectMask2D>();
    // The mask starts at canvas y 100, so the row spans 30 to 130 and only 100 to 130 may show.
    Image& row = Box(mask, "Row", 20, -70, 160, 100).AddComponent<Image>();  // 70 of it sit below the mask
    row.SetSprite(ProceduralSprites::MakeSprite(ProceduralSprites::RoundedRect(12), "rounded"));
    row.SetType(Image::Type::Sliced);
    row.SetColor(Color::FromBytes(200, 40, 220));
    // Spans canvas y 190 to 490, of which 190 to 200 is inside. That is 10/300 of its single
    // texel, which must not be rounded away to nothing.
    Image& strip = Box(mask, "Strip", 20, 90, 160, 300).AddComponent<Image>();  // 10 of 300 inside, plain
    strip.SetSprite(Sprite::FromPixels("dot", 1, 1, {30, 200, 90, 255}));
    const RgbaPixels img = Frame();
    EXPECT_EQ(At(img, 100, 102), (std::array<int, 3>{200, 40, 220})) << "the row's centre just above the mask's edge";
    EXPECT_EQ(At(img, 100, 112), (std::array<int, 3>{200, 40, 220}));
    // This point is within the row's own rectangle, so only the mask can keep it black.
    EXPECT_EQ(At(img, 100, 96), (std::array<int, 3>{0, 0, 0})) << "below the mask";
    EXPECT_EQ(At(img, 100, 195), (std::array<int, 3>{30, 200, 90}));
    EXPECT_EQ(At(img, 10, 102), (std::array<int, 3>{0, 0, 0})) << "beside the row";
}

// Cut by a mask, a stretched picture keeps each texel where it was: the mask only hides.
TEST_F(SdlDrawListRendererTest, AMaskCutsAStretchedPictureWithoutMovingItsTexels) {
    GameObject& mask = Box(*root, "Mask", 0, 0, 155, 200);
    mask.AddComponent<RectMask2D>();
    // Ten texels, 20 pixels each: texel i is (20 i, 100, 250 - 20 i); the mask ends inside texel 7.
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 10; ++i) px.insert(px.end(), {static_cast<std::uint8_t>(20 * i), 100, static_cast<std::uint8_t>(250 - 20 * i), 255});
    // Spans x 5 to 205, so texel 7 covers 145 to 165 and the mask's edge at 155 cuts it in the
    // middle.
    Box(mask, "Ramp", 5, 50, 200, 40).AddComponent<Image>().SetSprite(Sprite::FromPixels("ramp", 10, 1, px));
    Image& mirrored = Box(mask, "Mirrored", 5, 120, 200, 40).AddComponent<Image>();
    mirrored.SetSprite(Sprite::FromPixels("ramp2", 10, 1, px));
    mirrored.rectTransform().SetLocalScale(Vec3{-1, 1, 1});
    // Scaling by -1 flips the picture to the left of its pivot, so the pivot moves to 205 and the
    // picture covers 5 to 205 again.
    mirrored.rectTransform().SetAnchoredPosition({205, 120});
    const RgbaPixels img = Frame();
    // Colour conversion may be off by one step.
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(a[k] - b[k]) > 2) return false;
        return true;
    };
    for (int i = 0; i < 8; ++i) {
        // The centre of slot i. For i = 2, x is 55: the ramp shows (40, 100, 210) and the mirrored
        // one texel 7, (140, 100, 110). At i = 7, x is 155, already on the mask's edge, so the
        // loop stops there.
        const int x = 5 + 20 * i + 10;
        if (x >= 155) break;
        EXPECT_TRUE(near(At(img, x, 70), {20 * i, 100, 250 - 20 * i})) << "texel " << i;
        EXPECT_TRUE(near(At(img, x, 140), {20 * (9 - i), 100, 250 - 20 * (9 - i)})) << "mirrored, slot " << i;
    }
    // Inside the mask the picture is exactly what it is unmasked, up to the mask's edge.
    mask.GetComponent<RectMask2D>()->SetEnabled(false);
    // The same scene with the mask switched off serves as the reference for the cut texel.
    const RgbaPixels open = Frame();
    for (int x : {146, 150, 152, 154})
        for (int y : {70, 140}) EXPECT_EQ(At(img, x, y), At(open, x, y)) << "at " << x << ", " << y;
    // Shows that the picture does reach x 158, so the black there in the masked frame comes from
    // the mask.
    EXPECT_NE(At(open, 158, 70), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(At(img, 158, 70), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SdlDrawListRendererTest, FileSpritesLoadOnceAndMissingFilesShowTheirColour) {
    // The process id keeps test runs at the same time from sharing the file.
    const std::string path = (std::filesystem::temp_directory_path() / ("lumigrid_sprite_" + std::to_string(::getpid()) + ".png")).string();
    RgbaPixels green(4, 4);
    for (int i = 0; i < 16; ++i) {
        std::uint8_t* p = green.At(i % 4, i / 4);
        // Sets green and alpha only; red and blue stay 0, as the exact colour check below needs.
        p[1] = p[3] = 255;
    }
    ASSERT_TRUE(SdlImageLoader::SavePng(path, green).ok());
    Box(*root, "File", 0, 0, 100, 100).AddComponent<Image>().SetSprite(Sprite::FromFile("file", path, 4, 4));
    Image& missing = Box(*root, "Missing", 100, 100, 100, 100).AddComponent<Image>();
    missing.SetSprite(Sprite::FromFile("missing", "images/not_there.png", 4, 4));
    missing.SetColor(Color::FromBytes(9, 9, 9));
    ui->SetContentDir(LUMIGRID_CONTENT_DIR);
    // Must be in place before the first frame, because the missing file is reported while drawing.
    LogCapture log;
    const RgbaPixels img = Frame();
    EXPECT_EQ(At(img, 50, 50), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(At(img, 150, 150), (std::array<int, 3>{9, 9, 9}));
    Frame();
    // Two frames were drawn, so the failed load has to be remembered rather than tried and
    // reported each time. The count also shows that the existing file raised no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a missing picture is reported once";
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace lg
