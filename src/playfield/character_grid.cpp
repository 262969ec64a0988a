/*
 * Shows a board as a grid of pooled letter cells and turns pointer or keyboard input into selected
 * words. Setup clears the old board, lays out the cells and starts the wave in which they appear;
 * Relayout refits what is shown when the area changes. Both kinds of input go through
 * StartSelection, ExtendSelection and EndSelection, with selectingPointerId_ naming the one owner
 * of the selection. EndSelection hands the word to the outside checks, and a find becomes a
 * lasting bar through ShowWord. Bars, marks and cursor are placed by CellCenter, and the zoom
 * moves the layers holding them together.
 */
#include "src/playfield/character_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/playfield/character_grid_item.h"
#include "src/playfield/grid_geometry.h"
#include "src/playfield/grid_zoom.h"
#include "src/playfield/selected_word.h"
#include "src/playfield/word_bottom_cover.h"
#include "src/support/object_pool.h"
#include "src/ui/ui_animation.h"

namespace lg {

namespace {
constexpr float kLetterAppearSeconds = 0.5f;
constexpr float kLetterStartScale = 0.3f;
constexpr float kFloatingTextRise = 75.0f;
constexpr float kFloatingTextSeconds = 1.0f;
constexpr const char* kCoverInvoke = "SetUp_WordBottomCover";
constexpr float kMostLetterScale = 1.3f;

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

/// A letter-style label sized to its text; the grid itself takes the pointer.
Text& AddLetterLabel(GameObject& g, const std::string& font, int fontSize, Color color) {
    Text& text = g.AddComponent<Text>();
    text.SetFont(font);
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text.SetRaycastTarget(false);
    // Larger text grows the letters too, but a letter stays inside its cell with room around it.
    text.SetFollowsTextSize(true);
    text.SetTextSizeCap(kMostLetterScale);
    ContentSizeFitter& fit = g.AddComponent<ContentSizeFitter>();
    fit.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    return text;
}
}  // namespace

CharacterGrid::CharacterGrid() = default;
CharacterGrid::~CharacterGrid() = default;

// ---------------------------------------------------------------- structure

void CharacterGrid::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    GameObject& self = gameObject();

    // The whole grid area takes the pointer, gaps between cells included.
    if (!GetComponent<Graphic>()) self.AddComponent<Image>().SetColor(Color(1, 1, 1, 0));

    GameObject& grid = CreateContainer("grid_container");
    grid.AddComponent<GridLayoutGroup>();
    grid.AddComponent<CanvasGroup>();
    gridContainer_ = &grid;
    // Creation order is drawing order among these siblings: the overlay comes after the letters
    // and the letter marks after the overlay, so reordering these calls changes what covers what.
    gridOverlayContainer_ = &CreateContainer("grid_overlay_container");
    if (highlightPosition == HighlighPosition::BelowLetters) {
        GameObject& under = CreateContainer("grid_underlay_container");
        under.SetAsFirstSibling();  // beneath the letters
        gridUnderlayContainer_ = &under;
    }
    highlighLetterContainer_ = &CreateContainer("highligh_letter_container");
    // The zoom of big boards moves every layer as one.
    zoom_ = &self.AddComponent<GridZoom>();
    // The underlay entry is empty unless bars go below the letters. A layer left out of this list
    // would stay put while the others zoom.
    zoom_->SetLayers({gridContainer_, gridOverlayContainer_, gridUnderlayContainer_, highlighLetterContainer_});

    GameObject& cellTemplate = CreateCharacterGridItem(self);
    cellTemplate.SetName("template_character_grid_item");
    cellTemplate.SetActive(false);
    GameObject& poolParent = ObjectPool::CreatePoolContainer(self, "character_pool");
    characterPoolContainer_ = &poolParent;
    GameObject& markTemplate = CreateHighlightLetterImage(self);
    markTemplate.SetName("template_highlight_letter_image");
    markTemplate.SetActive(false);

    // Copies are built from the current settings, as the templates above were. The pools belong to
    // this grid, so `this` outlives every call they make.
    characterPool_ = std::make_unique<ObjectPool>(
        [this](GameObject& parent) -> GameObject& { return CreateCharacterGridItem(parent); }, 25, &poolParent);
    highlightLetterPool_ = std::make_unique<ObjectPool>(
        [this](GameObject& parent) -> GameObject& { return CreateHighlightLetterImage(parent); }, 1,
        highlighLetterContainer_.get());

    characterItems_.clear();
    highlights_.clear();

    // One bar is made here and reused for each selection. It is not put into highlights_, so
    // Clear, which destroys the bars listed there, leaves it alive. The containers must exist by
    // now, since CreateNewHighlight looks for its parent among them.
    Image& selecting = CreateNewHighlight();
    selecting.gameObject().SetActive(false);
    selectingHighlight_ = &selecting;
    selectingPointerId_ = -1;
}

// Stretches the child over the whole grid with no margin. The layers thus share one size and one
// top-left corner, which is why a point from CellCenter can be used in the overlay, the underlay
// or the marks layer without conversion.
GameObject& CharacterGrid::CreateContainer(const std::string& name) {
    GameObject& g = gameObject().CreateChild(name);
    RectTransform& r = g.rect();
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
    return g;
}

