/*
 * Polls the popup manager for an open request and answers it with a letter or a cancel. Awake
 * prepares a pool of buttons, Update notices the request, Open fills the panel from the request's
 * board, and a click ends in CloseWith. The open_ flag ties these together: it keeps Update from
 * opening the panel twice and CloseWith from answering twice.
 */
#include "app/letter_picker_panel.h"

#include <algorithm>

#include "app/letter_picker_button.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "src/board/board.h"

namespace lg {

std::u32string LetterPickerPanel::LettersToOffer(const Board* board) {
    std::u32string letters;
    if (!board) return letters;
    // Rows CAB and BAD with A already used collect C, B, D, which the sort turns into BCD.
    for (const auto& row : board->boardCharacters)
        for (Board::Letter c : row)
            if (letters.find(c) == std::u32string::npos && board->letterHintsUsed.count(c) == 0) letters.push_back(c);
    std::sort(letters.begin(), letters.end());
    return letters;
}

void LetterPickerPanel::Awake() {
    if (!letterButtonTemplate || !letterButtonContainer) return;
    // Each copy reports its own letter back to this panel when clicked.
    Ref<LetterPickerPanel> self(this);
    // Wraps the template so that the listener is added once, when a copy is made. It reads index
    // and letter at the click, so a reused copy reports what the latest Setup gave it.
    Prefab make = [self, made = letterButtonTemplate](GameObject& parent) -> GameObject& {
        GameObject& g = made(parent);
        Ref<LetterPickerButton> item(g.GetComponent<LetterPickerButton>());
        if (Button* button = g.GetComponent<Button>())
            button->onClick().AddListener([self, item] {
                if (self && item) self->OnLetterButtonSelected(item->index, item->letter());
            });
        return g;
    };
    pool_ = std::make_unique<ObjectPool>(std::move(make), 1, letterButtonContainer.get());
}

void LetterPickerPanel::Start() {
    // Skipped when Open has already run, so a panel on show is not hidden again.
    if (panel && !open_) panel->SetActive(false);
    Ref<LetterPickerPanel> self(this);
    if (cancelButton) cancelButton->onClick().AddListener([self] {
        if (self) self->ClickedCancel();
    });
}

void LetterPickerPanel::Update() {
    if (open_) return;
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    if (const PopupManager::ShowRequest* request = popups->OpenRequest(kPopupId))
        Open(request->InputOf<HighlightLetterPopupData>());
}

void LetterPickerPanel::Open(const HighlightLetterPopupData::In* inData) {
    open_ = true;
    // Buttons of the previous opening go back first, or old letters would stay among the new. A
    // request without input or board yields an empty list and so the no-letters notice.
    if (pool_) pool_->ReturnAllObjectsToPool();
    const std::u32string letters = LettersToOffer(inData ? inData->board.get() : nullptr);
    if (noLettersToShow) noLettersToShow->SetActive(letters.empty());
    for (std::size_t i = 0; i < letters.size() && pool_; ++i) {
        GameObject* g = pool_->GetObject();
        if (!g) continue;
        // A copy handed out again keeps its old place; the buttons must read in code order.
        g->SetAsLastSibling();
        if (LetterPickerButton* item = g->GetComponent<LetterPickerButton>()) {
            item->index = static_cast<int>(i);
            item->Setup(letters[i]);
        }
    }
    if (panel) panel->SetActive(true);
    Log::Info("[LetterPickerPanel] Offering " + std::to_string(letters.size()) + " letters");
}

std::u32string LetterPickerPanel::shownLetters() const {
    std::u32string letters;
    if (!letterButtonContainer) return letters;
    for (const auto& child : letterButtonContainer->children()) {
        // Copies resting in the pool must not count as shown.
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        if (const LetterPickerButton* item = child->GetComponent<LetterPickerButton>()) letters.push_back(item->letter());
    }
    return letters;
}

void LetterPickerPanel::OnLetterButtonSelected(int /*index*/, char32_t letter) { CloseWith(false, letter); }

void LetterPickerPanel::ClickedCancel() { CloseWith(true, 0); }

void LetterPickerPanel::CloseWith(bool cancelled, char32_t letter) {
    if (!open_) return;
    // Cleared before the manager is told, so if closing leads to a new request, Update can open
    // the panel again.
    open_ = false;
    if (panel) panel->SetActive(false);
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    if (cancelled)
        popups->Close(kPopupId, true);
    else
        popups->Close<HighlightLetterPopupData>(false, {letter});
}

}  // namespace lg
