// Play field benchmark: the engine's cost of one frame (update, routines, delayed calls, layout; no
// drawing) while a 20 x 20 board is played: 30 found-word bars on the grid, a finger dragging a
// selection across it every frame and the word list's cover fading in again and again. A second
// case measures the frames of the letters' wave right after a board is shown, and a third the
// Setup of a board itself. Goal: under 0.5 ms a frame on one core.
//
//   build/bench/bench_playfield [--benchmark_min_time=2]
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/selected_word.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "src/playfield/word_list_layout_group.h"

namespace {

using namespace lg;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSide = 20;
constexpr int kFoundBars = 30;

/// A 20 x 20 board of random letters with 40 five-letter words in rows: two per row, with the
/// first 30 already found.
std::shared_ptr<Board> MakeBoard() {
    Rng rng(42);
    auto b = std::make_shared<Board>();
    b->rows = kSide;
    b->cols = kSide;
    b->boardCharacters.assign(kSide, std::vector<Board::Letter>(kSide));
    for (auto& row : b->boardCharacters)
        for (Board::Letter& c : row) c = static_cast<Board::Letter>(U'A' + rng.Next(26));
    for (int r = 0; r < kSide; ++r)
        for (int c0 : {0, 10}) {
            Board::WordPlacement p;
            p.word = utf8::Encode(std::u32string_view(b->boardCharacters[r].data() + c0, 5)) +
                     std::to_string(r) + "_" + std::to_string(c0);  // unique names; the bars come from placements
            p.startingPosition = Position(r, c0);
            p.horizontalDirection = 1;
            b->words.push_back(p.word);
            b->wordPlacements.push_back(p);
        }
    for (int i = 0; i < kFoundBars; ++i) b->foundWords.insert(b->words[i]);
    return b;
}

/// The game screen's play field on a canvas, with a game manager and a sound manager.
struct World {
    Engine engine;
    CharacterGrid* grid = nullptr;
    GameManager* game = nullptr;
    std::shared_ptr<Board> board = MakeBoard();

    World() {
        Log::SetStderrEnabled(false);
        GameObject& canvas = engine.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& g = canvas.CreateChild("character_grid");
        g.rect().SetSizeDelta({1000, 1000});
        grid = &g.AddComponent<CharacterGrid>();
        grid->maxCellSize = 150;
        grid->letterFontSize = 84;
        grid->highlightPosition = CharacterGrid::HighlighPosition::BelowLetters;
        grid->highlightImage = Sprite::FromPixels("pill", 66, 64, std::vector<std::uint8_t>(66 * 64 * 4, 255),
                                                  SpriteBorder{32, 0, 32, 0});
        grid->highlightExtraSize = -30;
        grid->highlightColors = {Color::FromBytes(255, 138, 101), Color::FromBytes(77, 182, 172)};
        grid->highlightLetterSize = 130;

        GameObject& label = canvas.CreateChild("selected_word");
        label.rect().SetAnchoredPosition({0, 800});
        SelectedWord& selected = label.AddComponent<SelectedWord>();
        GameObject& pill = label.CreateChild("container");
        selected.selectedWordContainer = &pill;
        selected.selectedWordBkgImage = &pill.AddComponent<Image>();
        selected.selectedWordBkgImage->SetRaycastTarget(false);
        selected.selectedWordText = &pill.CreateChild("text").AddComponent<Text>();
        grid->selectedWord = &selected;

        GameObject& panel = canvas.CreateChild("word_list_panel");
        panel.rect().SetAnchoredPosition({0, -750});
        panel.rect().SetSizeDelta({1000, 400});
        Image& cover = panel.AddComponent<Image>();
        cover.SetRaycastTarget(false);
        WordList& list = panel.CreateChild("word_list").AddComponent<WordList>();
        list.wordListOpacityGroup = &list.gameObject().AddComponent<CanvasGroup>();
        GameObject& container = list.gameObject().CreateChild("container");
        WordListLayoutGroup& flow = container.AddComponent<WordListLayoutGroup>();
        flow.rows = 6;
        flow.spacing = 18;
        list.wordListContainer = &container;
        list.wordListItemTemplate = [](GameObject& parent) -> GameObject& {
            GameObject& item = parent.CreateChild("word_list_item");
            WordListItem& w = item.AddComponent<WordListItem>();
            Text& t = item.AddComponent<Text>();
            t.SetFontSize(40);
            t.SetRaycastTarget(false);
            t.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
            w.wordText = &t;
            GameObject& mark = item.CreateChild("found");
            mark.AddComponent<Image>().SetRaycastTarget(false);
            w.foundIndicator = &mark;
            return item;
        };

        engine.CreateObject("sound_manager").AddComponent<SoundManager>();
        game = &engine.CreateObject("game_manager").AddComponent<GameManager>();
        game->characterGrid = grid;
        game->wordList = &list;
        game->m_ImageWordBottomCover = &cover;
        grid->Initialize();
        list.Initialize();
        EventSystem::Get();
    }
    ~World() { Log::SetStderrEnabled(true); }

    Vec2 WindowAt(Position cell) const {
        const RectTransform& r = grid->gridContainer()->rect();
        const Rect rect = r.rect();
        const Vec2 local = Vec2{rect.xMin(), rect.yMax()} + grid->CellCenter(cell);
        return EventSystem::ScreenToWindow(RectTransformUtility::LocalPointToScreenPoint(r, local));
    }
};

void BM_PlayingFrame(benchmark::State& state) {
    World w;
    w.game->SetupGame(w.board);
    for (int i = 0; i < 180; ++i) w.engine.Step(kDt);  // the letters' wave is over
    if (w.grid->highlights().size() != static_cast<std::size_t>(kFoundBars)) {
        state.SkipWithError("the found words' bars are missing");
        return;
    }
    EventSystem& events = EventSystem::Get();
    events.PointerDown(1, w.WindowAt(Position(3, 3)));
    w.game->ShowWordBottomCover();
    int frame = 0;
    for (auto _ : state) {
        // The finger sweeps round the pressed cell, so the selection, its bar, the letters' colours
        // and the label change on every frame.
        const int k = frame % 16;
        const Position end = k < 8 ? Position(3 + k, 3 + k) : Position(3, 3 + (k - 8) * 2);
        events.PointerMove(1, w.WindowAt(end));
        if (w.game->m_nWordBottomCoverAlpha >= 169) w.game->ShowWordBottomCover();
        w.engine.Step(kDt);
        ++frame;
    }
    events.PointerUp(1, w.WindowAt(Position(3, 3)));
    state.counters["bars"] = static_cast<double>(w.grid->highlights().size());
}
BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond);

void BM_WaveFrame(benchmark::State& state) {
    World w;
    int frame = 0;
    for (auto _ : state) {
        // A fresh board every 2.5 s of frames: the wave of 400 letters runs all the time.
        if (frame % 150 == 0) {
            state.PauseTiming();
            w.game->SetupGame(w.board);
            state.ResumeTiming();
        }
        w.engine.Step(kDt);
        ++frame;
    }
}
BENCHMARK(BM_WaveFrame)->Unit(benchmark::kMicrosecond);

void BM_SetupBoard(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        w.game->SetupGame(w.board);
        w.engine.Step(kDt);  // its first frame, with the layout of 400 cells
    }
}
BENCHMARK(BM_SetupBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