GameObject& CharacterGrid::CreateCharacterGridItem(GameObject& parent) {
    GameObject& cell = parent.CreateChild("character_grid_item");
    CharacterGridItem& item = cell.AddComponent<CharacterGridItem>();
    GameObject& letter = cell.CreateChild("character_text");
    letter.rect().SetAnchoredPosition(letterOffsetInCell);
    item.characterText = &AddLetterLabel(letter, letterFont, letterFontSize, letterColor);
    return cell;
}

GameObject& CharacterGrid::CreateHighlightLetterImage(GameObject& parent) {
    GameObject& mark = parent.CreateChild("highligh_image_obj");
    Image& image = mark.AddComponent<Image>();
    image.SetSprite(highlightLetterImage);
    image.SetColor(highlightLetterColor);
    image.SetRaycastTarget(false);
    mark.rect().SetSizeDelta({highlightLetterSize, highlightLetterSize});
    mark.rect().SetAnchors({0, 1}, {0, 1});
    return mark;
}

// Returns the cell side and sets the layout group to match it. The fixed column count, horizontal
// axis and upper-left start make the children fill row by row: with 8 columns, child 10 lands in
// row 1, column 2. Setup creates the cells in that order. CellCenter is told of no spacing or
// padding, so changing either here alone would shift the letters away from their bars and hit
// areas.
float CharacterGrid::SetupGridContainer(int rows, int columns) {
    const Vec2 area = gridContainer_->rect().size();
    const float s = GridGeometry::CellSide(area.x, area.y, rows, columns, maxCellSize);
    GridLayoutGroup* layout = gridContainer_->GetComponent<GridLayoutGroup>();
    layout->SetCellSize({s, s});
    layout->SetSpacing({0, 0});
    layout->SetPadding(RectOffset{});
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(columns);
    layout->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    layout->SetStartAxis(GridLayoutGroup::Axis::Horizontal);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    return s;
}

// ---------------------------------------------------------------- showing a board

void CharacterGrid::Setup(const std::shared_ptr<Board>& board) {
    if (!initialized_) Initialize();
    Clear();
    if (!board) return;
    outlinedBars_ = Preferences::GetInt(kOutlinedMarksKey, 0) != 0;

    const float s = SetupGridContainer(board->rows, board->cols);
    // Letters shrink along with their cell: a side of 60 against a maxCellSize of 100 gives 0.6. A
    // maxCellSize of zero or less falls back to 1 instead of being divided by.
    currentScale_ = maxCellSize > 0 ? s / maxCellSize : 1.0f;
    currentCellSize_ = s;
    laidOutArea_ = gridContainer_->rect().size();
    if (CanvasGroup* group = gridContainer_->GetComponent<CanvasGroup>()) group->SetAlpha(1);

    const bool canRun = isActiveAndEnabled();
    const Vec3 scale{currentScale_, currentScale_, 1};
    for (int i = 0; i < static_cast<int>(board->boardCharacters.size()); ++i) {
        const std::vector<Board::Letter>& row = board->boardCharacters[static_cast<std::size_t>(i)];
        characterItems_.emplace_back();
        characterItems_.back().reserve(row.size());
        for (int j = 0; j < static_cast<int>(row.size()); ++j) {
            GameObject* cell = characterPool_->GetObject(*gridContainer_);
            if (!cell) continue;
            CharacterGridItem* item = cell->GetComponent<CharacterGridItem>();
            item->Row = i;
            item->Col = j;
            // A recycled cell still carries the flag of its last board. Left set, SetTextColor
            // would keep painting the letter as part of a found word.
            item->IsHighlighted = false;
            Text& text = *item->characterText;
            text.SetText(Board::LetterText(row[static_cast<std::size_t>(j)]));
            // Starts transparent but at its resting scale; FadeOutCR raises the alpha after the
            // cell's delay. The resting scale also lets Relayout recognise a letter that still
            // waits for its turn.
            text.SetColor(WithAlpha(letterColor, 0));
            text.rectTransform().SetLocalScale(scale);
            text.rectTransform().SetAnchoredPosition(ScaledLetterOffsetInCell());
            characterItems_.back().emplace_back(item);
            if (canRun) {
                ++lettersAppearing_;
                letterRoutines_.push_back(StartRoutine(FadeOutCR(&text, GridGeometry::LetterDelay(i, j))));
            }
        }
    }
    currentBoard_ = board;
    FitZoom();

    // One cover fade per board shown, even when boards follow each other quickly.
    CancelInvoke(kCoverInvoke);
    Ref<CharacterGrid> self(this);
    Invoke(kCoverInvoke, WordBottomCover::kStartDelay, [self] {
        if (self) self->SetUp_WordBottomCover();
    });
}

void CharacterGrid::Clear() {
    if (!initialized_) return;
    // A recycled cell must not be driven by the wave of the board it showed before.
    StopLetterRoutines();
    characterPool_->ReturnAllObjectsToPool();
    highlightLetterPool_->ReturnAllObjectsToPool();
    characterItems_.clear();
    for (Ref<Image>& bar : highlights_)
        if (bar) GameObject::Destroy(&bar->gameObject());
    highlights_.clear();
    highlightRuns_.clear();
    letterMarks_.clear();
    nextColor_ = 0;
    // A new board starts with the keyboard cursor hidden at its first cell.
    CancelKeyboardSelection();
    cursor_ = Position(0, 0);
    if (cursorObject_) cursorObject_->SetActive(false);
    if (zoom_) {
        zoom_->Reset();
        zoom_->Fit({0, 0}, 0);
    }
    if (CanvasGroup* group = gridContainer_->GetComponent<CanvasGroup>()) group->SetAlpha(0);
}

