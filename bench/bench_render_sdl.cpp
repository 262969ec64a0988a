// Time to draw one full frame of a busy game screen with SDL's software renderer on an offscreen
// surface: a 15 x 15 grid of letter cells (nine-sliced rounded tiles with a letter each), a word
// list of 16 words on pills, 20 rotated found-word bars, a top bar and a background.
//
//   build/bench/bench_render_sdl        warm caches (the steady state of a static screen)
//   the "cold" cases clear the text cache every frame (what a screen costs the first time)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/procedural_sprites.h"

// Two benchmarks measure the same kind of picture by two routes. One issues every call to the
// renderer by hand through Screen::Draw; the other builds a tree of objects once and then runs
// whole engine frames over it. Each creates its own offscreen platform, draws before timing starts
// so that the caches are filled, and then times one frame per iteration. The layout is written in
// units of a 1080-wide screen with y growing upwards, so the top bar sits near H and the word list
// below the board has smaller y values.
struct SDL_Texture;

namespace {

using namespace lg;

// The sprites are generated when the object is constructed, which happens before the timed loop,
// so Draw measures drawing and not sprite generation.
struct Screen {
    GeneratedSprite tile = ProceduralSprites::RoundedRect(12);
    GeneratedSprite pill = ProceduralSprites::Pill(48);
    GeneratedSprite shadow = ProceduralSprites::SoftShadow(16, 12);
    std::vector<std::string> words = {"LION",  "TIGER", "ZEBRA", "HIPPO", "CAMEL", "OTTER", "PANDA", "KOALA",
                                      "MOOSE", "LLAMA", "BISON", "HYENA", "GECKO", "SLOTH", "TAPIR", "EAGLE"};

