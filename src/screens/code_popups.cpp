/*
 * Turns typed text into boards by way of the game manager's code boards. One popup hands the typed
 * code straight to PlayCode; the other splits the words, makes a puzzle, builds its board for the
 * preview and keeps its code. Share and Play run the preview step first, and that makes a new
 * puzzle only when the fields have changed, so they use the board the player has seen. A refusal
 * shows its reason and leaves the popup open.
 */
#include "src/screens/code_popups.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "src/game/code_boards.h"
#include "src/game/game_manager.h"
#include "src/game/level_completed_popup.h"
#include "src/support/texts.h"

namespace lg {

// ------------------------------------------------------------------------------------ play a code

void PlayCodePopup::Start() {
    if (playButton) playButton->onClick().AddListener(*this, [this] { ClickedPlay(); });
    if (closeButton) closeButton->onClick().AddListener(*this, [this] { Hide(true); });
    if (codeField) codeField->onSubmit().AddListener(*this, [this](const std::string&) { ClickedPlay(); });
}

void PlayCodePopup::OnShowing(const PopupData&) {
    if (messageText) messageText->SetText("");
    if (codeField) codeField->SetText("");
}

void PlayCodePopup::ClickedPlay() {
    if (!codeField || !GameManager::Exists()) return;
    const std::string text = codeField->text();
    const Status played = GameManager::Instance()->Codes().PlayCode(text);
    if (!played) {
        if (messageText) messageText->SetText(played.error());
        Log::Info("PlayCodePopup", "A code was refused: " + played.error());
        return;
    }
    // Reached only once the code was accepted; false marks the popup as not cancelled, unlike the
    // close button's true.
    Hide(false);
}

// ------------------------------------------------------------------------------------ make a puzzle

std::vector<std::string> MakePuzzlePopup::SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        // Trims blanks at both ends, keeps those inside a word and drops a part that is all
        // blanks: "ICE CREAM, ,CAT" gives "ICE CREAM" and "CAT".
        const auto first = word.find_first_not_of(" \t");
        if (first != std::string::npos) words.push_back(word.substr(first, word.find_last_not_of(" \t") - first + 1));
        word.clear();
    };
    for (char c : text) {
        // A "\r\n" line end flushes twice; the second part is empty and is dropped.
        if (c == ',' || c == ';' || c == '\n' || c == '\r') flush();
        else word.push_back(c);
    }
    // The last word usually has no separator after it and would be lost without this.
    flush();
    return words;
}

void MakePuzzlePopup::Start() {
    if (previewButton) previewButton->onClick().AddListener(*this, [this] { ClickedPreview(); });
    if (shareButton) shareButton->onClick().AddListener(*this, [this] { ClickedShare(); });
    if (playButton) playButton->onClick().AddListener(*this, [this] { ClickedPlay(); });
    if (closeButton) closeButton->onClick().AddListener(*this, [this] { Hide(true); });
}

void MakePuzzlePopup::OnShowing(const PopupData&) {
    // The fields keep their text between openings, so emptying the code is what makes the next
    // preview build a new puzzle.
    code_.clear();
    madeFrom_.clear();
    if (messageText) messageText->SetText(TextTable::Get(texts::kPuzzleHelp));
    if (previewText) previewText->SetText("");
}

bool MakePuzzlePopup::ClickedPreview() {
    if (!GameManager::Exists() || !titleField || !wordsField) return false;
    // The line break marks where the title ends, so title "AB" with word "C" differs from title
    // "A" with word "BC".
    const std::string from = titleField->text() + "\n" + wordsField->text();
    // Unchanged text keeps the puzzle it made. Going on would draw a new seed, and Share or Play
    // could then use a different board from the one on screen.
    if (!code_.empty() && from == madeFrom_) return true;
    // Dropped before the attempt, so a failure leaves no code from the older text behind.
    code_.clear();
    const GameManager& gm = *GameManager::Instance();
    const CodeContent content = gm.Codes().CodeContentOf();
    // The cast keeps the low 32 bits of the random number.
    const auto seed = static_cast<std::uint32_t>(Random::Source().NextU64());
    auto made = CodeBoards::MakePuzzle(content, titleField->text(), SplitWords(wordsField->text()), seed);
    if (!made) {
        if (messageText) messageText->SetText(made.error());
        if (previewText) previewText->SetText("");
        return false;
    }
    // Built before the code is kept, so a puzzle whose board can't be built is refused here with
    // its reason; the board then supplies the preview.
    auto board = CodeBoards::Build(*made, content);
    if (!board) {
        if (messageText) messageText->SetText(board.error());
        return false;
    }
    // The code and the text it came from are stored together, and only after both steps succeeded,
    // which is what the early return above relies on.
    code_ = made->Encode();
    madeFrom_ = from;
    if (messageText)
        messageText->SetText(TextTable::Format(texts::kPuzzleMade, {made->title, std::to_string(made->words.size()),
                                                                  std::to_string(made->rows), std::to_string(made->cols)}));
    std::string grid;
    for (const auto& row : board->boardCharacters) {
        for (std::size_t c = 0; c < row.size(); ++c) grid += (c ? " " : "") + Board::LetterText(row[c]);
        grid += "\n";
    }
    if (previewText) {
        // As large as the preview's room allows for the board's size.
        previewText->SetFontSize(std::clamp(520 / std::max(made->rows, made->cols), 22, 60));
        previewText->SetText(grid);
    }
    Log::Info("MakePuzzlePopup", "Made the puzzle " + code_);
    return true;
}

void MakePuzzlePopup::ClickedShare() {
    // A failed preview has already put its reason in messageText, so nothing is written over it.
    if (!ClickedPreview()) return;
    if (messageText) messageText->SetText(LevelCompletedPopup::ShareCode(code_));
}

void MakePuzzlePopup::ClickedPlay() {
    if (!ClickedPreview() || !GameManager::Exists()) return;
    // Played through its code, the same way as a code typed into the other popup.
    const Status played = GameManager::Instance()->Codes().PlayCode(code_);
    if (!played) {
        if (messageText) messageText->SetText(played.error());
        return;
    }
    Hide(false);
}

}  // namespace lg
