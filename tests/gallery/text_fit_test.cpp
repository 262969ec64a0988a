// Every text of every screen and popup fits its box in every language, measured with the game's
// real fonts as the screens lay them out: the screen tour is walked in each language at a phone
// size and the tall phone size, and at each stop every text on screen is measured. A line wider
// than its box, wrapped lines taller than it, or two texts drawn over each other fail, naming the
// stop, the object and the words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/font_table.h"
#include "app/language_setup.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "play_scene/screen_tour.h"
#include "src/support/text_table.h"

namespace lg {
namespace {

struct FitCase {
    std::string language;
    Vec2 size;
};

/// Where a text's letters land, in canvas units, and the layer they are drawn on: the screen or
/// popup (a child of the canvas) that holds them.
struct Ink {
    const Text* text = nullptr;
    float left = 0, right = 0, top = 0, bottom = 0;
    const GameObject* layer = nullptr;
};

const GameObject* LayerOf(const GameObject& g) {
    const GameObject* at = &g;
    while (at->parent() && at->parent()->parent()) at = at->parent();
    return at;
}

/// Clips ink to the masks above it (a scroll view's viewport); false when nothing is left.
bool Clip(const GameObject& g, Ink& ink) {
    for (const GameObject* p = g.parent(); p; p = p->parent()) {
        if (!p->GetComponent<RectMask2D>()) continue;
        Vec2 c[4];
        p->rect().GetWorldCorners(c);
        ink.left = std::max(ink.left, c[0].x);
        ink.right = std::min(ink.right, c[2].x);
        ink.top = std::min(ink.top, c[1].y);
        ink.bottom = std::max(ink.bottom, c[0].y);
    }
    return ink.left < ink.right && ink.bottom < ink.top;
}

std::string Path(const GameObject& g) {
    std::string path = g.name();
    for (const GameObject* p = g.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::string Quote(const Text& t) {
    std::string s = t.displayText();
    for (char& c : s)
        if (c == '\n') c = ' ';
    return "\"" + (s.size() > 60 ? s.substr(0, 57) + "..." : s) + "\"";
}

class TextFitTest : public test::PlaySceneFixture, public ::testing::WithParamInterface<FitCase> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_text_fit_");
        const FitCase& c = GetParam();
        SdlPlatformConfig config;
        config.offscreen = true;
        config.audio = false;
        config.width = static_cast<int>(c.size.x);
        config.height = static_cast<int>(c.size.y);
        auto created = SdlPlatform::Create(config);
        ASSERT_TRUE(created.ok()) << created.error();
        platform = std::move(*created);
        if (auto fonts = FontTable::Load(test::kPlayContent + "/game.json", test::kPlayContent); fonts.ok())
            for (const auto& [name, path] : *fonts) platform->renderer().fonts().SetFontPath(name, path);
        FontMetrics::Install(std::make_shared<SdlFontMetrics>(platform->renderer().fonts()));
        Canvas::SetScreenSize(platform->size());
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
        Preferences::SetString(LanguageSwitcher::kLanguageKey, c.language);
        // A person looks at the pictures: LUMIGRID_TEXT_FIT_PICTURES=1 writes them to build/text_fit/.
        if (const char* p = std::getenv("LUMIGRID_TEXT_FIT_PICTURES"); p && *p == '1') {
            ui = std::make_unique<SdlDrawListRenderer>(platform->renderer());
            ui->SetContentDir(test::kPlayContent);
            folder = std::filesystem::path(LUMIGRID_BINARY_DIR) / "text_fit" / c.language /
                     (std::to_string(config.width) + "x" + std::to_string(config.height));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
    }
    void TearDown() override {
        Quit();
        ui.reset();
        FontMetrics::Install(nullptr);
        platform.reset();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        TextTable::SetLanguage("en", {});
        RemoveDataFolder();
    }

    /// The letters of every text in sight.
    std::vector<Ink> InkOnScreen() const {
        std::vector<Ink> out;
        for (const Text* t : engine->FindObjectsOfType<Text>()) {
            const GameObject& g = t->gameObject();
            if (!g.activeInHierarchy() || !t->enabled() || t->displayText().empty()) continue;
            if (CanvasGroup::EffectiveAlpha(g) < 0.05f || t->color().a < 0.05f) continue;
            const Rect r = t->rectTransform().rect();
            if (r.width <= 0 || r.height <= 0) continue;
            Vec2 corners[4];
            t->rectTransform().GetWorldCorners(corners);
            const float sx = (corners[2].x - corners[1].x) / r.width;
            const float sy = (corners[1].y - corners[0].y) / r.height;
            const float lh = t->lineHeight();
            for (const TextLine& l : t->lines()) {
                if (l.width <= 0) continue;
                Ink ink{t, corners[1].x + l.x * sx, corners[1].x + (l.x + l.width) * sx, corners[1].y - l.y * sy,
                        corners[1].y - (l.y + lh) * sy, LayerOf(g)};
                if (Clip(g, ink)) out.push_back(ink);
            }
        }
        return out;
    }

    void Check(const std::string& stop) {
        ++stops;
        if (ui) {
            platform->renderer().Clear(Color::Black());
            ui->DrawAllCanvases();
            platform->renderer().Flush();
            if (auto pixels = platform->renderer().ReadPixels(); pixels.ok()) {
                char name[16];
                std::snprintf(name, sizeof name, "%02d.png", shots++);
                (void)SdlImageLoader::SavePng((folder / name).string(), *pixels);
            }
        }
        std::set<const Text*> told;
        for (const Text* t : engine->FindObjectsOfType<Text>()) {
            const GameObject& g = t->gameObject();
            if (!g.activeInHierarchy() || !t->enabled() || t->displayText().empty()) continue;
            if (CanvasGroup::EffectiveAlpha(g) < 0.05f) continue;
            const Rect r = t->rectTransform().rect();
            // Half a line of slack below: the font's line gap is air, not letters.
            const float slack = t->lineHeight() * 0.5f;
            for (const TextLine& l : t->lines()) {
                const bool wide = l.x < -1 || l.x + l.width > r.width + 1;
                const bool tall = l.y + t->lineHeight() > r.height + slack;
                if ((wide || tall) && told.insert(t).second)
                    ADD_FAILURE() << stop << ": " << Path(g) << " " << Quote(*t) << (wide ? " is wider" : " is taller")
                                  << " than its box (" << r.width << " x " << r.height << ", line "
                                  << l.width << " wide, " << t->lines().size() << " lines)";
            }
        }
        const std::vector<Ink> ink = InkOnScreen();
        constexpr float kTouch = 2;  // letters may touch, not overlap
        for (std::size_t i = 0; i < ink.size(); ++i)
            for (std::size_t j = i + 1; j < ink.size(); ++j) {
                const Ink& a = ink[i];
                const Ink& b = ink[j];
                if (a.text == b.text || a.layer != b.layer) continue;
                // The same words over the same words are one label drawn twice (a chosen state over
                // the plain one), not two texts in each other's way.
                if (a.text->displayText() == b.text->displayText()) continue;
                const bool apart = a.right <= b.left + kTouch || b.right <= a.left + kTouch ||
                                   a.bottom >= b.top - kTouch || b.bottom >= a.top - kTouch;
                // Overlap at most the height of a line's descent and leading.
                const float dy = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
                const float lh = std::min(a.top - a.bottom, b.top - b.bottom);
                if (apart || dy < lh * 0.3f) continue;
                if (told.insert(a.text).second || told.insert(b.text).second)
                    ADD_FAILURE() << stop << ": " << Path(a.text->gameObject()) << " " << Quote(*a.text) << " overlaps "
                                  << Path(b.text->gameObject()) << " " << Quote(*b.text);
            }
    }

    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlDrawListRenderer> ui;
    std::filesystem::path folder;
    int shots = 0;
    int stops = 0;
};

TEST_P(TextFitTest, EveryTextOfEveryStopFitsItsBox) {
    StartScene(false, false);
    ASSERT_EQ(TextTable::Language(), GetParam().language);
    test::ScreenTour tour(*engine);
    tour.step = [this](int n) { Step(n); };
    tour.visit = [this](const std::string& stop) { Check(stop); };
    // The pictures in the dark theme too: LUMIGRID_TEXT_FIT_THEME=dark.
    if (const char* theme = std::getenv("LUMIGRID_TEXT_FIT_THEME"); theme && *theme) {
        EXPECT_TRUE(test::ScreenTour::UseTheme(theme)) << theme;
    }
    Step(90);
    tour.CloseMessages();
    tour.Run();
    EXPECT_GT(stops, 20) << "the tour ended early";
}

std::vector<FitCase> Cases() {
    std::vector<FitCase> out;
    for (const LanguageInfo& l : TextTable::Languages())
        for (Vec2 size : {Vec2{540, 960}, Vec2{1080, 2340}}) out.push_back({l.code, size});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return info.param.language + "_" + std::to_string(static_cast<int>(info.param.size.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.size.y));
                         });

}  // namespace
}  // namespace lg