void CharacterGrid::Relayout() {
    if (!initialized_ || !currentBoard_ || characterItems_.empty()) return;
    const Vec2 area = gridContainer_->rect().size();
    if (std::abs(area.x - laidOutArea_.x) < 0.01f && std::abs(area.y - laidOutArea_.y) < 0.01f) return;
    const int rows = static_cast<int>(characterItems_.size());
    const int cols = static_cast<int>(characterItems_.front().size());
    const float s = SetupGridContainer(rows, cols);
    // The old scale tells letters at rest from those still growing. If the scale goes from 0.8 to
    // 0.6, a letter standing at 0.8 is set to 0.6 here, and one caught at 0.5 is left to
    // FadeOutCR, which heads for the new value from its next frame.
    const float before = currentScale_;
    currentScale_ = maxCellSize > 0 ? s / maxCellSize : 1.0f;
    currentCellSize_ = s;
    laidOutArea_ = area;
    FitZoom();
    // Letters still in their wave read the new scale themselves; the others are set here.
    for (const auto& row : characterItems_)
        for (const Ref<CharacterGridItem>& item : row) {
            if (!item || !item->characterText) continue;
            RectTransform& r = item->characterText->rectTransform();
            const Vec3 now = r.localScale();
            if (std::abs(now.x - before) < 0.001f) r.SetLocalScale({currentScale_, currentScale_, 1});
            r.SetAnchoredPosition(ScaledLetterOffsetInCell());
        }
    // highlights_ and highlightRuns_ are filled together in HighlightWord and pair up by index.
    // The end cells are stored because a position in units goes stale when the cell size changes.
    for (std::size_t i = 0; i < highlights_.size() && i < highlightRuns_.size(); ++i)
        if (highlights_[i]) PositionHighlight(*highlights_[i], highlightRuns_[i].first, highlightRuns_[i].second);
    if (isSelecting_ && startCharacter_ && lastEndCharacter_ && selectingHighlight_)
        PositionHighlight(*selectingHighlight_, startCharacter_->GetPosition(), lastEndCharacter_->GetPosition());
    if (cursorObject_ && cursorObject_->activeSelf()) ShowCursor();
    const float side = ScaledHightlightLetterSize();
    for (auto& [mark, cell] : letterMarks_) {
        if (!mark) continue;
        mark->rect().SetSizeDelta({side, side});
        mark->rect().SetAnchoredPosition(CellCenter(cell));
    }
}

void CharacterGrid::StopLetterRoutines() {
    for (RoutineId id : letterRoutines_) StopRoutine(id);
    letterRoutines_.clear();
    // The stopped routines will not count themselves down any more, so the count is reset here;
    // otherwise the next board's wave would never bring it to zero.
    lettersAppearing_ = 0;
}

// Brings a letter in: after the delay it fades from clear to opaque and grows from 0.3 to
// currentScale_ over half a second. At 0.25 seconds with a currentScale_ of 1, alpha is 0.5 and
// the scale 0.65. The letter is held by a Ref and checked after each wait, because its object may
// be gone by the time the routine resumes.
Routine CharacterGrid::FadeOutCR(Ref<Text> letter, float delay) {
    co_await WaitSeconds(delay);
    float t = 0;
    const Vec3 from{kLetterStartScale, kLetterStartScale, kLetterStartScale};
    while (t < kLetterAppearSeconds) {
        if (!letter) co_return;
        const float a = t / kLetterAppearSeconds;
        // Only the alpha is replaced; the rest of the colour is read back each frame, so a letter
        // recoloured by a selection or a found word keeps that colour while it appears.
        letter->SetColor(WithAlpha(letter->color(), a));
        letter->rectTransform().SetLocalScale(Vec3::Lerp(from, {currentScale_, currentScale_, 1}, a));
        t += Time::deltaTime();
        co_await NextFrame{};
    }
    if (!letter) co_return;
    // The last step lands just short of the end; the letter rests fully opaque at its size.
    letter->SetColor(WithAlpha(letter->color(), 1));
    letter->rectTransform().SetLocalScale({currentScale_, currentScale_, 1});
    // Screen tours take their pictures of a board once this is said.
    if (lettersAppearing_ > 0 && --lettersAppearing_ == 0) Log::Info("[CharacterGrid] The letters are in");
}

void CharacterGrid::SetUp_WordBottomCover() {
    if (showWordBottomCover) showWordBottomCover();
}

// ---------------------------------------------------------------- cells and runs

CharacterGridItem* CharacterGrid::ItemAt(Position p) const {
    // Positions outside the grid give null instead of failing, and callers lean on that:
    // SetTextColor skips such cells, LocateWord reports failure and a drag keeps its last end.
    if (p.row < 0 || p.row >= static_cast<int>(characterItems_.size())) return nullptr;
    const auto& row = characterItems_[static_cast<std::size_t>(p.row)];
    if (p.col < 0 || p.col >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(p.col)].get();
}

// The cell's middle in units from the grid's top-left corner, with y growing upward, so cells
// further down have a lower y. Rows and columns are counted from characterItems_, which means the
// result is only useful once Setup has filled it.
Vec2 CharacterGrid::CellCenter(Position cell) const {
    const Vec2 area = gridContainer_ ? gridContainer_->rect().size() : Vec2{};
    const int rows = static_cast<int>(characterItems_.size());
    const int cols = rows > 0 ? static_cast<int>(characterItems_.front().size()) : 0;
    return GridGeometry::CellCenter(area.x, area.y, rows, cols, currentCellSize_, cell);
}

