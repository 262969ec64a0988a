#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/procedural_sprites.h"
#include "platform/offscreen_config.h"

struct SDL_Texture;

namespace lg {
namespace {

// A found-word bar (a pill, nine-sliced so its ends stay round) turned about its centre, drawn
// offscreen by the software renderer. Whatever the angle, turning the picture back must give the
// shape drawn at 89.99 degrees, an angle that never lines the pieces up with the pixel grid.
constexpr int kSize = 240;
constexpr float kCentre = 120;
constexpr float kBarWidth = 160, kBarHeight = 48;
constexpr float kReferenceDegrees = 89.99f;
// How far an edge may move, in pixels: rounding to the pixel grid and nearest-texel sampling each
// move it by up to one.
constexpr int kEdge = 2;

class SdlRotatedNineSliceTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        auto p = SdlPlatform::Create(testing_platform::OffscreenConfig(kSize, kSize));
        ASSERT_TRUE(p.ok()) << p.error();
        platform = std::move(*p);
        platform->SetClearColor(Color::FromBytes(0, 0, 0));
        Canvas::SetScreenSize({kSize, kSize});
        ui = std::make_unique<SdlDrawListRenderer>(platform->renderer());
        GameObject& root = engine.CreateObject("Canvas");
        root.AddComponent<Canvas>().SetReferenceResolution({kSize, kSize});
        bar = &root.CreateChild("Bar");
        bar->rect().SetAnchors({0, 0}, {0, 0});
        bar->rect().SetPivot({0.5f, 0.5f});
        bar->rect().SetAnchoredPosition({kCentre, kCentre});
        bar->rect().SetSizeDelta({kBarWidth, kBarHeight});
        Image& image = bar->AddComponent<Image>();
        image.SetSprite(ProceduralSprites::MakeSprite(pill, "pill"));
        image.SetType(Image::Type::Sliced);
        image.SetColor(Color::White());
        bar->SetActive(false);
    }
    void TearDown() override {
        engine.DestroyAll();
        ui.reset();
        platform.reset();
        Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution);
    }

    RgbaPixels Frame(std::function<void(SdlRenderer&)> draw) {
        platform->SetDrawer(std::move(draw));
        auto px = platform->RunFrames(engine, 1, 1.0f / 60);
        EXPECT_TRUE(px.ok()) << px.error();
        return px.ok() ? *px : RgbaPixels();
    }
    // Straight through the renderer.
    RgbaPixels DrawnByRenderer(float degrees) {
        return Frame([&](SdlRenderer& r) {
            SDL_Texture* t = r.textures().Get(1, pill.image);
            const Rect box(kCentre - kBarWidth / 2, kCentre - kBarHeight / 2, kBarWidth, kBarHeight);
            r.DrawNineSlice(Quad::FromRect(box, degrees, {kCentre, kCentre}), t, pill.image.width, pill.image.height,
                            pill.border, 1.0f, Color::White());
        });
    }
    // As the play field draws it: an Image turned by its rect transform, through the draw list.
    RgbaPixels DrawnAsImage(float degrees) {
        bar->SetActive(true);
        bar->rect().SetLocalRotation(degrees);
        RgbaPixels img = Frame([&](SdlRenderer&) { ui->DrawAllCanvases(); });
        bar->SetActive(false);
        return img;
    }

    static bool Inside(const RgbaPixels& img, int x, int yUp) {
        if (x < 0 || yUp < 0 || x >= img.width || yUp >= img.height) return false;
        return img.At(x, img.height - 1 - yUp)[0] > 127;
    }
    static int Area(const RgbaPixels& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += Inside(img, x, y);
        return n;
    }
    // Pixels of `drawn` that, turned back from `degrees` onto the reference, disagree with it where
    // the reference is clearly in or out (edges may move by kEdge pixels). The first few are listed.
    static int Mismatches(const RgbaPixels& drawn, float degrees, const RgbaPixels& reference, std::string* where) {
        const float back = -degrees * 3.14159265358979f / 180, to = kReferenceDegrees * 3.14159265358979f / 180;
        int n = 0;
        std::ostringstream out;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) {
                // Into the bar's own frame, then out at the reference angle.
                const float dx = x + 0.5f - kCentre, dy = y + 0.5f - kCentre;
                const float lx = dx * std::cos(back) - dy * std::sin(back), ly = dx * std::sin(back) + dy * std::cos(back);
                const float rx = kCentre + lx * std::cos(to) - ly * std::sin(to);
                const float ry = kCentre + lx * std::sin(to) + ly * std::cos(to);
                const int qx = static_cast<int>(std::floor(rx)), qy = static_cast<int>(std::floor(ry));
                const bool in = Inside(reference, qx, qy);
                bool clear = true;
                for (int j = -kEdge; j <= kEdge && clear; ++j)
                    for (int i = -kEdge; i <= kEdge && clear; ++i) clear = Inside(reference, qx + i, qy + j) == in;
                if (!clear || Inside(drawn, x, y) == in) continue;
                if (n++ < 5) out << " (" << x << ", " << y << ")" << (in ? " missing" : " extra");
            }
        *where = out.str();
        return n;
    }

    void ExpectSameShapeAsReference(const std::function<RgbaPixels(float)>& draw) {
        const float degrees = GetParam();
        const RgbaPixels reference = draw(kReferenceDegrees);
        const RgbaPixels drawn = draw(degrees);
        ASSERT_FALSE(drawn.empty());
        // The pill's area: the box less its four rounded-off corners.
        const float area = kBarWidth * kBarHeight - (4 - 3.14159265f) * (kBarHeight / 2) * (kBarHeight / 2);
        ASSERT_NEAR(Area(reference), area, 0.02f * area) << "the reference bar itself is whole";
        std::string where;
        EXPECT_EQ(Mismatches(drawn, degrees, reference, &where), 0) << "bar at " << degrees << " degrees:" << where;
        EXPECT_NEAR(Area(drawn), Area(reference), 0.01f * area);
    }

    const GeneratedSprite pill = ProceduralSprites::Pill(static_cast<int>(kBarHeight));
    Engine engine;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlDrawListRenderer> ui;
    GameObject* bar = nullptr;
};

TEST_P(SdlRotatedNineSliceTest, RendererDrawsTheSameBarAtEveryAngle) {
    ExpectSameShapeAsReference([this](float degrees) { return DrawnByRenderer(degrees); });
}

TEST_P(SdlRotatedNineSliceTest, TurnedImageDrawsTheSameBarAtEveryAngle) {
    ExpectSameShapeAsReference([this](float degrees) { return DrawnAsImage(degrees); });
}

INSTANTIATE_TEST_SUITE_P(Angles, SdlRotatedNineSliceTest, ::testing::Values(0.0f, 90.0f, -90.0f, 180.0f, 270.0f, 45.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             const int d = static_cast<int>(info.param);
                             return (d < 0 ? "minus" : "") + std::to_string(std::abs(d));
                         });

}  // namespace
}  // namespace lg
