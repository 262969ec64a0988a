// The game manager's boards from codes: a shared board, the daily puzzle and a made puzzle are
// played in the Code mode, which never touches category progress, coins or counters; and the
// elapsed time of every board with the best time of each kind.
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/word_list.h"
#include "src/audio/sound_manager.h"
#include "src/common/common_mgr.h"
#include "src/online/data_mgr.h"
#include "src/persistence/save_manager.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/support/texts.h"

namespace lg {

namespace {

constexpr const char* kGameScreen = "game";

}  // namespace

// Builds a fresh bundle from the manager's settings on each call. Pointers taken into it, such as
// a recipe's category, last only as long as the caller keeps the bundle.
CodeContent GameManager::CodeContentOf() const {
    CodeContent content;
    content.characters = characters;
    content.blocklist = blocklist;
    content.categories = categoryInfos;
    content.difficulties = difficultyInfos;
    return content;
}

// Gives the day as a count of days, so it can be stored and put into keys as a plain number. A set
// clock_ replaces the system clock and must return Unix seconds.
std::int64_t GameManager::Today() const {
    const std::int64_t now = clock_ ? clock_()
                                    : std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count();
    return CivilDate::FromUnixSeconds(now).DaysSinceEpoch();
}

// An empty string means no daily puzzle could be made for this difficulty; PlayDaily turns that
// into a message for the player.
std::string GameManager::DailyCode(int difficultyIndex) const {
    auto code = CodeBoards::Daily(CodeContentOf(), CivilDate::FromDays(Today()), difficultyIndex);
    return code ? code->Encode() : std::string();
}

Status GameManager::PlayDaily(int difficultyIndex) {
    const std::string code = DailyCode(difficultyIndex);
    if (code.empty()) return Status::Fail(TextTable::Get(texts::kNoDailyPuzzle));
    return PlayCode(code, true);
}

// The board's own code comes first, then the code of the level file in Progress mode. A casual
// board that carries no code gives an empty string.
std::string GameManager::ActiveBoardCode() const {
    if (!activeBoard_) return {};
    if (!activeBoard_->code.empty()) return activeBoard_->code;
    // A numbered level's code names its level file.
    if (activeGameMode_ == GameMode::Progress && activeCategoryInfo_ && activeLevelIndex_ >= 0)
        return CodeBoards::ForLevel(*activeCategoryInfo_, activeLevelIndex_).Encode();
    return {};
}

// Prefers the casual board in progress, then the next level to play, then the last level. With 20
// level files all completed, NextLevelToPlay gives -1 and level 19 is shared; with no files the
// level is -1 and the result is empty.
std::string GameManager::ShareCodeOf(const CategoryInfo& category) {
    if (auto board = GetSavedBoard(category, -1); board && !board->code.empty()) return board->code;
    const int next = NextLevelToPlay(category);
    const int level = next >= 0 ? next : static_cast<int>(category.levelFiles.size()) - 1;
    if (level < 0) return {};
    return CodeBoards::ForLevel(category, level).Encode();
}

// Names the slot for the active game's board and seconds. Each daily difficulty has one slot, such
// as "daily_2", without the day, and all other codes share kCodeBoardKey. A slot can therefore
// hold another code's board, which is why PlayCode compares codes before resuming.
std::string GameManager::ActiveSaveKey() const {
    switch (activeGameMode_) {
        case GameMode::Code:
            return activeDailyDifficulty_ >= 0 ? "daily_" + std::to_string(activeDailyDifficulty_) : kCodeBoardKey;
        case GameMode::Progress:
            return activeCategoryInfo_ ? GetSaveKey(*activeCategoryInfo_, activeLevelIndex_) : std::string();
        case GameMode::Casual: break;
    }
    return activeCategoryInfo_ ? GetSaveKey(*activeCategoryInfo_, -1) : std::string();
}

// Unlike the save key, a daily key includes the day, so each day's puzzle has its own best time:
// day 20000 at difficulty 1 gives "daily_20000_1", while its save slot is "daily_1".
std::string GameManager::BestTimeKey() const {
    switch (activeGameMode_) {
        case GameMode::Code:
            if (activeDailyDifficulty_ >= 0)
                return "daily_" + std::to_string(activeDailyDay_) + "_" + std::to_string(activeDailyDifficulty_);
            return "code_" + ActiveBoardCode();
        case GameMode::Progress: return "level_" + ActiveSaveKey();
        case GameMode::Casual: break;
    }
    return "casual_" + SaveIdOf(ActiveCategoryInfo()) + "_" + std::to_string(activeDifficultyIndex_);
}

void GameManager::KeepElapsed() {
    // A board with all its words found is finished, so it leaves no seconds to resume from.
    if (!activeBoard_ || activeBoard_->foundWords.size() >= activeBoard_->words.size()) return;
    // While a board is being generated the mode and key already belong to the new game, so writing
    // elapsed_ here would put the old board's time in the new game's slot.
    if (activeGameState_ != GameState::BoardActive) return;
    const std::string key = ActiveSaveKey();
    if (!key.empty()) playRecord_.BoardSeconds()[key] = static_cast<int>(elapsed_);
}

Status GameManager::PlayCode(std::string_view text, bool daily) {
    // Both the parsing and the recipe are checked before any state changes, so a refused code
    // leaves the current game as it was.
    auto code = BoardCode::FromInput(text);
    if (!code) return Status::Fail(code.error());
    const CodeContent content = CodeContentOf();
    auto recipe = CodeBoards::Prepare(*code, content);
    if (!recipe) return Status::Fail(recipe.error());

    // Must run before the mode, category and daily fields change below, because ActiveSaveKey
    // reads them to find the slot of the board being left.
    KeepElapsed();
    AbandonCasualRequest();
    const std::string codeText = code->Encode();
    CategoryInfo shown;
    if (recipe->category) {
        shown = *recipe->category;
    } else {
        // A made puzzle belongs to no category: it takes the look of the first and shows its title.
        if (!categoryInfos.empty()) shown = categoryInfos.front();
        shown.saveId.clear();
        shown.displayName = code->title;
    }
    activeCategoryInfo_ = std::move(shown);
    activeDifficultyIndex_ = code->kind == BoardCode::Kind::Difficulty ? code->difficulty : -1;
    activeLevelIndex_ = -1;
    activeGameMode_ = GameMode::Code;
    // The daily fields have to be set before ActiveSaveKey is called below; a difficulty of -1
    // marks a code that is not the daily puzzle.
    activeDailyDifficulty_ = daily ? code->difficulty : -1;
    activeDailyDay_ = daily ? Today() : 0;
    activePuzzleTitle_ = code->kind == BoardCode::Kind::Custom ? code->title : std::string();
    Log::Info("[GameManager] Playing the board of code " + codeText);

    // The board of the same code still in progress is played on.
    const std::string key = ActiveSaveKey();
    std::shared_ptr<Board> saved;
    // An already opened board wins over its saved record. Opening a record takes it out of
    // savedBoards_, so the board is not held in both maps.
    if (auto it = boardsInProgress_.find(key); it != boardsInProgress_.end()) saved = it->second;
    if (!saved)
        if (auto it = savedBoards_.find(key); it != savedBoards_.end()) {
            auto parsed = Board::FromRecord(it->second);
            savedBoards_.erase(it);
            if (parsed) saved = std::make_shared<Board>(std::move(*parsed));
        }
    // The slot may hold yesterday's daily or a different shared board; only an equal code is
    // resumed.
    if (saved && saved->code == codeText) {
        boardsInProgress_[key] = saved;
        StartCodeBoard(saved);
        ShowGameScreen();
        return Status::Ok();
    }
    // The seconds kept in this slot belong to the board being replaced and must not count toward
    // the new one.
    playRecord_.BoardSeconds().erase(key);

    if (recipe->ready) {
        auto board = std::make_shared<Board>(*recipe->ready);
        board->code = codeText;
        boardsInProgress_[key] = board;
        StartCodeBoard(board);
        ShowGameScreen();
        return Status::Ok();
    }
    if (characterGrid) characterGrid->Clear();
    if (wordList) wordList->Clear();
    activeGameState_ = GameState::GeneratingBoard;
    if (loadingIndicator) loadingIndicator->SetActive(true);
    // Kept until the delivery, which checks the board against it. It has to be set before the
    // request goes out, since a delivery without a pending recipe is dropped.
    pendingRecipe_ = *recipe;
    pendingRecipe_->category = nullptr;  // it pointed into this call's copy of the content
    Ref<GameManager> self(this);
    // Raising the counter makes earlier requests stale: if it goes from 4 to 5, a board arriving
    // with 4 is dropped.
    const std::uint64_t request = ++casualRequest_;
    BoardCreator::Callback delivered = [self, request](std::shared_ptr<Board> board) {
        if (self) self->OnCodeBoardDelivered(request, std::move(board));
    };
    ShowGameScreen();
    // Without a requester the null delivery takes the same path as a failed generation, so the
    // player is told there too.
    if (!boardRequester_) {
        delivered(nullptr);
        return Status::Ok();
    }
    boardRequester_(recipe->config, std::move(delivered));
    return Status::Ok();
}

void GameManager::OnCodeBoardDelivered(std::uint64_t request, std::shared_ptr<Board> board) {
    // The recipe is also cleared by LeaveCodeMode and by the first delivery, so a late or repeated
    // delivery ends here without touching the current game.
    if (request != casualRequest_ || activeGameMode_ != GameMode::Code || !pendingRecipe_) {
        Log::Info("[GameManager] A code's board arrived for a game that is no longer played; it is dropped");
        return;
    }
    const CodeBoards::Recipe recipe = *pendingRecipe_;
    pendingRecipe_.reset();
    // The board is checked before it is stored or shown; a null board counts as a refusal.
    Status accepted = board ? CodeBoards::Accept(*board, recipe, CodeContentOf())
                            : Status::Fail(TextTable::Get(texts::kNoBoardForCode));
    if (!accepted) {
        Log::Error("[GameManager] The board of code " + recipe.code.Encode() + " is refused: " + accepted.error());
        OnCasualBoardCreated(nullptr);  // tells the player and goes back
        return;
    }
    CodeBoards::RestoreWordText(*board, recipe.config.words);
    if (recipe.code.kind == BoardCode::Kind::Difficulty) board->difficultyIndex = recipe.code.difficulty;
    // The code goes on before the board is stored, because PlayCode recognises a board to resume
    // by it.
    board->code = recipe.code.Encode();
    boardsInProgress_[ActiveSaveKey()] = board;
    StartCodeBoard(board);
    if (loadingIndicator) loadingIndicator->SetActive(false);
}

void GameManager::StartCodeBoard(const std::shared_ptr<Board>& board) {
    SetupGame(board);
    ResetWordBottomCover();
}

// Clears what only a code game uses. Dropping the pending recipe also makes a board still on its
// way unwanted.
void GameManager::LeaveCodeMode() {
    activeDailyDifficulty_ = -1;
    activeDailyDay_ = 0;
    activePuzzleTitle_.clear();
    pendingRecipe_.reset();
}

void GameManager::CodeBoardCompleted(int seconds, int bestBefore, bool newBest) {
    // Read while the mode and daily fields still describe the finished board; the erase below
    // depends on them for its key too.
    const std::string code = ActiveBoardCode();
    boardsInProgress_.erase(ActiveSaveKey());
    const bool daily = PlayingDaily();
    if (daily) {
        playRecord_.RecordDaily(activeDailyDay_, activeDailyDifficulty_, seconds);
        if (onDailyCompleted) onDailyCompleted(activeDailyDay_, activeDailyDifficulty_, seconds);
        // Online, the day's list gets the result and the popup the player's place.
        if (DataMgr::instance && CommonMgr::Exists()) {
            const int words = activeBoard_ ? static_cast<int>(activeBoard_->words.size()) : 0;
            StartRoutine(DataMgr::instance->ReportDaily(
                CivilDate::FromDays(activeDailyDay_).ToString(), activeDailyDifficulty_, seconds, words,
                [](int place, int players) {
                    // The answer can come after the popup was closed or the manager is gone, so
                    // both are looked up again and the place is shown only on an open popup.
                    PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
                    auto* popup = popups ? dynamic_cast<LevelCompletedPopup*>(popups->GetPopupById(LevelCompletedPopupData::kId))
                                         : nullptr;
                    if (popup && popups->IsOpen(LevelCompletedPopupData::kId)) popup->ShowDailyPlace(place, players);
                }));
        }
    }
    Log::Info("[GameManager] The board of code " + code + " is complete in " + std::to_string(seconds) + " s");
    LevelCompletedPopupData::In in;
    in.seconds = seconds;
    // A first completion shows its own time as the best but is not announced as a record: 90 s
    // with bestBefore -1 gives best 90 and newBest false, while 90 s against 100 gives best 90 and
    // newBest true.
    in.bestSeconds = newBest ? seconds : bestBefore;
    in.newBest = newBest && bestBefore >= 0;
    in.code = code;
    in.codeBoard = true;
    in.daily = daily;
    in.title = activePuzzleTitle_;
    Ref<GameManager> self(this);
    if (PopupManager* popups = PopupManager::Instance())
        popups->Show<LevelCompletedPopupData>(in, [self](bool cancelled, const LevelCompletedPopupData::Out* out) {
            if (self) self->OnLevelCompletedPopupClosed(cancelled, out);
        });
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play("level-complete");
    // Saving comes after the board's removal and the daily record, so the file holds both.
    if (SaveManager* saves = SaveManager::Instance()) saves->Save();
}

}  // namespace lg
