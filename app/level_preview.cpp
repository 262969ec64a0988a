/*
 * Plays a single board straight from a level file and shows how far the player has got. Start
 * reads and parses the file and hands the board to the game manager; Update then watches the found
 * words on that same shared board. If either step of loading fails, the title shows why and board_
 * stays null, which keeps Update idle.
 */
#include "app/level_preview.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "src/game/game_manager.h"
#include "src/support/texts.h"

namespace lg {

void LevelPreview::Start() {
    // A board record is small: a device or a pipe given as the level is refused, never read on.
    auto text = ReadTextFile(levelFile, BoardChecker::kMaxRecordBytes);
    if (!text.ok()) {
        Log::Error("LevelPreview", "Cannot read level file " + levelFile + ": " + text.error());
        if (title) title->SetText(TextTable::Get(texts::kCannotReadLevel));
        return;
    }
    auto board = Board::FromText(*text);
    if (!board.ok()) {
        Log::Error("LevelPreview", levelFile + " is not a valid board: " + board.error());
        if (title) title->SetText(TextTable::Get(texts::kNotAValidBoard));
        return;
    }
    board_ = std::make_shared<Board>(std::move(*board));
    if (gameManager) gameManager->SetupGame(board_);
    Log::Info("LevelPreview", "Showing " + levelFile + " (" + std::to_string(board_->rows) + " x " +
              std::to_string(board_->cols) + ", " + std::to_string(board_->words.size()) + " words)");
}

void LevelPreview::Update() {
    if (!board_) return;
    const int found = static_cast<int>(board_->foundWords.size());
    const int total = static_cast<int>(board_->words.size());
    // The counter text is rebuilt only when the number of found words has changed, not on every
    // frame.
    if (found == shownFound_) return;
    shownFound_ = found;
    if (counter) counter->SetText(TextTable::Format(texts::kWordsFound, {std::to_string(found), std::to_string(total)}));
    // A board without words would otherwise count as complete at 0 of 0. The flag lets the banner
    // and the sound come only once.
    if (!complete_ && total > 0 && found >= total) {
        complete_ = true;
        if (completeBanner) completeBanner->SetActive(true);
        if (SoundManager::Exists()) SoundManager::Instance()->Play("level-complete");
        Log::Info("LevelPreview", "Board complete: " + levelFile);
    }
}

}  // namespace lg
