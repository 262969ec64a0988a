// Boards from codes: a shared board, the daily puzzle and a made puzzle are played in the game
// manager's Code mode, which never touches category progress, coins or counters.
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/game/code_play.h"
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

// Turns a code's text into a board on the game manager's screen and handles the end of that game.
// PlayCode parses and prepares the code, switches the manager to Code mode, then resumes a board
// in progress, starts a ready-made one or requests a search whose result comes back through
// OnBoardDelivered. All three routes end in StartBoard. The manager owns the board, mode and save
// tables, while the daily day and difficulty, the puzzle title and the pending recipe are kept
// here until Leave clears them.
constexpr const char* kGameScreen = "game";

}  // namespace

// Returns a full copy, so a recipe prepared from it points into that copy and its category pointer
// must not outlive it.
CodeContent CodePlay::CodeContentOf() const {
    CodeContent content;
    content.characters = owner_.characters;
    content.blocklist = owner_.blocklist;
    content.categories = owner_.categoryInfos;
    content.difficulties = owner_.difficultyInfos;
    return content;
}

// An injected clock_ takes precedence over the system clock. Both give Unix seconds, cut to whole
// UTC days: 86399 is still day 0 and 86400 is day 1.
std::int64_t CodePlay::Today() const {
    const std::int64_t now = clock_ ? clock_()
                                    : std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count();
    return CivilDate::FromUnixSeconds(now).DaysSinceEpoch();
}

// An empty string stands for failure, and the reason is dropped; PlayDaily tests for it and puts
// its own message in place.
std::string CodePlay::DailyCode(int difficultyIndex) const {
    auto code = CodeBoards::Daily(CodeContentOf(), CivilDate::FromDays(Today()), difficultyIndex);
    return code ? code->Encode() : std::string();
}

Status CodePlay::PlayDaily(int difficultyIndex) {
    const std::string code = DailyCode(difficultyIndex);
    if (code.empty()) return Status::Fail(TextTable::Get(texts::kNoDailyPuzzle));
    return PlayCode(code, true);
}

// The code stored on the board wins. Only a numbered level in Progress mode has its code worked
// out from the level index; any other board without a code gives an empty string.
std::string CodePlay::ActiveBoardCode() const {
    if (!owner_.activeBoard_) return {};
    if (!owner_.activeBoard_->code.empty()) return owner_.activeBoard_->code;
    // A numbered level's code names its level file.
    if (owner_.activeGameMode_ == GameManager::GameMode::Progress && owner_.activeCategoryInfo_ && owner_.activeLevelIndex_ >= 0)
        return CodeBoards::ForLevel(*owner_.activeCategoryInfo_, owner_.activeLevelIndex_).Encode();
    return {};
}

// Prefers the code of the category's saved board, then the next level to play. A negative next
// level falls back to the last one: with 20 level files that is index 19. With no files the index
// becomes -1 and the result is empty.
std::string CodePlay::ShareCodeOf(const CategoryInfo& category) {
    if (auto board = owner_.GetSavedBoard(category, -1); board && !board->code.empty()) return board->code;
    const int next = owner_.NextLevelToPlay(category);
    const int level = next >= 0 ? next : static_cast<int>(category.levelFiles.size()) - 1;
    if (level < 0) return {};
    return CodeBoards::ForLevel(category, level).Encode();
}