    void Draw(SdlRenderer& r, float W, float H) {
        // Each sprite has its own number, 1 to 3, which must stay distinct per image. The lookups
        // run on every Draw and so count towards the frame time.
        SDL_Texture* tileT = r.textures().Get(1, tile.image);
        SDL_Texture* pillT = r.textures().Get(2, pill.image);
        SDL_Texture* shadowT = r.textures().Get(3, shadow.image);
        // Sizes below are multiplied by s, so the proportions hold at any width: at W = 540, s is
        // 0.5, a cell is 32, a gap 2 and the board 15 * 34 = 510.
        const float s = W / 1080.0f;  // canvas scale
        r.FillQuad(Quad::FromRect(Rect(0, 0, W, H)), Color::FromBytes(250, 244, 232));
        // Top bar.
        r.DrawNineSlice(Quad::FromRect(Rect(0, H - 160 * s, W, 160 * s)), tileT, tile.image.width, tile.image.height,
                        tile.border, s, Color::FromBytes(86, 98, 246));
        TextStyle title{"", static_cast<int>(56 * s), Color::White(), 1, 1, false};
        r.DrawText(Quad::FromRect(Rect(0, H - 160 * s, W, 160 * s)), "Animals - Level 12", title);
        // Board panel with its shadow.
        const float cell = 64 * s, gap = 4 * s, board = 15 * (cell + gap);
        // Bottom-left corner of the board. At 1080 x 1920 the board is 1020 wide, so bx = 30 and
        // by = 1920 - 220 - 1020 = 680.
        const float bx = (W - board) / 2, by = H - 220 * s - board;
        r.DrawNineSlice(Quad::FromRect(Rect(bx - 30 * s, by - 30 * s, board + 60 * s, board + 60 * s)), shadowT,
                        shadow.image.width, shadow.image.height, shadow.border, s, Color::Black());
        TextStyle letter{"", static_cast<int>(40 * s), Color::FromBytes(50, 50, 70), 1, 1, false};
        for (int row = 0; row < 15; ++row) {
            for (int col = 0; col < 15; ++col) {
                const Rect c(bx + col * (cell + gap), by + row * (cell + gap), cell, cell);
                r.DrawNineSlice(Quad::FromRect(c), tileT, tile.image.width, tile.image.height, tile.border, s * 0.5f,
                                Color::White());
                // A fixed pattern gives the same letters on every run and spreads them over the
                // alphabet: row 1, column 2 gives 7 + 6 = 13, an 'N'. The trailing 0 ends the
                // string.
                const char ch[2] = {static_cast<char>('A' + (row * 7 + col * 3) % 26), 0};
                r.DrawText(Quad::FromRect(c), ch, letter);
            }
        }
        // Found-word bars: pills across the grid, some diagonal.
        for (int i = 0; i < 20; ++i) {
            // Spans 3 to 7 cells, gaps included; the angle below steps through 0, 45, 90 and 135
            // degrees.
            const float len = (3 + i % 5) * (cell + gap);
            const Rect bar(bx + (i % 7) * (cell + gap), by + (i % 13) * (cell + gap), len, cell * 0.8f);
            const float angle = (i % 4) * 45.0f;
            // The turning point is the middle of the bar's first cell-width, not the bar's centre,
            // so a turned bar keeps its start in place. Scaling the border by height over image
            // height fits the rounded ends to the bar. Green peaks at 120 + 19 * 6 = 234, within a
            // byte.
            r.DrawNineSlice(Quad::FromRect(bar, angle, {bar.x + cell / 2, bar.y + bar.height / 2}), pillT,
                            pill.image.width, pill.image.height, pill.border, bar.height / pill.image.height,
                            Color::FromBytes(255, 120 + i * 6, 90, 150));
        }
        // Word list under the board: four columns of pills with the words.
        TextStyle word{"", static_cast<int>(34 * s), Color::FromBytes(40, 40, 60), 1, 1, false};
        for (std::size_t i = 0; i < words.size(); ++i) {
            // i / 4 is an integer row and i % 4 a column. At 1080 x 1920, word 5 lands in column
            // 1, row 1: x = 40 + 255 = 295, y = 680 - 120 - 80 = 480.
            const Rect w(40 * s + (i % 4) * 255 * s, by - 120 * s - (i / 4) * 80 * s, 235 * s, 64 * s);
            r.DrawNineSlice(Quad::FromRect(w), pillT, pill.image.width, pill.image.height, pill.border,
                            w.height / pill.image.height, Color::FromBytes(230, 232, 250));
            r.DrawText(Quad::FromRect(w), words[i], word);
        }
    }
};

// The first argument is the width in pixels; a nonzero second argument selects the cold case.
void BM_BusyFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    SdlPlatformConfig c;
    c.offscreen = true;
    c.audio = false;
    c.width = width;
    // Multiplying before dividing keeps the integer result exact: 540 gives 960 and 1080 gives
    // 1920.
    c.height = width * 16 / 9;
    auto platform = SdlPlatform::Create(c);
    if (!platform.ok()) {
        state.SkipWithError(platform.error().c_str());
        return;
    }
    SdlRenderer& r = (*platform)->renderer();
    Screen screen;
    const Vec2 size = r.outputSize();
    r.Clear(Color::Black());
    screen.Draw(r, size.x, size.y);  // warm the caches
    // LUMIGRID_BENCH_PNG=file.png keeps a picture of the screen being measured.
    if (const char* png = std::getenv("LUMIGRID_BENCH_PNG"); png && *png && !cold) {
        if (auto px = r.ReadPixels(); px.ok()) SdlImageLoader::SavePng(png, *px);
    }
    r.EndFrame();
    for (auto _ : state) {
        // Only the text cache is emptied; the sprite textures stay warm. The clearing itself is
        // inside the timed loop.
        if (cold) r.texts().Clear();
        r.Clear(Color::Black());
        screen.Draw(r, size.x, size.y);
        r.Flush();
        r.EndFrame();
    }
    state.counters["batches"] = r.batches();
    state.SetLabel(std::to_string(c.width) + "x" + std::to_string(c.height) + (cold ? " cold text" : " warm"));
}
BENCHMARK(BM_BusyFrame)->Args({540, 0})->Args({1080, 0})->Args({540, 1})->Unit(benchmark::kMillisecond);

// The same kind of screen built from toolkit objects (Canvas, sliced Images, Texts, a turned bar
// each), timed as a whole frame: Engine::Step with its layout pass, the draw list, the drawing.
GameObject& Box(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, float angle = 0) {
    // Both anchors sit on the parent's lower-left corner, so pos is measured from there and size
    // is the box's full size. Callers pass the centre as pos: the background uses {540, 960} for a
    // 1080 x 1920 box.
    GameObject& g = parent.CreateChild(name);
    g.rect().SetAnchors({0, 0}, {0, 0});
    g.rect().SetAnchoredPosition(pos);
    g.rect().SetSizeDelta(size);
    g.rect().SetLocalRotation(angle);
    return g;
}

