#pragma once
// CharacterGrid: the on-screen letter grid of the game screen. Shows the active board as square
// cells, lets one finger at a time select straight runs of letters, and keeps the bars of found
// words and the marks of letter hints.
//
// Inside the grid, back to front: the underlay of bars (only when bars go below the letters), the
// letters, the overlay of bars and floating labels, the letter hint marks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/sprite.h"
#include "src/board/fwd.h"
#include "src/board/position.h"
#include "src/playfield/fwd.h"
#include "src/support/fwd.h"

namespace lg {

class Image;
class Text;

class CharacterGrid : public Component,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler,
                      public IScrollHandler,
                      public IKeyboardHandler {
public:
    enum class HighlighPosition { AboveLetters = 0, BelowLetters = 1 };

    CharacterGrid();
    ~CharacterGrid() override;

    // ---- Settings, made with the scene ----
    /// Largest cell side in UI units; letters have scale 1 at this size.
    float maxCellSize = 100;
    Ref<SelectedWord> selectedWord;
    std::string letterFont;
    int letterFontSize = 40;
    Color letterColor = Color::White();
    Color letterHighlightedColor = Color::White();
    /// Offset of the letter from the cell centre at scale 1.
    Vec2 letterOffsetInCell{0, 0};
    HighlighPosition highlightPosition = HighlighPosition::AboveLetters;
    /// Nine-sliced picture of a word bar.
    SpriteRef highlightImage;
    /// How far a bar reaches beyond the cell centres, at scale 1.
    float highlightExtraSize = 0;
    /// Bars take these colours in turn, from the first on every board.
    std::vector<Color> highlightColors;
    /// Nine-sliced outline drawn on every found bar while outlined marks are on, so that bars
    /// that cross or touch stay apart without telling their colours apart.
    SpriteRef outlineImage;
    Color outlineColor = Color::White();
    /// The preference (0 or 1) that turns outlined marks on; read when a board is set up.
    static constexpr const char* kOutlinedMarksKey = "outlined_marks";
    SpriteRef highlightLetterImage;
    float highlightLetterSize = 0;
    Color highlightLetterColor = Color::White();

    // ---- Hooks, wired by the game when it sets a board up on the grid ----
    // The grid knows nothing of the game manager: what a selection means is the game's.
    /// Whether the player may select letters now; without it nothing can be selected.
    std::function<bool()> acceptsSelection;
    /// The word check of an ended selection: the board word its letters spell, or none.
    std::function<std::optional<std::string>(const std::string& selectedWord)> checkSelectedWord;
    /// Asked when a selection spelled no list word: true when it is a new bonus word.
    std::function<bool(const std::string& selectedWord)> checkBonusWord;
    /// Starts the word list's bottom cover once the letters have appeared.
    std::function<void()> showWordBottomCover;

    // ---- Operations ----
    /// Builds the fixed structure (containers, templates, pools); call once.
    void Initialize();
    /// Shows a board: lays it out into cells and starts the letters' wave.
    void Setup(const std::shared_ptr<Board>& board);
    /// Removes everything shown; the grid stays hidden until the next Setup.
    void Clear();
    /// Fits the board shown to the grid's current size (after its panel was resized): cells,
    /// letters, bars and letter marks. Nothing happens while the size is the one already used.
    void Relayout();
    /// Marks a word found earlier (a restored board): its bar and letters, no label, no sound.
    void SetWordFound(const std::string& word);
    /// Marks a word and announces it with a floating label.
    void ShowWord(Position wordStartPosition, Position wordEndPosition, const std::string& word,
                  bool useSelectedColor);
    /// Announces a bonus word: a label in bonusColor that floats up from the run; no bar stays.
    void ShowBonusWord(Position start, Position end, const std::string& word);
    /// The colour of a bonus word's label.
    Color bonusColor = Color::FromBytes(255, 196, 0);
    /// Reveals a word: bar, letters and floating label.
    void ShowWordHint(const std::string& word);
    /// Marks every cell holding the letter.
    void ShowLetterHint(char32_t letterToShow);
    /// Outlines on every found bar, now and for the bars to come (the setting changed).
    void SetOutlinedBars(bool on);
    bool OutlinedBars() const { return outlinedBars_; }
    /// Starts the word list's bottom cover (the game manager's fade).
    void SetUp_WordBottomCover();

    /// The cell under a screen point (pixels, y up), or nullptr.
    CharacterGridItem* GetCharacterItemAtPosition(Vec2 screenPoint) const;
    /// The board's letters from start to end inclusive, walking the straight run between them.
    std::string GetWord(Position start, Position end) const;
    /// Colours the letters of a run; cells already highlighted keep the highlighted colour.
    void SetTextColor(Position start, Position end, Color color, bool isHighlighted);
    /// A new bar under the overlay (or underlay), coloured at random.
    Image& CreateNewHighlight();
    void AssignHighlighColor(Image& highlight);
    void PositionHighlight(Image& highlight, Position start, Position end);
    /// A bar kept over the run (found or revealed word); its letters become highlighted.
    Image& HighlightWord(Position start, Position end, bool useSelectedColour);
    /// A label that floats up from position (grid frame) and fades away.
    Text& CreateFloatingText(const std::string& text, Color color, Vec2 position);

    // ---- Pointer input ----
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    /// Ctrl+wheel zooms a big board, the wheel pans it once zoomed.
    void OnScroll(PointerEventData& eventData) override;
    void UpdateSelectingHighlight(Vec2 screenPosition);
    void UpdateSelectedWord();

    // ---- Keyboard play ----
    /// Arrows move the cursor (and, while selecting, the selection's end, snapped to a line);
    /// Space or Return starts a selection at the cursor and then ends it; a letter moves the
    /// cursor to the next cell holding it. Escape cancels through CancelKeyboardSelection.
    bool OnKeyboardKey(UIKey key, char32_t letter) override;
    /// Drops a selection made with the keys; false when there is none.
    bool CancelKeyboardSelection();
    /// The keyboard cursor's cell; the cursor shows from the first key on.
    Position KeyboardCursor() const { return cursor_; }
    GameObject* KeyboardCursorObject() const { return cursorObject_.get(); }
    /// The selection's pointer id while the keys select (pointer ids are never -1).
    static constexpr int kKeyboardPointerId = 1000;
    Color cursorColor = Color::FromBytes(46, 49, 99);
    SpriteRef cursorImage;

    void OnEnable() override;
    void OnDisable() override;
    /// A finger selecting near the edge of a zoomed grid pans it on.
    void Update() override;

    /// The zoom of big boards (pinch, Ctrl+wheel); made by Initialize.
    GridZoom* zoom() const { return zoom_.get(); }
    /// Cells panned per second while a selection's finger rests near an edge of a zoomed grid,
    /// once it has rested there edgePanDelay seconds (a word ending in the last cell shown is
    /// let go before the view moves on).
    float edgePanCellsPerSecond = 6;
    float edgePanDelay = 0.35f;

    // ---- State ----
    const std::shared_ptr<Board>& currentBoard() const { return currentBoard_; }
    float currentScale() const { return currentScale_; }
    float currentCellSize() const { return currentCellSize_; }
    float ScaledHighlighExtraSize() const { return highlightExtraSize * currentScale_; }
    Vec2 ScaledLetterOffsetInCell() const { return letterOffsetInCell * currentScale_; }
    float ScaledHightlightLetterSize() const { return highlightLetterSize * currentScale_; }
    float CellFullWidth() const { return currentCellSize_; }
    float CellFullHeight() const { return currentCellSize_; }
    /// characterItems[row][col] for the board shown.
    const std::vector<std::vector<Ref<CharacterGridItem>>>& characterItems() const { return characterItems_; }
    /// Bars of found and revealed words.
    const std::vector<Ref<Image>>& highlights() const { return highlights_; }
    Image* selectingHighlight() const { return selectingHighlight_.get(); }
    bool isSelecting() const { return isSelecting_; }
    int selectingPointerId() const { return selectingPointerId_; }
    CharacterGridItem* startCharacter() const { return startCharacter_.get(); }
    CharacterGridItem* lastEndCharacter() const { return lastEndCharacter_.get(); }
    GameObject* gridContainer() const { return gridContainer_.get(); }
    GameObject* gridOverlayContainer() const { return gridOverlayContainer_.get(); }
    GameObject* gridUnderlayContainer() const { return gridUnderlayContainer_.get(); }
    GameObject* highlighLetterContainer() const { return highlighLetterContainer_.get(); }
    ObjectPool* characterPool() const { return characterPool_.get(); }
    ObjectPool* highlightLetterPool() const { return highlightLetterPool_.get(); }
    /// Centre of a cell in the grid's frame (origin at its top-left corner, y up).
    Vec2 CellCenter(Position cell) const;

private:
    GameObject& CreateContainer(const std::string& name);
    GameObject& CreateCharacterGridItem(GameObject& parent);
    GameObject& CreateHighlightLetterImage(GameObject& parent);
    /// Lays the container out for rows x columns and returns the cell side.
    float SetupGridContainer(int rows, int columns);
    /// The first placement of the word: its start and end cells; false when none matches.
    bool LocateWord(const std::string& word, Position* start, Position* end) const;
    CharacterGridItem* ItemAt(Position p) const;
    Routine FadeOutCR(Ref<Text> letter, float delay);
    bool BoardIsActive() const;
    void PlaySound(const std::string& id) const;
    void StopLetterRoutines();

    std::shared_ptr<Board> currentBoard_;
    bool initialized_ = false;
    Ref<GameObject> gridContainer_;
    Ref<GameObject> gridOverlayContainer_;
    Ref<GameObject> gridUnderlayContainer_;
    Ref<GameObject> highlighLetterContainer_;
    Ref<GameObject> characterPoolContainer_;
    std::unique_ptr<ObjectPool> characterPool_;
    std::unique_ptr<ObjectPool> highlightLetterPool_;
    std::vector<std::vector<Ref<CharacterGridItem>>> characterItems_;
    std::vector<Ref<Image>> highlights_;
    std::vector<std::pair<Position, Position>> highlightRuns_;  ///< the run of each bar in highlights_
    std::vector<std::pair<Ref<GameObject>, Position>> letterMarks_;
    Vec2 laidOutArea_;  ///< the container size the cells were sized for
    std::vector<RoutineId> letterRoutines_;
    int lettersAppearing_ = 0;  ///< Letters of the wave still fading in.
    float currentScale_ = 1;
    float currentCellSize_ = 0;
    Ref<Image> selectingHighlight_;
    int nextColor_ = 0;  ///< palette place of the next bar
    Position cursor_{0, 0};
    Ref<GameObject> cursorObject_;
    void ShowCursor();
    void StartSelection(CharacterGridItem& start);
    /// Ends the selection in progress without checking its word.
    void DropSelection();
    /// Tells the zoom the board's block and cell size as laid out now.
    void FitZoom();
    /// A cell's centre in the zoom's frame (the grid's centre as origin, unzoomed).
    Vec2 CellInZoomFrame(Position cell) const;
    Ref<GridZoom> zoom_;
    float edgeRest_ = 0;  ///< seconds the selecting finger has rested near an edge
    void ExtendSelection(CharacterGridItem& end);
    void EndSelection();
    bool outlinedBars_ = false;
    void AddOutline(Image& bar);
    bool isSelecting_ = false;
    int selectingPointerId_ = -1;
    Ref<CharacterGridItem> startCharacter_;
    Ref<CharacterGridItem> lastEndCharacter_;
};

}  // namespace lg