Status CodePlay::PlayCode(std::string_view text, bool daily) {
    auto code = BoardCode::FromInput(text);
    if (!code) return Status::Fail(code.error());
    const CodeContent content = CodeContentOf();
    auto recipe = CodeBoards::Prepare(*code, content);
    if (!recipe) return Status::Fail(recipe.error());

    // Reached only once the code has parsed and been prepared, so a refused code leaves the
    // current game untouched. The elapsed time is kept here, while the old board is still the
    // active one.
    owner_.KeepElapsed();
    owner_.AbandonCasualRequest();
    const std::string codeText = code->Encode();
    CategoryInfo shown;
    if (recipe->category) {
        shown = *recipe->category;
    } else {
        // A made puzzle belongs to no category: it takes the look of the first and shows its title.
        if (!owner_.categoryInfos.empty()) shown = owner_.categoryInfos.front();
        // Without this the puzzle would carry the save id of the category whose look it borrows.
        shown.saveId.clear();
        shown.displayName = code->title;
    }
    owner_.activeCategoryInfo_ = std::move(shown);
    owner_.activeDifficultyIndex_ = code->kind == BoardCode::Kind::Difficulty ? code->difficulty : -1;
    // Stays -1 even for a level code, so the board is not taken for a numbered level of the
    // category.
    owner_.activeLevelIndex_ = -1;
    owner_.activeGameMode_ = GameManager::GameMode::Code;
    activeDailyDifficulty_ = daily ? code->difficulty : -1;
    activeDailyDay_ = daily ? Today() : 0;
    activePuzzleTitle_ = code->kind == BoardCode::Kind::Custom ? code->title : std::string();
    Log::Info("GameManager", "Playing the board of code " + codeText);

    // The board of the same code still in progress is played on.
    const std::string key = owner_.ActiveSaveKey();
    std::shared_ptr<Board> saved;
    if (auto it = owner_.boardsInProgress_.find(key); it != owner_.boardsInProgress_.end()) saved = it->second;
    if (!saved)
        if (auto it = owner_.savedBoards_.find(key); it != owner_.savedBoards_.end()) {
            auto parsed = Board::FromRecord(it->second);
            // The record leaves the table whether or not it parses. From here the board lives on
            // only if its code matches below.
            owner_.savedBoards_.erase(it);
            if (parsed) saved = std::make_shared<Board>(std::move(*parsed));
        }
    if (saved && saved->code == codeText) {
        owner_.boardsInProgress_[key] = saved;
        StartBoard(saved);
        owner_.ShowGameScreen();
        return Status::Ok();
    }
    // No board is resumed past this point, so seconds left under this key by an earlier board must
    // not count towards the new one.
    owner_.playRecord_.BoardSeconds().erase(key);

    if (recipe->ready) {
        auto board = std::make_shared<Board>(*recipe->ready);
        board->code = codeText;
        owner_.boardsInProgress_[key] = board;
        StartBoard(board);
        owner_.ShowGameScreen();
        return Status::Ok();
    }
    if (owner_.characterGrid) owner_.characterGrid->Clear();
    if (owner_.wordList) owner_.wordList->Clear();
    owner_.activeGameState_ = GameManager::GameState::GeneratingBoard;
    if (owner_.loadingIndicator) owner_.loadingIndicator->SetActive(true);
    pendingRecipe_ = *recipe;
    pendingRecipe_->category = nullptr;  // it pointed into this call's copy of the content
    Ref<GameManager> self(&owner_);
    // Numbers the request so that a late answer can be told apart. If this call takes 5 and a
    // later one takes 6, the board delivered with 5 no longer matches and is dropped.
    const std::uint64_t request = ++owner_.casualRequest_;
    BoardCreator::Callback delivered = [self, request](std::shared_ptr<Board> board) {
        if (self) self->Codes().OnBoardDelivered(request, std::move(board));
    };
    owner_.ShowGameScreen();
    // With no requester the failure takes the same path as a search that found nothing. The call
    // still returns Ok, because the player is told from OnBoardDelivered.
    if (!owner_.boardRequester_) {
        delivered(nullptr);
        return Status::Ok();
    }
    owner_.boardRequester_(recipe->config, std::move(delivered));
    return Status::Ok();
}

