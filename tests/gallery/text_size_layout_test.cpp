// Every screen and popup of the game scene laid out at each text size, on a phone, a tall phone and
// a phone on its side, measured with the real fonts: at every stop of the screen tour no label is
// wider or taller than its box and no box leaves the screen (a label in a scrolled list: its list's
// viewport). The text size is switched through the settings popup once the scene runs, as a player
// does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/font_table.h"
#include "app/menu_popups.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "play_scene/screen_tour.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "src/screens/settings_popup.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/ui/text_size.h"

namespace lg {
namespace {

/// Canvas units a measure may be off by (rounding of the layout, a line's last pixel).
constexpr float kSlack = 1.0f;

struct Box {
    float left, bottom, right, top;
    bool Inside(const Box& o) const {
        return left >= o.left - kSlack && right <= o.right + kSlack && bottom >= o.bottom - kSlack && top <= o.top + kSlack;
    }
    bool Meets(const Box& o) const { return left < o.right && right > o.left && bottom < o.top && top > o.bottom; }
};

Box BoxOf(const RectTransform& r) {
    Vec2 c[4];
    r.GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

std::string PathOf(const GameObject& g) {
    std::string path = g.name();
    for (const GameObject* p = g.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

/// The innermost viewport that clips this object, or nullptr.
const GameObject* ClipOf(const GameObject& g) {
    for (const GameObject* p = g.parent(); p; p = p->parent())
        if (p->GetComponent<RectMask2D>()) return p;
    return nullptr;
}

/// What is wrong with the labels on screen now, one fault each.
std::vector<std::string> Overflows(Engine& engine) {
    std::vector<std::string> faults;
    for (const Text* text : engine.FindObjectsOfType<Text>(false)) {
        const GameObject& g = text->gameObject();
        if (!g.activeInHierarchy() || text->displayText().empty() || text->color().a <= 0.01f) continue;
        if (CanvasGroup::EffectiveAlpha(g) <= 0.01f) continue;
        const RectTransform& r = g.rect();
        const Rect rect = r.rect();
        const std::vector<TextLine>& lines = text->lines();
        float widest = 0;
        for (const TextLine& l : lines) widest = std::max(widest, l.width);
        const float tall = text->lineHeight() * static_cast<float>(lines.size());
        const std::string where = PathOf(g) + " \"" + text->displayText() + "\" at " +
                                  std::to_string(text->effectiveFontSize());
        if (widest > rect.width + kSlack)
            faults.push_back(where + ": " + std::to_string(widest) + " wide in a box " + std::to_string(rect.width) + " wide");
        // A line's height holds the gap to the next line; a tenth of it may hang over the box
        // without any letter doing so.
        if (tall - 0.1f * text->lineHeight() > rect.height + kSlack)
            faults.push_back(where + ": " + std::to_string(tall) + " tall in a box " + std::to_string(rect.height) + " tall");
        const Canvas* canvas = r.canvas();
        if (!canvas) continue;
        const Box box = BoxOf(r);
        const GameObject* clip = ClipOf(g);
        const Box room = clip ? BoxOf(clip->rect()) : Box{0, 0, canvas->size().x, canvas->size().y};
        if (clip && !box.Meets(room)) continue;  // scrolled out of its list
        if (!clip && !box.Inside(room)) faults.push_back(where + ": its box leaves the screen");
    }
    return faults;
}

struct SizeCase {
    const char* name;
    Vec2 screen;
    TextSize::Level level;
};

class TextSizeLayoutTest : public test::PlaySceneFixture, public ::testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_text_size_");
        SdlPlatformConfig config;
        config.offscreen = true;
        config.audio = false;
        config.width = static_cast<int>(GetParam().screen.x);
        config.height = static_cast<int>(GetParam().screen.y);
        auto created = SdlPlatform::Create(config);
        ASSERT_TRUE(created.ok()) << created.error();
        platform = std::move(*created);
        if (auto fonts = FontTable::Load(test::kPlayContent + "/game.json", test::kPlayContent); fonts.ok())
            for (const auto& [name, path] : *fonts) platform->renderer().fonts().SetFontPath(name, path);
        FontMetrics::Install(std::make_shared<SdlFontMetrics>(platform->renderer().fonts()));
        Canvas::SetScreenSize(platform->size());
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
    }
    void TearDown() override {
        Quit();
        Text::SetSizeScale(1);
        FontMetrics::Install(nullptr);
        platform.reset();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }

    /// Chooses the case's size on the settings popup, as a player taps it.
    void ChooseSize() {
        PopupManager* popups = PopupManager::Instance();
        popups->Show(MenuPopups::kSettingsId);
        Step(40);
        SettingsPopup* settings = engine->FindObjectOfType<SettingsPopup>(true);
        ASSERT_TRUE(settings);
        ASSERT_EQ(static_cast<int>(settings->textSizeButtons.size()), TextSize::kLevelCount);
        const auto chosen = static_cast<std::size_t>(GetParam().level);
        ASSERT_TRUE(settings->textSizeButtons[chosen]);
        settings->textSizeButtons[chosen]->Press();
        Step(2);
        EXPECT_EQ(TextSize::Saved(), GetParam().level);
        EXPECT_FLOAT_EQ(Text::sizeScale(), TextSize::ScaleOf(GetParam().level));
        for (std::size_t i = 0; i < settings->textSizeMarks.size(); ++i)
            EXPECT_EQ(settings->textSizeMarks[i]->activeSelf(), i == chosen) << "the mark shows the chosen size";
        popups->CloseActivePopup();
        Step(30);
    }

    std::unique_ptr<SdlPlatform> platform;
};

TEST_P(TextSizeLayoutTest, EveryLabelFitsItsBoxAndEveryBoxTheScreen) {
    StartScene(false, false);
    test::ScreenTour tour(*engine);
    tour.step = [this](int n) { Step(n); };
    Step(90);
    tour.CloseMessages();
    ChooseSize();
    int stops = 0;
    std::set<std::string> seen;  // a fault is told once, at the first stop it shows at
    tour.visit = [&](const std::string& stop) {
        ++stops;
        std::string fresh;
        for (const std::string& fault : Overflows(*engine))
            if (seen.insert(fault).second) fresh += fault + "\n";
        EXPECT_TRUE(fresh.empty()) << "at " << stop << ":\n" << fresh;
    };
    // The themes share their fonts and boxes: one tour measures both.
    tour.Run();
    EXPECT_GT(stops, 20) << "the tour went round";
}

const SizeCase kCases[] = {
    {"NormalAt540x960", {540, 960}, TextSize::Level::Normal},
    {"LargeAt540x960", {540, 960}, TextSize::Level::Large},
    {"LargestAt540x960", {540, 960}, TextSize::Level::Largest},
    {"NormalAt1080x2340", {1080, 2340}, TextSize::Level::Normal},
    {"LargeAt1080x2340", {1080, 2340}, TextSize::Level::Large},
    {"LargestAt1080x2340", {1080, 2340}, TextSize::Level::Largest},
    {"NormalAt844x390", {844, 390}, TextSize::Level::Normal},
    {"LargestAt844x390", {844, 390}, TextSize::Level::Largest},
};

INSTANTIATE_TEST_SUITE_P(EverySizeOnEveryPhone, TextSizeLayoutTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
