/*
 * Fills a popup with one tile per letter that can still be highlighted and closes it with the
 * letter tapped. Initialize builds a pool whose tiles are wired to the popup once, when they are
 * made. Each showing then returns the old tiles, works out the letters from the board, sets up a
 * tile for each and fits the card to the rows needed. A tap reads the letter its tile holds at
 * that moment and passes it on as the popup's result.
 */
#include "src/game/highlight_letter_popup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/ui/card_fitter.h"

namespace lg {

void HighlightLetterButton::Setup(char32_t letter) {
    letter_ = letter;
    if (letterText) letterText->SetText(utf8::Encode(letter));
}

// Works on the grid's letters, not on the word list. Rows C A T and T E A with T already
// highlighted give A, C, E. A null board gives no letters, which the popup shows as nothing left
// to pick.
std::u32string HighlightLetterPopup::LettersToOffer(const Board* board) {
    std::u32string letters;
    if (!board) return letters;
    for (const auto& row : board->boardCharacters)
        for (Board::Letter c : row)
            if (letters.find(c) == std::u32string::npos && board->letterHintsUsed.count(c) == 0) letters.push_back(c);
    std::sort(letters.begin(), letters.end());
    return letters;
}

void HighlightLetterPopup::Initialize() {
    Popup::Initialize();
    // An existing pool is kept, so a second call does not build another. Without a template or
    // container there is no pool, and a showing then makes no tiles.
    if (pool_ || !letterButtonTemplate || !letterButtonContainer) return;
    // Each copy reports its own letter back to this popup when tapped.
    // The pool is this popup's, so its maker never outlives it.
    Prefab make = [this, made = letterButtonTemplate](GameObject& parent) -> GameObject& {
        GameObject& g = made(parent);
        Ref<HighlightLetterButton> item(g.GetComponent<HighlightLetterButton>());
        if (Button* button = g.GetComponent<Button>())
            button->onClick().AddListener(*this, [this, item] {
                // The letter is read at the tap, not captured here: a tile is made before Setup
                // gives it a letter, and reuse gives it another.
                if (item) OnLetterButtonSelected(item->letter());
            });
        return g;
    };
    pool_ = std::make_unique<ObjectPool>(std::move(make), 1, letterButtonContainer.get());
}

void HighlightLetterPopup::Start() {
    if (cancelButton) cancelButton->onClick().AddListener(*this, [this] { Hide(true); });
}

void HighlightLetterPopup::OnShowingIn(const In& in) {
    // Tiles from the last showing go back first, or they would stay beside the new ones.
    if (pool_) pool_->ReturnAllObjectsToPool();
    const std::u32string letters = LettersToOffer(in.board.get());
    if (noLettersToShow) noLettersToShow->SetActive(letters.empty());
    for (std::size_t i = 0; i < letters.size() && pool_; ++i) {
        GameObject* g = pool_->GetObject();
        if (!g) continue;
        // A copy handed out again keeps its old place; the tiles must read in code order.
        g->SetAsLastSibling();
        if (HighlightLetterButton* item = g->GetComponent<HighlightLetterButton>()) {
            item->index = static_cast<int>(i);
            item->Setup(letters[i]);
        }
    }
    if (cardFitter && columns > 0) {
        const int n = static_cast<int>(letters.size());
        // Rounds up to whole rows: with 6 columns, 13 letters need (13 + 5) / 6 = 3 rows, so a
        // card designed for 5 loses 2 row heights. More letters than the design holds leave the
        // card at its designed height.
        const int rows = n == 0 ? leastRows : std::clamp((n + columns - 1) / columns, 1, designedRows);
        cardFitter->SetHeight(cardFitter->designedHeight() - static_cast<float>(designedRows - rows) * rowHeight);
    }
    Log::Info("[HighlightLetterPopup] Offering " + std::to_string(letters.size()) + " letters");
}

std::u32string HighlightLetterPopup::shownLetters() const {
    std::u32string letters;
    if (!letterButtonContainer) return letters;
    for (const auto& child : letterButtonContainer->children()) {
        // Tiles that are inactive or on their way to destruction are still children of the
        // container but not on show.
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        if (const HighlightLetterButton* item = child->GetComponent<HighlightLetterButton>())
            letters.push_back(item->letter());
    }
    return letters;
}

void HighlightLetterPopup::OnLetterButtonSelected(char32_t letter) {
    // Taps in other states, such as while the popup is closing, are dropped, so a second tap
    // cannot replace the letter already picked.
    if (state() == State::Showing || state() == State::Shown) HideWith(false, Out{letter});
}

}  // namespace lg
