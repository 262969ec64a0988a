/*
 * Builds a complete scene in the constructor: grid, word label, word list, sounds and game manager
 * are created and wired through their public fields, and the Initialize calls come last because
 * they need that wiring. A test then hands a board to the manager with Show, advances time in
 * fixed frames with Steps or Run, and presses cells with Down, Move, Up or Drag. The pointer
 * helpers work out their coordinates from the grid's current layout, so a board has to be set up
 * before they are used. The raw pointers are borrowed from objects that live in the engine member.
 */
#pragma once
// A game screen in miniature for play field tests: a canvas, a grid of 900 x 700 units with a
// word list and a selected-word label, a game manager wired to them and a sound manager that
// records what it is asked to play. Pointer events go through the real EventSystem.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
#include "engine/ui/text.h"
#include "audio/sound_recorder.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/character_grid_item.h"
#include "src/playfield/selected_word.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "src/playfield/word_list_layout_group.h"

namespace lg::testing_playfield {

// h is the step in columns and v the step in rows, with rows counted downwards: {"BE", 9, 0, 1,
// -1} starts in the bottom-left cell of a ten-row board and goes one right and one up per letter.
struct PlacedWord {
    std::string word;
    int row, col, h, v;
};

/// A board from its rows of letters and its placements.
inline std::shared_ptr<Board> MakeBoard(const std::vector<std::string>& rows, const std::vector<PlacedWord>& words) {
    // The placements are copied as given and not compared with the letters, so a test must make
    // sure that the word can really be read at its position.
    auto b = std::make_shared<Board>();
    b->rows = static_cast<int>(rows.size());
    for (const std::string& r : rows) {
        std::u32string letters;  // rows are UTF-8, one cell per code point
        utf8::Decode(r, &letters);
        b->boardCharacters.emplace_back(letters.begin(), letters.end());
    }
    // The width comes from the first row alone, so the rows have to be equally long; without rows
    // it is 0 and front() is not reached.
    b->cols = rows.empty() ? 0 : static_cast<int>(b->boardCharacters.front().size());
    for (const PlacedWord& w : words) {
        // words and wordPlacements grow together and keep the caller's order, duplicates included,
        // so the same index means the same word in both.
        b->words.push_back(w.word);
        Board::WordPlacement p;
        p.word = w.word;
        p.startingPosition = Position(w.row, w.col);
        p.horizontalDirection = w.h;
        p.verticalDirection = w.v;
        b->wordPlacements.push_back(p);
    }
    return b;
}

/// Ten by ten: CAT along row 0 from (0, 0), DOG down column 9 from (1, 9), BEE up-right from
/// (9, 0); "E" occurs exactly four times.
inline std::shared_ptr<Board> TenByTen() {
    return MakeBoard(
        {
            "CATXQZKWJV",  //
            "MNPQRSTUVD",  //
            "KLMNOPQRSO",  //
            "JIHGFRSTUG",  //
            "ABCDEGHIJK",  //
            "LMNOPQRSTU",  //
            "EWXYZABCDF",  //
            "GHIJKLMNOP",  //
            "QERSTUVWXY",  //
            "BZAXYWVUTE",  //
        },
        {{"CAT", 0, 0, 1, 0}, {"DOG", 1, 9, 0, 1}, {"BE", 9, 0, 1, -1}});
}

class PlayfieldFixture : public ::testing::Test {
protected:
    // Run divides by this and adds a half before truncating, so 0.25 s gives 25 frames even if the
    // float division lands just below 25.
    static constexpr float kDt = 0.01f;