CharacterGridItem* CharacterGrid::GetCharacterItemAtPosition(Vec2 screenPoint) const {
    if (!gridContainer_ || characterItems_.empty()) return nullptr;
    // Cells pushed beyond a zoomed grid's edge are out of sight, and out of reach.
    if (zoom_ && zoom_->zoomed() && !zoom_->InView(screenPoint)) return nullptr;
    const RectTransform& container = gridContainer_->rect();
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, screenPoint, &local)) return nullptr;
    const Rect r = container.rect();
    // For an 800 by 1000 container with its pivot in the middle, xMin is -400 and yMax 500, so the
    // local point (0, 0) becomes (400, -500), in the same frame as the cell centres below.
    const Vec2 inGrid = local - Vec2{r.xMin(), r.yMax()};  // the grid's frame: top-left origin, y up
    const int rows = static_cast<int>(characterItems_.size());
    const int cols = static_cast<int>(characterItems_.front().size());
    for (const auto& row : characterItems_)
        for (const Ref<CharacterGridItem>& item : row) {
            if (!item) continue;
            const Vec2 centre =
                GridGeometry::CellCenter(r.width, r.height, rows, cols, currentCellSize_, item->GetPosition());
            if (GridGeometry::HitsCell(inGrid - centre, currentCellSize_)) return item.get();
        }
    return nullptr;
}

std::string CharacterGrid::GetWord(Position start, Position end) const {
    std::string word;
    if (!currentBoard_) return word;
    // Walk turns two cells into a direction and a number of steps. The loop includes the last
    // step, so a run of 3 steps reads 4 letters. At the board's edge the reading stops and the
    // letters gathered so far are returned.
    const GridRun run = GridGeometry::Walk(start, end);
    const auto& chars = currentBoard_->boardCharacters;
    for (int k = 0; k <= run.steps; ++k) {
        const int r = start.row + k * run.rowStep;
        const int c = start.col + k * run.colStep;
        if (r < 0 || r >= static_cast<int>(chars.size())) break;
        const auto& row = chars[static_cast<std::size_t>(r)];
        if (c < 0 || c >= static_cast<int>(row.size())) break;
        utf8::Append(word, row[static_cast<std::size_t>(c)]);
    }
    return word;
}

// Paints a run, but a letter once marked IsHighlighted stays in letterHighlightedColor whatever
// colour is asked for. That lets a selection cross a found word and be undone with letterColor
// without wiping the found letters. Passing isHighlighted as true sets the mark, which
// HighlightWord does; the selection code passes false.
void CharacterGrid::SetTextColor(Position start, Position end, Color color, bool isHighlighted) {
    const GridRun run = GridGeometry::Walk(start, end);
    for (int k = 0; k <= run.steps; ++k) {
        CharacterGridItem* item = ItemAt(Position(start.row + k * run.rowStep, start.col + k * run.colStep));
        if (!item) continue;
        Text* text = item->characterText.get();
        if (item->IsHighlighted) {
            if (text) text->SetColor(letterHighlightedColor);
        } else {
            if (text) text->SetColor(color);
            if (isHighlighted) item->IsHighlighted = true;
        }
    }
}

// ---------------------------------------------------------------- bars

Image& CharacterGrid::CreateNewHighlight() {
    GameObject* parent = highlightPosition == HighlighPosition::AboveLetters ? gridOverlayContainer_.get()
                                                                               : gridUnderlayContainer_.get();
    if (!parent) parent = &gameObject();
    GameObject& bar = parent->CreateChild("highlight");
    bar.rect().SetAnchors({0, 1}, {0, 1});
    Image& image = bar.AddComponent<Image>();
    image.SetSprite(highlightImage);
    image.SetType(Image::Type::Sliced);
    image.SetFillCenter(true);
    image.SetRaycastTarget(false);
    AssignHighlighColor(image);
    // The bar being dragged always draws above the bars of found words.
    if (selectingHighlight_) selectingHighlight_->gameObject().SetAsLastSibling();
    return image;
}

// Uses nextColor_ without moving it on; HighlightWord does that. The dragged bar therefore shows
// the colour meant for the next found word. With a palette of 5, the seventh word (nextColor_ at
// 6) takes index 1. An empty palette falls back to white.
void CharacterGrid::AssignHighlighColor(Image& highlight) {
    if (highlightColors.empty()) {
        Log::Error("[CharacterGrid] Highlight Colors is empty.");
        highlight.SetColor(Color::White());
        return;
    }
    // In palette order: the palette is chosen so that each colour stands apart from the next, so
    // two words found one after the other never get bars that look alike.
    highlight.SetColor(highlightColors[static_cast<std::size_t>(nextColor_) % highlightColors.size()]);
}

void CharacterGrid::PositionHighlight(Image& highlight, Position start, Position end) {
    const float imageHeight = highlightImage ? static_cast<float>(highlightImage->height())
                                             : currentCellSize_ + ScaledHighlighExtraSize();
    // Works from the two cells' current centres, so calling this again with the same cells after a
    // new layout puts the bar back over its letters.
    const BarPlacement bar = GridGeometry::PlaceBar(CellCenter(start), CellCenter(end), currentCellSize_,
                                                    ScaledHighlighExtraSize(), imageHeight);
    RectTransform& r = highlight.rectTransform();
    r.SetSizeDelta(bar.size);
    r.SetLocalScale(Vec3{bar.scale, bar.scale, 1});
    r.SetAnchoredPosition(bar.center);
    r.SetLocalRotation(bar.angle);
}