void CodePlay::OnBoardDelivered(std::uint64_t request, std::shared_ptr<Board> board) {
    // The recipe test also drops a second delivery of the same request, since the first one
    // empties pendingRecipe_, and one that arrives after Leave.
    if (request != owner_.casualRequest_ || owner_.activeGameMode_ != GameManager::GameMode::Code || !pendingRecipe_) {
        Log::Info("GameManager", "A code's board arrived for a game that is no longer played; it is dropped");
        return;
    }
    // Copied out first because the reset destroys the stored recipe, which is still needed below.
    const CodeBoards::Recipe recipe = *pendingRecipe_;
    pendingRecipe_.reset();
    Status accepted = board ? CodeBoards::Accept(*board, recipe, CodeContentOf())
                            : Status::Fail(TextTable::Get(texts::kNoBoardForCode));
    if (!accepted) {
        Log::Error("GameManager", "The board of code " + recipe.code.Encode() + " is refused: " + accepted.error());
        owner_.OnCasualBoardCreated(nullptr);  // tells the player and goes back
        return;
    }
    CodeBoards::RestoreWordText(*board, recipe.config.words);
    if (recipe.code.kind == BoardCode::Kind::Difficulty) board->difficultyIndex = recipe.code.difficulty;
    board->code = recipe.code.Encode();
    owner_.boardsInProgress_[owner_.ActiveSaveKey()] = board;
    StartBoard(board);
    if (owner_.loadingIndicator) owner_.loadingIndicator->SetActive(false);
}

void CodePlay::StartBoard(const std::shared_ptr<Board>& board) {
    owner_.SetupGame(board);
    owner_.ResetWordBottomCover();
}

// Difficulty 0 is a valid daily, so -1 marks a game that is not one.
bool CodePlay::PlayingDaily() const {
    return owner_.ActiveGameMode() == GameManager::GameMode::Code && activeDailyDifficulty_ >= 0;
}

// Dropping the pending recipe also makes OnBoardDelivered ignore a search still under way.
void CodePlay::Leave() {
    activeDailyDifficulty_ = -1;
    activeDailyDay_ = 0;
    activePuzzleTitle_.clear();
    pendingRecipe_.reset();
}

void CodePlay::Completed(int seconds, int bestBefore, bool newBest) {
    const std::string code = ActiveBoardCode();
    owner_.boardsInProgress_.erase(owner_.ActiveSaveKey());
    const bool daily = PlayingDaily();
    if (daily) {
        // The day is the one stored when play began, so a puzzle started before midnight UTC and
        // finished after it counts for the day it was started.
        owner_.playRecord_.RecordDaily(activeDailyDay_, activeDailyDifficulty_, seconds);
        if (onDailyCompleted) onDailyCompleted(activeDailyDay_, activeDailyDifficulty_, seconds);
        // Online, the day's list gets the result and the popup the player's place.
        if (DataMgr::instance && CommonMgr::Exists()) {
            const int words = owner_.activeBoard_ ? static_cast<int>(owner_.activeBoard_->words.size()) : 0;
            owner_.StartRoutine(DataMgr::instance->ReportDaily(
                CivilDate::FromDays(activeDailyDay_).ToString(), activeDailyDifficulty_, seconds, words,
                [](int place, int players) {
                    // The answer may come after the popup has closed, so it is looked up again
                    // here and the place is shown only if it is open.
                    PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
                    auto* popup = popups ? dynamic_cast<LevelCompletedPopup*>(popups->GetPopupById(LevelCompletedPopupData::kId))
                                         : nullptr;
                    if (popup && popups->IsOpen(LevelCompletedPopupData::kId)) popup->ShowDailyPlace(place, players);
                }));
        }
    }
    Log::Info("GameManager", "The board of code " + code + " is complete in " + std::to_string(seconds) + " s");
    LevelCompletedPopupData::In in;
    in.seconds = seconds;
    in.bestSeconds = newBest ? seconds : bestBefore;
    // A negative bestBefore means there was no earlier time. A first finish in 95 s shows 95 as
    // the best but is not announced as a new one; beating 120 with 95 is.
    in.newBest = newBest && bestBefore >= 0;
    in.code = code;
    in.codeBoard = true;
    in.daily = daily;
    in.title = activePuzzleTitle_;
    Ref<GameManager> self(&owner_);
    if (PopupManager* popups = PopupManager::Instance())
        popups->Show<LevelCompletedPopupData>(in, [self](bool cancelled, const LevelCompletedPopupData::Out* out) {
            if (self) self->OnLevelCompletedPopupClosed(cancelled, out);
        });
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play("level-complete");
    // Comes after the finished board is removed and a daily result recorded, so the save sees both
    // changes.
    if (SaveManager* saves = SaveManager::Instance()) saves->Save();
}

}  // namespace lg