void BuildToolkitScreen(GameObject& root) {
    const SpriteRef tile = ProceduralSprites::MakeSprite(ProceduralSprites::RoundedRect(12), "tile");
    const SpriteRef pill = ProceduralSprites::MakeSprite(ProceduralSprites::Pill(48), "pill");
    GameObject& bg = Box(root, "Background", {540, 960}, {1080, 1920});
    bg.AddComponent<Image>().SetColor(Color::FromBytes(250, 244, 232));
    // bx and by are the centre of the bottom-left cell, unlike the corner in Screen::Draw: bx =
    // (1080 - 1020) / 2 + 32 = 62.
    const float cell = 64, gap = 4, board = 15 * (cell + gap), bx = (1080 - board) / 2 + cell / 2, by = 700;
    for (int row = 0; row < 15; ++row) {
        for (int col = 0; col < 15; ++col) {
            GameObject& c = Box(root, "Cell", {bx + col * (cell + gap), by + row * (cell + gap)}, {cell, cell});
            Image& img = c.AddComponent<Image>();
            img.SetSprite(tile);
            img.SetType(Image::Type::Sliced);
            GameObject& l = c.CreateChild("Letter");
            // Anchors on opposite corners with a zero size delta stretch the letter's box over the
            // whole cell, so centred text lands in its middle.
            l.rect().SetAnchors({0, 0}, {1, 1});
            l.rect().SetSizeDelta({0, 0});
            Text& t = l.AddComponent<Text>();
            t.SetText(std::string(1, static_cast<char>('A' + (row * 7 + col * 3) % 26)));
            t.SetFontSize(40);
            t.SetColor(Color::FromBytes(50, 50, 70));
            t.SetAlignment(TextAnchor::MiddleCenter);
        }
    }
    for (int i = 0; i < 20; ++i) {
        const float len = (3 + i % 5) * (cell + gap);
        // Half the length is added because the position is a centre. Bar 0 is 3 * 68 = 204 long,
        // centred at 62 + 102 = 164, and so starts at x = 62.
        GameObject& b = Box(root, "Bar", {bx + (i % 7) * (cell + gap) + len / 2, by + (i % 13) * (cell + gap)},
                            {len, cell * 0.8f}, (i % 4) * 45.0f);
        Image& img = b.AddComponent<Image>();
        img.SetSprite(pill);
        img.SetType(Image::Type::Sliced);
        img.SetColor(Color::FromBytes(255, 120 + i * 6, 90, 150));
    }
    const char* words[] = {"LION", "TIGER", "ZEBRA", "HIPPO", "CAMEL", "OTTER", "PANDA", "KOALA",
                           "MOOSE", "LLAMA", "BISON", "HYENA", "GECKO", "SLOTH", "TAPIR", "EAGLE"};
    for (int i = 0; i < 16; ++i) {
        GameObject& w = Box(root, "Word", {160.0f + (i % 4) * 255, 560.0f - (i / 4) * 80}, {235, 64});
        Image& img = w.AddComponent<Image>();
        img.SetSprite(pill);
        img.SetType(Image::Type::Sliced);
        img.SetColor(Color::FromBytes(230, 232, 250));
        GameObject& l = w.CreateChild("Label");
        l.rect().SetAnchors({0, 0}, {1, 1});
        l.rect().SetSizeDelta({0, 0});
        Text& t = l.AddComponent<Text>();
        t.SetText(words[i]);
        t.SetFontSize(34);
        t.SetColor(Color::FromBytes(40, 40, 60));
        t.SetAlignment(TextAnchor::MiddleCenter);
    }
}

void BM_BusyToolkitFrame(benchmark::State& state) {
    SdlPlatformConfig c;
    c.offscreen = true;
    c.audio = false;
    c.width = static_cast<int>(state.range(0));
    c.height = c.width * 16 / 9;
    auto platform = SdlPlatform::Create(c);
    if (!platform.ok()) {
        state.SkipWithError(platform.error().c_str());
        return;
    }
    SdlPlatform& p = **platform;
    // The metrics use the renderer's fonts, so they are uninstalled at the end of this function,
    // before the platform goes away.
    FontMetrics::Install(std::make_shared<SdlFontMetrics>(p.renderer().fonts()));
    Canvas::SetScreenSize(p.size());
    int commands = 0;
    {
        // This block bounds the lifetime of the engine and the list renderer. The drawer keeps a
        // reference to ui, so frames may be run only inside it.
        Engine engine;
        SdlDrawListRenderer ui(p.renderer());
        p.SetDrawer([&](SdlRenderer&) { ui.DrawAllCanvases(); });
        GameObject& root = engine.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        BuildToolkitScreen(root);
        p.RunFrames(engine, 2, 1.0f / 60);  // lay out and warm the caches
        for (auto _ : state) p.RunFrames(engine, 1, 1.0f / 60);
        // Copied out because ui ends with the block, while the counter is set after it.
        commands = ui.drawn();
        engine.DestroyAll();
    }
    FontMetrics::Install(nullptr);
    state.counters["draw_commands"] = commands;
    state.SetLabel(std::to_string(c.width) + "x" + std::to_string(c.height) + " toolkit frame (incl. read-back)");
}
BENCHMARK(BM_BusyToolkitFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

// Stays outside the unnamed namespace because the macro defines main, which must be a global
// function.
BENCHMARK_MAIN();