// Makes the lasting bar of a run and records it, so that Relayout can place it again and Clear can
// remove it. With useSelectedColour the bar takes the colour the player saw while dragging;
// otherwise it keeps the one at nextColor_. The index moves on in both cases.
Image& CharacterGrid::HighlightWord(Position start, Position end, bool useSelectedColour) {
    Image& bar = CreateNewHighlight();
    highlights_.emplace_back(&bar);
    highlightRuns_.emplace_back(start, end);
    PositionHighlight(bar, start, end);
    SetTextColor(start, end, letterHighlightedColor, true);
    if (useSelectedColour && selectingHighlight_) bar.SetColor(selectingHighlight_->color());
    ++nextColor_;  // the next selection shows the next colour
    if (outlinedBars_) AddOutline(bar);
    return bar;
}

void CharacterGrid::AddOutline(Image& bar) {
    if (!outlineImage || bar.gameObject().FindChild("outline")) return;
    GameObject& g = bar.gameObject().CreateChild("outline");
    // A line just inside the bar's edge: on the bar's colour it reads, where on the panel it would not.
    g.rect().SetAnchors({0, 0}, {1, 1});
    const float inset = 7 * currentScale_;
    g.rect().SetSizeDelta({-2 * inset, -2 * inset});
    Image& image = g.AddComponent<Image>();
    image.SetSprite(outlineImage);
    image.SetType(Image::Type::Sliced);
    image.SetRaycastTarget(false);
    image.SetColor(outlineColor);
}

// Applies the change to the bars already there; later ones follow outlinedBars_ in HighlightWord.
// Setup reads the stored preference again for each board, so a value set here alone lasts only
// until then.
void CharacterGrid::SetOutlinedBars(bool on) {
    if (on == outlinedBars_) return;
    outlinedBars_ = on;
    for (Ref<Image>& bar : highlights_) {
        if (!bar) continue;
        if (on) AddOutline(*bar);
        else if (GameObject* outline = bar->gameObject().FindChild("outline")) GameObject::Destroy(outline);
    }
}

// ---------------------------------------------------------------- found words and hints

bool CharacterGrid::LocateWord(const std::string& word, Position* start, Position* end) const {
    if (!currentBoard_) return false;
    for (const Board::WordPlacement& placement : currentBoard_->wordPlacements) {
        if (placement.word != word) continue;
        // The grid holds a word's letters without its spaces, so its end is counted in letters.
        const int n = static_cast<int>(Board::LettersOf(word).size());
        // A word of 5 letters starting at row 2, column 3 with both directions 1 ends at row 6,
        // column 7: four steps, not five. A word without letters has no end cell and is refused.
        if (n <= 0) return false;
        *start = placement.startingPosition;
        *end = Position(start->row + (n - 1) * placement.verticalDirection,
                        start->col + (n - 1) * placement.horizontalDirection);
        // Both outputs are written before this check, so callers must go by the returned value and
        // not by the positions.
        return ItemAt(*start) && ItemAt(*end);
    }
    return false;
}

void CharacterGrid::SetWordFound(const std::string& word) {
    Position start, end;
    if (LocateWord(word, &start, &end)) HighlightWord(start, end, false);
}

void CharacterGrid::ShowWord(Position wordStartPosition, Position wordEndPosition, const std::string& word,
                             bool useSelectedColor) {
    Image& bar = HighlightWord(wordStartPosition, wordEndPosition, useSelectedColor);
    const Vec2 p = CellCenter(wordStartPosition);
    const Vec2 q = CellCenter(wordEndPosition);
    const Vec2 mid = p + (q - p) / 2;
    const Color color = bar.color();
    Text& label = CreateFloatingText(word, color, mid);
    // Rises 75 units and fades out over one second; gone when the fade ends.
    UIAnimation::PositionY(label.rectTransform(), mid.y, mid.y + kFloatingTextRise, kFloatingTextSeconds).Play();
    UIAnimation& fade = UIAnimation::Color(label, color, WithAlpha(color, 0), kFloatingTextSeconds);
    fade.OnAnimationFinished = [](GameObject& g) { GameObject::Destroy(&g); };
    fade.Play();
}

// Leaves the board's state as it was: no entry in highlights_, no IsHighlighted mark and no step
// of nextColor_. Its letters can be selected again looking plain, and the next listed word still
// gets the colour it would have had.
void CharacterGrid::ShowBonusWord(Position start, Position end, const std::string& word) {
    const Vec2 p = CellCenter(start);
    const Vec2 q = CellCenter(end);
    const Vec2 mid = p + (q - p) / 2;
    // A plus before the word tells it from a list word's label, and no bar stays behind.
    Text& label = CreateFloatingText("\u2605 " + word, bonusColor, mid);
    UIAnimation::PositionY(label.rectTransform(), mid.y, mid.y + kFloatingTextRise, kFloatingTextSeconds).Play();
    UIAnimation& fade = UIAnimation::Color(label, bonusColor, WithAlpha(bonusColor, 0), kFloatingTextSeconds);
    fade.OnAnimationFinished = [](GameObject& g) { GameObject::Destroy(&g); };
    fade.Play();
}

