// The game scene drawn by the real renderer, offscreen, at every stop of the screen tour, in each
// theme, at a phone size, a tall phone size and a phone on its side. Each picture is written to
// build/gallery/<size>/<theme>/ for a person to look at; the test itself holds the dark theme to
// being dark everywhere: every stop is darker than in the light theme, and no big white surface
// (an unthemed card or panel) is left in it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/font_table.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "play_scene/play_scene_fixture.h"
#include "play_scene/screen_tour.h"

namespace lg {
namespace {

/// What a picture is made of, in broad strokes.
struct Figures {
    double meanLuminance = 0;  // 0 black .. 255 white, Rec. 709 weights on the stored values
    double whiteShare = 0;     // pixels whose every channel is above 235
};

Figures Measure(const RgbaPixels& image) {
    Figures f;
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    if (n == 0) return f;
    double sum = 0;
    std::size_t white = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.pixels[i * 4];
        sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        white += p[0] > 235 && p[1] > 235 && p[2] > 235;
    }
    f.meanLuminance = sum / static_cast<double>(n);
    f.whiteShare = static_cast<double>(white) / static_cast<double>(n);
    return f;
}

std::string Slug(const std::string& stop) {
    std::string out;
    for (char c : stop) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

class GalleryTest : public test::PlaySceneFixture, public ::testing::WithParamInterface<Vec2> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_gallery_");
        const Vec2 size = GetParam();
        SdlPlatformConfig config;
        config.offscreen = true;
        config.audio = false;
        config.width = static_cast<int>(size.x);
        config.height = static_cast<int>(size.y);
        auto created = SdlPlatform::Create(config);
        ASSERT_TRUE(created.ok()) << created.error();
        platform = std::move(*created);
        if (auto fonts = FontTable::Load(test::kPlayContent + "/game.json", test::kPlayContent); fonts.ok())
            for (const auto& [name, path] : *fonts) platform->renderer().fonts().SetFontPath(name, path);
        FontMetrics::Install(std::make_shared<SdlFontMetrics>(platform->renderer().fonts()));
        Canvas::SetScreenSize(platform->size());
        ui = std::make_unique<SdlDrawListRenderer>(platform->renderer());
        ui->SetContentDir(test::kPlayContent);
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
        folder = std::filesystem::path(LUMIGRID_BINARY_DIR) / "gallery" /
                 (std::to_string(config.width) + "x" + std::to_string(config.height));
    }
    void TearDown() override {
        Quit();
        ui.reset();
        FontMetrics::Install(nullptr);
        platform.reset();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }

    /// Draws the frame as the game does and writes it; returns its figures.
    Figures Shoot(const std::filesystem::path& file) {
        platform->renderer().Clear(Color::Black());
        ui->DrawAllCanvases();
        platform->renderer().Flush();
        auto pixels = platform->renderer().ReadPixels();
        EXPECT_TRUE(pixels.ok()) << pixels.error();
        if (!pixels.ok()) return {};
        const Status written = SdlImageLoader::SavePng(file.string(), *pixels);
        EXPECT_TRUE(written.ok()) << file << ": " << written.error();
        return Measure(*pixels);
    }

    /// The whole tour in one theme; figures by stop.
    std::map<std::string, Figures> Tour(const std::string& theme) {
        std::map<std::string, Figures> figures;
        const std::filesystem::path dir = folder / theme;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        StartScene(false, false);
        test::ScreenTour tour(*engine);
        tour.step = [this](int n) { Step(n); };
        int number = 0;
        tour.visit = [&](const std::string& stop) {
            char prefix[8];
            std::snprintf(prefix, sizeof prefix, "%02d_", number++);
            figures[stop] = Shoot(dir / (prefix + Slug(stop) + ".png"));
        };
        EXPECT_TRUE(test::ScreenTour::UseTheme(theme)) << theme;
        Step(90);
        tour.CloseMessages();
        tour.Run();
        Quit();
        return figures;
    }

    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlDrawListRenderer> ui;
    std::filesystem::path folder;
};

TEST_P(GalleryTest, EveryStopIsDrawnInBothThemesAndTheDarkOneIsDarkThroughout) {
    const std::map<std::string, Figures> light = Tour("light");
    const std::map<std::string, Figures> dark = Tour("dark");
    ASSERT_FALSE(light.empty());
    ASSERT_EQ(light.size(), dark.size());
    for (const auto& [stop, l] : light) {
        ASSERT_TRUE(dark.count(stop)) << stop;
        const Figures& d = dark.at(stop);
        std::printf("%-32s light: mean %5.1f, white %5.1f%%   dark: mean %5.1f, white %5.1f%%\n", stop.c_str(),
                    l.meanLuminance, 100 * l.whiteShare, d.meanLuminance, 100 * d.whiteShare);
        EXPECT_LT(d.meanLuminance, l.meanLuminance * 0.6) << stop << ": the dark theme is not much darker here";
        // White letters and marks are fine; a white card, panel or button face is not.
        EXPECT_LT(d.whiteShare, 0.03) << stop << ": a large white surface is left in the dark theme";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryTest, ::testing::Values(Vec2{540, 960}, Vec2{1080, 2340}, Vec2{844, 390}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace lg