    // The bar position is a constructor argument because it has to be stored before
    // grid->Initialize() runs; a derived fixture passes another value here.
    explicit PlayfieldFixture(
        CharacterGrid::HighlighPosition barsAt = CharacterGrid::HighlighPosition::AboveLetters) {
        // This switch is static and outlives the test, so the destructor turns it back on.
        Log::SetStderrEnabled(false);
        // A fixed seed, set before the scene is built, makes each test start from the same random
        // sequence whatever ran before it.
        Random::InitState(7);
        canvasObject = &engine.CreateObject("canvas");
        canvasObject->AddComponent<Canvas>();

        GameObject& gridObject = canvasObject->CreateChild("character_grid");
        gridObject.rect().SetSizeDelta({900, 700});
        grid = &gridObject.AddComponent<CharacterGrid>();
        // With 900 x 700 units, a ten by ten board is limited by the height to cells of 70, under
        // this cap; a 4 x 5 board would have room for 175 and is held at 120.
        grid->maxCellSize = 120;
        grid->highlightPosition = barsAt;
        grid->letterFont = "default";
        grid->letterFontSize = 60;
        grid->letterColor = Color::FromBytes(40, 40, 60);
        grid->letterHighlightedColor = Color::FromBytes(255, 255, 255);
        // Eight by forty pixels with four bytes each make 1280 bytes, all 255.
        grid->highlightImage = Sprite::FromPixels("pill", 8, 40, std::vector<std::uint8_t>(8 * 40 * 4, 255),
                                                  SpriteBorder{4, 0, 4, 0});
        grid->highlightExtraSize = 0;
        // The four colours differ from each other, so a test can tell from a colour which entry
        // was used.
        grid->highlightColors = {Color::FromBytes(250, 0, 0), Color::FromBytes(0, 250, 0),
                                 Color::FromBytes(0, 0, 250), Color::FromBytes(250, 250, 0)};
        grid->highlightLetterSize = 100;

        GameObject& label = canvasObject->CreateChild("selected_word");
        selected = &label.AddComponent<SelectedWord>();
        selected->selectedWordContainer = &label;
        label.rect().SetAnchoredPosition({0, 800});  // above the grid, as on the game screen
        selected->selectedWordBkgImage = &label.AddComponent<Image>();
        // Not a raycast target, so the label's background takes no pointer events.
        selected->selectedWordBkgImage->SetRaycastTarget(false);
        label.SetActive(false);
        selected->selectedWordText = &label.CreateChild("text").AddComponent<Text>();
        grid->selectedWord = selected;

        GameObject& listObject = canvasObject->CreateChild("word_list");
        listObject.rect().SetAnchoredPosition({0, -700});  // below the grid
        list = &listObject.AddComponent<WordList>();
        GameObject& container = listObject.CreateChild("word_list_container");
        layout = &container.AddComponent<WordListLayoutGroup>();
        layout->spacing = 10;
        layout->rows = 2;
        list->wordListContainer = &container;
        list->wordListOpacityGroup = &listObject.AddComponent<CanvasGroup>();
        // Makes one label under the given parent and fills in the references WordListItem needs.
        // It captures nothing, so it stays valid after the constructor returns, and the object it
        // returns belongs to the parent.
        list->wordListItemTemplate = [](GameObject& parent) -> GameObject& {
            GameObject& g = parent.CreateChild("word_list_item");
            WordListItem& item = g.AddComponent<WordListItem>();
            Text& text = g.AddComponent<Text>();
            text.SetFontSize(40);
            text.SetRaycastTarget(false);
            // Overflow keeps a word on one line instead of wrapping it at the width of its rect.
            text.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
            item.wordText = &text;
            GameObject& mark = g.CreateChild("found");
            mark.AddComponent<Image>();
            item.foundIndicator = &mark;
            return g;
        };

        GameObject& managers = engine.CreateObject("managers");
        sound = &managers.AddComponent<SoundManager>();
        testing_audio::DeclareGameSounds(*sound);
        GameObject& gm = engine.CreateObject("game_manager");
        game = &gm.AddComponent<GameManager>();
        game->characterGrid = grid;
        game->wordList = list;
        cover = &canvasObject->CreateChild("word_bottom_cover").AddComponent<Image>();
        cover->SetRaycastTarget(false);
        game->m_ImageWordBottomCover = cover;
        // Both calls need the fields set above. The list in particular makes its stock of ten
        // labels at start-up, so wordListItemTemplate and wordListContainer must already be in
        // place.
        grid->Initialize();
        list->Initialize();
        events = &EventSystem::Get();
    }

    ~PlayfieldFixture() override { Log::SetStderrEnabled(true); }

    void Show(const std::shared_ptr<Board>& b) {
        // Kept so that a test can still reach the board it showed.
        board = b;
        game->SetupGame(b);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    /// Steps until `seconds` of frame time have passed since now.
    void Run(float seconds) { Steps(static_cast<int>(seconds / kDt + 0.5f)); }

    /// Window position (pixels, y down) of a point given relative to a cell's centre.
    Vec2 WindowAt(Position cell, Vec2 offset = {0, 0}) const {
        // CellCenter counts from the container's top-left corner with y negative downwards, so
        // that corner is added to get local coordinates. In a centred 900 x 700 rect the corner is
        // (-450, 350), and a cell centre of (135, -35) becomes (-315, 315). The offset is in the
        // same local units, y up; only the last conversion turns y downwards.
        const RectTransform& r = grid->gridContainer()->rect();
        const Rect rect = r.rect();
        const Vec2 local = Vec2{rect.xMin(), rect.yMax()} + grid->CellCenter(cell) + offset;
        return EventSystem::ScreenToWindow(RectTransformUtility::LocalPointToScreenPoint(r, local));
    }

    void Down(int id, Position cell) { events->PointerDown(id, WindowAt(cell)); }
    void Move(int id, Position cell) { events->PointerMove(id, WindowAt(cell)); }
    void Up(int id, Position cell) { events->PointerUp(id, WindowAt(cell)); }
    // Jumps from the first cell to the last with a single move and no frame in between; a test
    // that needs the cells on the way or a state during the drag calls Down, Move and Up itself.
    void Drag(int id, Position from, Position to) {
        Down(id, from);
        Move(id, to);
        Up(id, to);
    }

    // Neither index is checked, so the board shown must contain the cell.
    CharacterGridItem& Cell(int row, int col) const { return *grid->characterItems()[row][col]; }
    Color LetterColor(int row, int col) const { return Cell(row, col).characterText->color(); }
    // Sets alpha to 1, so that colours can be compared by their RGB part whatever their
    // transparency.
    static Color Opaque(Color c) { return Color(c.r, c.g, c.b, 1); }

    // Looks at direct children only and goes by their own active flag, so a hidden parent does not
    // lower the count. Children marked as destroyed but still listed are left out.
    int CountActive(GameObject* parent, const std::string& name) const {
        int n = 0;
        for (const auto& c : parent->children())
            if (c->name() == name && c->activeSelf() && !c->IsDestroyed()) ++n;
        return n;
    }

    // Declared before the engine and therefore destroyed after it, so the recorder is still there
    // while the scene is torn down.
    testing_audio::SoundRecorder recorder;
    Engine engine;
    GameObject* canvasObject = nullptr;
    CharacterGrid* grid = nullptr;
    SelectedWord* selected = nullptr;
    WordList* list = nullptr;
    WordListLayoutGroup* layout = nullptr;
    SoundManager* sound = nullptr;
    GameManager* game = nullptr;
    Image* cover = nullptr;
    EventSystem* events = nullptr;
    std::shared_ptr<Board> board;
};

}  // namespace lg::testing_playfield