Text& CharacterGrid::CreateFloatingText(const std::string& text, Color color, Vec2 position) {
    GameObject* parent = gridOverlayContainer_ ? gridOverlayContainer_.get() : &gameObject();
    GameObject& g = parent->CreateChild("found_word_floating_text");
    g.AddComponent<Shadow>();
    RectTransform& r = g.rect();
    r.SetAnchors({0, 1}, {0, 1});
    r.SetAnchoredPosition(position);
    r.SetLocalScale(Vec3{currentScale_, currentScale_, 1});
    Text& label = AddLetterLabel(g, letterFont, letterFontSize, color);
    label.SetText(text);
    return label;
}

void CharacterGrid::ShowWordHint(const std::string& word) {
    Position start, end;
    if (!LocateWord(word, &start, &end)) return;
    ShowWord(start, end, word, false);
    if (zoom_ && zoom_->zoomed()) {
        // The word paid for comes into view on a zoomed grid: its end, then its start, so that
        // a word longer than the view shows where it begins.
        zoom_->Reveal(CellInZoomFrame(end), currentCellSize_ / 2);
        zoom_->Reveal(CellInZoomFrame(start), currentCellSize_ / 2);
    }
}

// Marks each cell that holds the letter, not just one. The cell is kept with its mark in
// letterMarks_ so that Relayout can move and resize it.
void CharacterGrid::ShowLetterHint(Board::Letter letterToShow) {
    if (!currentBoard_ || !highlightLetterPool_) return;
    const float side = ScaledHightlightLetterSize();
    const auto& chars = currentBoard_->boardCharacters;
    for (int i = 0; i < static_cast<int>(chars.size()); ++i)
        for (int j = 0; j < static_cast<int>(chars[static_cast<std::size_t>(i)].size()); ++j) {
            if (chars[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != letterToShow) continue;
            GameObject* mark = highlightLetterPool_->GetObject();
            if (!mark) continue;
            mark->rect().SetSizeDelta({side, side});
            mark->rect().SetAnchoredPosition(CellCenter(Position(i, j)));
            letterMarks_.emplace_back(Ref<GameObject>(mark), Position(i, j));
        }
}

// ---------------------------------------------------------------- pointer input

bool CharacterGrid::BoardIsActive() const { return acceptsSelection && acceptsSelection(); }

void CharacterGrid::PlaySound(const std::string& id) const {
    if (SoundManager::Exists()) SoundManager::Instance()->Play(id);
}

void CharacterGrid::OnPointerDown(PointerEventData& eventData) {
    if (zoom_) {
        // A second finger pinches a big board; the first finger's selection gives way while it
        // has not left its first cell (after that, a second finger changes nothing).
        const bool fingerSelecting = selectingPointerId_ != -1 && selectingPointerId_ != kKeyboardPointerId;
        const bool mayStart = selectingPointerId_ == -1 ||
                              (fingerSelecting && startCharacter_ && startCharacter_.get() == lastEndCharacter_.get());
        if (zoom_->PointerDown(eventData.pointerId, eventData.position, mayStart)) {
            if (fingerSelecting) DropSelection();
            return;
        }
    }
    // The keyboard counts as an owner here too, so a touch does not take over a selection begun
    // with Space or Return.
    if (selectingPointerId_ != -1) return;  // another finger is selecting
    if (!BoardIsActive()) return;
    CharacterGridItem* hit = GetCharacterItemAtPosition(eventData.position);
    if (!hit) return;
    selectingPointerId_ = eventData.pointerId;
    StartSelection(*hit);
}

// The caller sets selectingPointerId_ first. Start and end both point at the first cell before
// ExtendSelection runs, so it sees no change of end and stays silent, and the highlight sound
// plays once, from the last line.
void CharacterGrid::StartSelection(CharacterGridItem& start) {
    isSelecting_ = true;
    startCharacter_ = &start;
    lastEndCharacter_ = &start;
    if (selectingHighlight_) {
        AssignHighlighColor(*selectingHighlight_);
        selectingHighlight_->gameObject().SetActive(true);
    }
    ExtendSelection(start);
    UpdateSelectedWord();
    PlaySound("highlight");
}

void CharacterGrid::OnInitializePotentialDrag(PointerEventData& eventData) {
    // The selection follows the finger from the first pixel.
    eventData.useDragThreshold = false;
}

void CharacterGrid::OnDrag(PointerEventData& eventData) {
    if (zoom_ && zoom_->PointerMove(eventData.pointerId, eventData.position)) return;
    if (eventData.pointerId != selectingPointerId_) return;
    if (!BoardIsActive()) return;
    UpdateSelectingHighlight(eventData.position);
    UpdateSelectedWord();
}

void CharacterGrid::UpdateSelectingHighlight(Vec2 screenPosition) {
    if (!isSelecting_ || !startCharacter_) return;
    CharacterGridItem* end = lastEndCharacter_.get();
    if (CharacterGridItem* hit = GetCharacterItemAtPosition(screenPosition)) {
        const int cols = static_cast<int>(characterItems_[static_cast<std::size_t>(startCharacter_->Row)].size());
        const Position snapped = GridGeometry::SnapEnd(startCharacter_->GetPosition(), hit->GetPosition(), cols);
        if (CharacterGridItem* item = ItemAt(snapped)) end = item;
    }
    if (end) ExtendSelection(*end);
}

void CharacterGrid::ExtendSelection(CharacterGridItem& endItem) {
    if (!isSelecting_ || !startCharacter_) return;
    CharacterGridItem* end = &endItem;
    const Position start = startCharacter_->GetPosition();
    // The old run is restored before the new one is painted, since they share cells from the start
    // on. If the end moves from column 5 back to column 3 of the same row, columns 4 and 5 return
    // to letterColor and the rest are painted again. The other way round, the new run would be
    // wiped.
    if (lastEndCharacter_) SetTextColor(start, lastEndCharacter_->GetPosition(), letterColor, false);
    if (selectingHighlight_) PositionHighlight(*selectingHighlight_, start, end->GetPosition());
    SetTextColor(start, end->GetPosition(), letterHighlightedColor, false);
    if (end != lastEndCharacter_.get()) PlaySound("highlight");
    lastEndCharacter_ = end;
}

void CharacterGrid::UpdateSelectedWord() {
    if (!selectedWord) return;
    if (startCharacter_ && lastEndCharacter_) {
        const Color color = selectingHighlight_ ? selectingHighlight_->color() : Color::White();
        selectedWord->SetSelectedWord(GetWord(startCharacter_->GetPosition(), lastEndCharacter_->GetPosition()), color);
    } else {
        selectedWord->Clear();
    }
}

void CharacterGrid::OnPointerUp(PointerEventData& eventData) {
    if (zoom_ && zoom_->PointerUp(eventData.pointerId)) return;
    if (eventData.pointerId != selectingPointerId_) return;
    EndSelection();
}

void CharacterGrid::OnScroll(PointerEventData& eventData) {
    if (zoom_) zoom_->Scroll(eventData.position, eventData.scrollDelta, eventData.scrollWithCtrl);
}

// Moves a point from the top-left frame to one centred on the grid, which the zoom's Reveal is
// given. In an 800 by 1000 area the middle, (400, -500), becomes (0, 0).
Vec2 CharacterGrid::CellInZoomFrame(Position cell) const {
    const Vec2 area = gridContainer_->rect().size();
    return CellCenter(cell) + Vec2{-area.x / 2, area.y / 2};
}

void CharacterGrid::FitZoom() {
    if (!zoom_ || characterItems_.empty()) return;
    const float rows = static_cast<float>(characterItems_.size());
    const float cols = static_cast<float>(characterItems_.front().size());
    zoom_->Fit({cols * currentCellSize_, rows * currentCellSize_}, currentCellSize_);
}

void CharacterGrid::Update() {
    // The zoom's scroll bars are drawn in the letters' colour, which follows the theme.
    if (zoom_) zoom_->scrollBarColor = WithAlpha(letterColor, 0.45f);
    const EventSystem* events = EventSystem::current();
    // Edge panning serves a finger's selection on a zoomed board only. For a keyboard selection,
    // or none, pointer stays null and the push is zero, so the early return below is taken.
    const PointerEventData* pointer =
        events && zoom_ && zoom_->zoomed() && isSelecting_ && selectingPointerId_ != -1 && selectingPointerId_ != kKeyboardPointerId
            ? events->GetPointer(selectingPointerId_)
            : nullptr;
    const Vec2 push = pointer ? zoom_->EdgePush(pointer->position) : Vec2{0, 0};
    if (push.x == 0 && push.y == 0) {
        // Moving away from the edge starts the wait anew, so only an unbroken rest of edgePanDelay
        // seconds begins to pan.
        edgeRest_ = 0;
        return;
    }
    Engine::Current().RequestFrame();  // the rest is timed while nothing else moves
    edgeRest_ += Time::deltaTime();
    // edgeRest_ keeps growing past the delay, so the panning goes on frame after frame. The
    // distance is scaled by frame time, cell side and zoom: a push of 1 at 4 cells a second, with
    // cells of 60 and a zoom of 2, moves 480 units a second.
    if (edgeRest_ < edgePanDelay) return;
    // The board beyond the edge comes into view under the resting finger, which selects on.
    zoom_->PanBy(push * (edgePanCellsPerSecond * currentCellSize_ * zoom_->zoom() * Time::deltaTime()));
    // The finger has not moved on the screen, but after the pan another cell may lie under it. No
    // drag event would report that, so the cell is looked up again here.
    UpdateSelectingHighlight(pointer->position);
    UpdateSelectedWord();
}

// Checks the word only while the board accepts selection, but resets the selection state in either
// case. checkSelectedWord may answer with another spelling than the grid's, and that answer is
// what the label shows. An empty answer counts as no find, and only then is checkBonusWord asked.
void CharacterGrid::EndSelection() {
    if (startCharacter_ && lastEndCharacter_ && BoardIsActive()) {
        const Position start = startCharacter_->GetPosition();
        const Position end = lastEndCharacter_->GetPosition();
        // Takes the selection's colour off first. A miss or a bonus word then needs no repainting,
        // and ShowWord paints a found run again through HighlightWord.
        SetTextColor(start, end, letterColor, false);
        const std::string word = GetWord(start, end);
        const std::optional<std::string> found = checkSelectedWord ? checkSelectedWord(word) : std::nullopt;
        if (found && !found->empty()) {
            ShowWord(start, end, *found, true);
            PlaySound("word-found");
        } else if (checkBonusWord && checkBonusWord(word)) {
            ShowBonusWord(start, end, word);
            PlaySound("bonus-word");
        }
    }
    isSelecting_ = false;
    selectingPointerId_ = -1;
    startCharacter_.reset();
    lastEndCharacter_.reset();
    if (selectingHighlight_) selectingHighlight_->gameObject().SetActive(false);
    if (selectedWord) selectedWord->Clear();
}

}  // namespace lg

