#include "src/game/casual_play.h"

#include <cstdint>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/game/code_boards.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/word_list.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"

namespace lg {

namespace {

constexpr const char* kGameScreenId = "game";

std::string SaveIdOf(const CategoryInfo* category) { return category ? category->saveId : std::string(); }

}  // namespace

void CasualPlay::Start(const CategoryInfo& category, int difficultyIndex) {
    const int difficultyCount = static_cast<int>(owner_.difficultyInfos.size());
    if (difficultyIndex < 0 || difficultyIndex >= difficultyCount) {
        Log::Error("GameManager", "StartCasual: difficulty index " + std::to_string(difficultyIndex) +
                   " is outside the " + std::to_string(difficultyCount) + " difficulties");
        return;
    }
    owner_.KeepElapsed();
    CategoryInfo active = category;
    owner_.activeCategoryInfo_ = std::move(active);
    owner_.activeDifficultyIndex_ = difficultyIndex;
    owner_.activeLevelIndex_ = -1;
    owner_.activeGameMode_ = GameManager::GameMode::Casual;
    owner_.codes_.Leave();

    if (owner_.characterGrid) owner_.characterGrid->Clear();
    if (owner_.wordList) owner_.wordList->Clear();
    Generate(owner_.difficultyInfos[static_cast<std::size_t>(difficultyIndex)]);
    // The screen comes up at once, empty, with the loading indicator; the board arrives later.
    owner_.ShowGameScreen();
}

void CasualPlay::Continue(const CategoryInfo& category) {
    std::shared_ptr<Board> board = owner_.GetSavedBoard(category, -1);
    if (!board) {
        Log::Error("GameManager", "ContinueCasual: There is no saved casual board for category " + category.saveId);
        return;
    }
    owner_.KeepElapsed();
    Abandon();
    CategoryInfo active = category;
    owner_.activeCategoryInfo_ = std::move(active);
    owner_.activeDifficultyIndex_ = board->difficultyIndex;
    owner_.activeLevelIndex_ = -1;
    owner_.activeGameMode_ = GameManager::GameMode::Casual;
    owner_.codes_.Leave();
    owner_.SetupGame(board);
    owner_.ShowGameScreen();
}

void CasualPlay::Generate(const DifficultyInfo& difficulty) {
    // Every casual board is the board of a code (a fresh seed), so it can be shared: the code's
    // seed draws the words and every choice of the search, the same way on every build. The pick
    // passes over a line that could never share the board fairly with those already picked (it
    // hides in one, one hides in it, a palindrome, a blocked word), so the board does not come up
    // short.
    CodeContent content = owner_.codes_.CodeContentOf();
    content.difficulties = {difficulty};
    BoardCreator::BoardConfig config;
    pendingCode_.clear();
    pendingWords_.clear();
    if (owner_.activeCategoryInfo_) {
        const CategoryInfo& category = *owner_.activeCategoryInfo_;
        const auto seed = static_cast<std::uint32_t>(Random::Source().NextU64());
        BoardCode code = CodeBoards::ForDifficulty(content, category, 0, seed);
        auto recipe = CodeBoards::PrepareFor(code, content, category);
        if (recipe) config = std::move(recipe->config);
        pendingWords_ = config.words;
        // The shareable code names the difficulty by its place among the game's.
        code.difficulty = owner_.activeDifficultyIndex_;
        if (recipe && CodeBoards::Prepare(code, owner_.codes_.CodeContentOf())) pendingCode_ = code.Encode();
    }

    owner_.activeGameState_ = GameManager::GameState::GeneratingBoard;
    if (owner_.loadingIndicator) owner_.loadingIndicator->SetActive(true);
    Ref<GameManager> self(&owner_);
    const std::uint64_t request = NextRequest();
    BoardCreator::Callback delivered = [self, request, category = SaveIdOf(owner_.ActiveCategoryInfo())](
                                           std::shared_ptr<Board> board) {
        if (self) self->casual_.Delivered(request, category, std::move(board));
    };
    if (!requester_) {
        Log::Error("GameManager", "GenerateRandomBoard: there is no board creator to ask");
        delivered(nullptr);
        return;
    }
    requester_(std::move(config), std::move(delivered));
}

bool CasualPlay::Send(BoardCreator::BoardConfig config, BoardCreator::Callback delivered) const {
    if (!requester_) return false;
    requester_(std::move(config), std::move(delivered));
    return true;
}

void CasualPlay::Created(std::shared_ptr<Board> board) {
    if (!board) {
        // The search can fail; do not leave the player behind a spinner that never goes away,
        // tell them, and take them back to the menu they asked from.
        if (owner_.loadingIndicator) owner_.loadingIndicator->SetActive(false);
        Log::Error("GameManager", "No casual board could be generated for category " +
                   SaveIdOf(owner_.ActiveCategoryInfo()));
        PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
        if (popups && popups->GetPopupById(GameManager::kBoardFailedPopupId)) {
            popups->Show(GameManager::kBoardFailedPopupId, [](bool, const PopupData&) {
                ScreenManager* screens = ScreenManager::Instance();
                if (screens && screens->CurrentScreenId() == kGameScreenId) screens->Back();
            });
        } else if (ScreenManager* screens = ScreenManager::Instance();
                   screens && screens->CurrentScreenId() == kGameScreenId) {
            screens->Back();
        }
        return;
    }
    board->difficultyIndex = owner_.activeDifficultyIndex_;
    if (board->code.empty()) board->code = pendingCode_;
    CodeBoards::RestoreWordText(*board, pendingWords_);
    owner_.Record().BoardSeconds().erase(owner_.ActiveSaveKey());
    owner_.SetupGame(board);
    if (owner_.activeCategoryInfo_) owner_.SetBoardInProgress(board, *owner_.activeCategoryInfo_, -1);
    if (owner_.loadingIndicator) owner_.loadingIndicator->SetActive(false);
}

void CasualPlay::Delivered(std::uint64_t request, const std::string& category, std::shared_ptr<Board> board) {
    const bool latest = IsLatest(request);
    // The player may have gone back and picked another category meanwhile: filed under that one,
    // this category's words would become the other's casual board.
    if (!latest || SaveIdOf(owner_.ActiveCategoryInfo()) != category) {
        if (latest && owner_.loadingIndicator) owner_.loadingIndicator->SetActive(false);
        Log::Info("GameManager", "A casual board arrived for a game that is no longer played; it is dropped");
        return;
    }
    Created(std::move(board));
}

void CasualPlay::Abandon() {
    if (owner_.activeGameState_ != GameManager::GameState::GeneratingBoard) return;
    // Without this the late board would replace the level now on the play field.
    ++request_;
    BoardCreator::Stop();
    if (owner_.loadingIndicator) owner_.loadingIndicator->SetActive(false);
}

}  // namespace lg