namespace lg {

// ---------------------------------------------------------------- keyboard play

void CharacterGrid::OnEnable() { EventSystem::AddKeyboardHandler(*this, *this); }

void CharacterGrid::OnDisable() {
    EventSystem::RemoveKeyboardHandler(*this);
    CancelKeyboardSelection();
}

// Creates the cursor on first use, then moves it to cursor_. Its active state doubles as the sign
// that the keyboard is in use: Clear hides it, and OnKeyboardKey then treats the next key as a
// first one.
void CharacterGrid::ShowCursor() {
    if (!gridOverlayContainer_ || characterItems_.empty()) return;
    if (!cursorObject_) {
        GameObject& g = gridOverlayContainer_->CreateChild("keyboard_cursor");
        g.rect().SetAnchors({0, 1}, {0, 1});
        Image& image = g.AddComponent<Image>();
        image.SetSprite(cursorImage);
        image.SetRaycastTarget(false);
        image.SetColor(cursorColor);
        cursorObject_ = &g;
    }
    cursorObject_->SetActive(true);
    cursorObject_->SetAsLastSibling();
    const float side = currentCellSize_ * 0.92f;
    cursorObject_->rect().SetSizeDelta({side, side});
    cursorObject_->rect().SetAnchoredPosition(CellCenter(cursor_));
    if (zoom_) zoom_->Reveal(CellInZoomFrame(cursor_), currentCellSize_ / 2);  // kept in view
}

bool CharacterGrid::CancelKeyboardSelection() {
    if (!isSelecting_ || selectingPointerId_ != kKeyboardPointerId) return false;
    DropSelection();
    return true;
}

// Ends a selection without asking the word checks, unlike EndSelection. The colours must be
// restored before the two references are reset, because those hold the run to repaint.
void CharacterGrid::DropSelection() {
    if (startCharacter_ && lastEndCharacter_)
        SetTextColor(startCharacter_->GetPosition(), lastEndCharacter_->GetPosition(), letterColor, false);
    isSelecting_ = false;
    selectingPointerId_ = -1;
    startCharacter_.reset();
    lastEndCharacter_.reset();
    if (selectingHighlight_) selectingHighlight_->gameObject().SetActive(false);
    if (selectedWord) selectedWord->Clear();
}

// Returns true when the key was used. Space or Return starts a selection at the cursor and,
// pressed again, ends it; arrow and letter keys move its end in between. A letter key jumps at
// once, even as the first key. A letter found nowhere leaves the cursor in place but still counts
// as used.
bool CharacterGrid::OnKeyboardKey(UIKey key, char32_t letter) {
    if (characterItems_.empty() || !currentBoard_ || !BoardIsActive()) return false;
    // A finger selecting keeps the board to itself.
    if (selectingPointerId_ != -1 && selectingPointerId_ != kKeyboardPointerId) return false;
    const int rows = static_cast<int>(characterItems_.size());
    const int cols = static_cast<int>(characterItems_.front().size());
    const bool firstKey = !cursorObject_ || !cursorObject_->activeSelf();
    const bool arrow = key == UIKey::Up || key == UIKey::Down || key == UIKey::Left || key == UIKey::Right;
    if (firstKey && arrow) {  // the first arrow only shows where the cursor is
        ShowCursor();
        return true;
    }
    Position next = cursor_;
    switch (key) {
        case UIKey::Up: next.row = std::max(0, next.row - 1); break;
        case UIKey::Down: next.row = std::min(rows - 1, next.row + 1); break;
        case UIKey::Left: next.col = std::max(0, next.col - 1); break;
        case UIKey::Right: next.col = std::min(cols - 1, next.col + 1); break;
        case UIKey::Letter: {
            // The next cell holding the letter, reading on from the cursor, round to the start.
            const int from = cursor_.row * cols + cursor_.col;
            // Cells are numbered row by row. With 10 columns, a cursor at row 2, column 7 is
            // number 27 and the search begins at 28; in a 10 by 10 grid it goes from 99 on to 0.
            // The last step comes back to the cursor's own cell.
            for (int step = 1; step <= rows * cols; ++step) {
                const int i = (from + step) % (rows * cols);
                const Position p(i / cols, i % cols);
                // Indexed without the bounds check ItemAt makes, so the rows of boardCharacters
                // must be at least as long as the first row of cells.
                if (currentBoard_->boardCharacters[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)] == letter) {
                    next = p;
                    break;
                }
            }
            break;
        }
        case UIKey::Space:
        case UIKey::Return: {
            if (firstKey) break;  // the first key only shows where the cursor is
            CharacterGridItem* here = ItemAt(cursor_);
            if (!here) return false;
            if (!isSelecting_) {
                selectingPointerId_ = kKeyboardPointerId;
                StartSelection(*here);
            } else {
                EndSelection();
            }
            ShowCursor();
            return true;
        }
        default: return false;
    }
    cursor_ = next;
    if (isSelecting_ && startCharacter_) {
        // As a drag does: the end snaps onto one of the eight lines through the start.
        const Position snapped = GridGeometry::SnapEnd(startCharacter_->GetPosition(), cursor_, cols);
        // cursor_ keeps the cell the player moved to even when the selection's end snaps
        // elsewhere, so several presses can walk to a far cell while each one snaps the end anew.
        if (CharacterGridItem* end = ItemAt(snapped)) {
            ExtendSelection(*end);
            UpdateSelectedWord();
        }
    }
    ShowCursor();
    return true;
}

}  // namespace lg
