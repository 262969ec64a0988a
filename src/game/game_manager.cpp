#include "src/game/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/board/bonus_words.h"
#include "src/board/board_fairness.h"
#include "src/common/common_mgr.h"
#include "src/game/game_progress_record.h"
#include "src/game/word_check.h"
#include "src/game/word_file.h"
#include "src/online/data_mgr.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/persistence/save_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/word_bottom_cover.h"
#include "src/playfield/word_list.h"
#include "src/support/checked_number.h"
#include "src/support/partial_shuffle.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen.h"
#include "src/ui/screen_manager.h"
#include "src/support/texts.h"

namespace lg {

namespace {

constexpr const char* kGameScreenId = "game";
constexpr const char* kCoverInvokeName = "DrawWordBottomCover";

}  // namespace

// ---------------------------------------------------------------- creation and first frame

void GameManager::Awake() {
    // A second manager only warns (in the base); it must not read the save or touch the play field.
    if (!IsTheInstance()) return;
    if (characterGrid) characterGrid->Initialize();
    if (wordList) wordList->Initialize();
    if (SaveManager* saves = SaveManager::Instance()) {
        saves->Register(*this);
        // The player hears once that progress is not being kept; the save manager keeps trying.
        Ref<GameManager> self(this);
        saves->onSaveFailing = [self](const std::string& message) {
            if (self) self->StartRoutine(CommonMgr::ShowVeskPopup(message, "NOTICE"));
        };
    }
    if (!LoadSave()) {
        wallet_.SetCoins(startingCoins);
        wallet_.SetKeys(startingKeys);
    }
    // The countdown starts afresh on every launch, whatever the record held.
    numLevelsTillAd_ = numLevelsBetweenAds;
    Application::SetTargetFrameRate(60);
    nameRow_.InitSocialLogin();
}

void GameManager::Start() {
    if (!IsTheInstance()) return;
    Application::SetKeepAwake(true);
    // The table is fixed, so it is filled whether or not the connection already ran: a manager
    // made after the first connection would otherwise file every server counter under "".
    for (int i = 0; i < CategoryTable::kCount; ++i) ThemeName[static_cast<std::size_t>(i)] = CategoryTable::SaveId(i);
    if (restoredUnreported_) {
        restoredUnreported_ = false;
        if (CommonMgr* common = CommonMgr::Instance()) {
            // Held until the merge, and the counters agree with the levels the device kept, so a
            // refresh from them while offline loses nothing.
            common->hold_point_reports = true;
            for (int n = 1; n <= CategoryTable::kCount; ++n)
                common->Category(n) =
                    progress_.CounterWithDeviceProgress(ThemeName[static_cast<std::size_t>(n - 1)], common->Category(n));
        }
    }
    nameRow_.ShowPlayerName();
    if (CommonMgr* common = CommonMgr::Instance()) sync_.Listen(*common);
    sync_.StartServerConnection();
    // A later load of the scene in a run that has applied the server's record already.
    if (CommonMgr* common = CommonMgr::Instance(); common && common->check_version == 2) nameRow_.Release();
    RedrawUI();
}

void GameManager::Update() {
    if (!IsTheInstance()) return;
    sync_.Update();
    // The clock runs while the board is played: on the game screen, until its last word.
    ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
    if (activeGameState_ == GameState::BoardActive && activeBoard_ &&
        activeBoard_->foundWords.size() < activeBoard_->words.size() && screens &&
        screens->CurrentScreenId() == kGameScreenId)
        elapsed_ += Time::deltaTime();
}

// ---------------------------------------------------------------- level flow

void GameManager::StartLevel(const CategoryInfo& category, int levelIndex) {
    const int levelCount = static_cast<int>(category.levelFiles.size());
    if (levelIndex < 0 || levelIndex >= levelCount) {
        Log::Error("GameManager", "StartLevel: level index " + std::to_string(levelIndex) + " is outside the " +
                   std::to_string(levelCount) + " level files of category " + category.saveId);
        return;
    }
    std::shared_ptr<Board> board = GetSavedBoard(category, levelIndex);
    if (!board) board = LoadLevelFile(category.levelFiles[static_cast<std::size_t>(levelIndex)]);
    if (!board) return;  // LoadLevelFile said why; the previous game stays as it was

    KeepElapsed();
    AbandonCasualRequest();
    CategoryInfo active = category;  // category may be the active category itself
    activeCategoryInfo_ = std::move(active);
    activeDifficultyIndex_ = -1;
    activeLevelIndex_ = levelIndex;
    activeGameMode_ = GameMode::Progress;
    codes_.Leave();
    playRecord_.BoardSeconds().erase(ActiveSaveKey());

    SetupGame(board);
    // A progress board is played from its level file every time: it never stays in progress.
    SetBoardInProgress(board, *activeCategoryInfo_, levelIndex);
    boardsInProgress_.erase(GetSaveKey(*activeCategoryInfo_, levelIndex));
    ResetWordBottomCover();
    ShowGameScreen();
}

int GameManager::NextLevelToPlay(const CategoryInfo& category) const {
    return progress_.NextLevelToPlay(category.saveId, static_cast<int>(category.levelFiles.size()), disableLevelLocking);
}

void GameManager::StartNextLevel(const CategoryInfo& category) {
    const int level = NextLevelToPlay(category);
    if (level >= 0) {
        StartLevel(category, level);
        return;
    }
    // Every level is done: the list lets the player pick one to play again.
    SetActiveCategory(category);
    if (ScreenManager* screens = ScreenManager::Instance()) screens->Show("levels");
}

void GameManager::StartCasual(const CategoryInfo& category, int difficultyIndex) {
    const int difficultyCount = static_cast<int>(difficultyInfos.size());
    if (difficultyIndex < 0 || difficultyIndex >= difficultyCount) {
        Log::Error("GameManager", "StartCasual: difficulty index " + std::to_string(difficultyIndex) +
                   " is outside the " + std::to_string(difficultyCount) + " difficulties");
        return;
    }
    KeepElapsed();
    CategoryInfo active = category;
    activeCategoryInfo_ = std::move(active);
    activeDifficultyIndex_ = difficultyIndex;
    activeLevelIndex_ = -1;
    activeGameMode_ = GameMode::Casual;
    codes_.Leave();

    if (characterGrid) characterGrid->Clear();
    if (wordList) wordList->Clear();
    GenerateRandomBoard(difficultyInfos[static_cast<std::size_t>(difficultyIndex)]);
    // The screen comes up at once, empty, with the loading indicator; the board arrives later.
    ShowGameScreen();
}

void GameManager::ContinueCasual(const CategoryInfo& category) {
    std::shared_ptr<Board> board = GetSavedBoard(category, -1);
    if (!board) {
        Log::Error("GameManager", "ContinueCasual: There is no saved casual board for category " + category.saveId);
        return;
    }
    KeepElapsed();
    AbandonCasualRequest();
    CategoryInfo active = category;
    activeCategoryInfo_ = std::move(active);
    activeDifficultyIndex_ = board->difficultyIndex;
    activeLevelIndex_ = -1;
    activeGameMode_ = GameMode::Casual;
    codes_.Leave();
    SetupGame(board);
    ShowGameScreen();
}

bool GameManager::HasSavedCasualBoard(const CategoryInfo& category) { return GetSavedBoard(category, -1) != nullptr; }

bool GameManager::CasualBoardHasProgress(const CategoryInfo& category) {
    const std::shared_ptr<Board> board = GetSavedBoard(category, -1);
    return board && !board->foundWords.empty();
}

void GameManager::SetActiveCategory(const CategoryInfo& category) {
    CategoryInfo active = category;
    activeCategoryInfo_ = std::move(active);
}

std::optional<std::string> GameManager::OnWordSelected(const std::string& selectedWord) {
    // Keep the board alive even if completing it starts another one.
    std::shared_ptr<Board> board = activeBoard_;
    if (!board) return std::nullopt;
    std::optional<std::string> found = WordCheck::Match(board->words, board->foundWords, selectedWord);
    if (!found) return std::nullopt;
    board->foundWords.insert(*found);
    if (wordList) wordList->SetWordFound(*found);
    if (board->foundWords.size() == board->words.size()) BoardCompleted();
    return found;
}

void GameManager::OnCasualBoardCreated(std::shared_ptr<Board> board) {
    if (!board) {
        // The search can fail; do not leave the player behind a spinner that never goes away,
        // tell them, and take them back to the menu they asked from.
        if (loadingIndicator) loadingIndicator->SetActive(false);
        Log::Error("GameManager", "No casual board could be generated for category " +
                   SaveIdOf(ActiveCategoryInfo()));
        PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
        if (popups && popups->GetPopupById(kBoardFailedPopupId)) {
            popups->Show(kBoardFailedPopupId, [](bool, const PopupData&) {
                ScreenManager* screens = ScreenManager::Instance();
                if (screens && screens->CurrentScreenId() == kGameScreenId) screens->Back();
            });
        } else if (ScreenManager* screens = ScreenManager::Instance();
                   screens && screens->CurrentScreenId() == kGameScreenId) {
            screens->Back();
        }
        return;
    }
    board->difficultyIndex = activeDifficultyIndex_;
    if (board->code.empty()) board->code = pendingCasualCode_;
    CodeBoards::RestoreWordText(*board, pendingCasualWords_);
    playRecord_.BoardSeconds().erase(ActiveSaveKey());
    SetupGame(board);
    if (activeCategoryInfo_) SetBoardInProgress(board, *activeCategoryInfo_, -1);
    if (loadingIndicator) loadingIndicator->SetActive(false);
}

void GameManager::OnCasualRequestDelivered(std::uint64_t request, const std::string& category,
                                           std::shared_ptr<Board> board) {
    const bool latest = request == casualRequest_;
    // The player may have gone back and picked another category meanwhile: filed under that one,
    // this category's words would become the other's casual board.
    if (!latest || SaveIdOf(ActiveCategoryInfo()) != category) {
        if (latest && loadingIndicator) loadingIndicator->SetActive(false);
        Log::Info("GameManager", "A casual board arrived for a game that is no longer played; it is dropped");
        return;
    }
    OnCasualBoardCreated(std::move(board));
}

void GameManager::AbandonCasualRequest() {
    if (activeGameState_ != GameState::GeneratingBoard) return;
    // Without this the late board would replace the level now on the play field.
    ++casualRequest_;
    BoardCreator::Stop();
    if (loadingIndicator) loadingIndicator->SetActive(false);
}

void GameManager::OnLevelCompletedPopupClosed(bool cancelled, const LevelCompletedPopupData::Out* outData) {
    if (cancelled) {
        ScreenManager* screens = ScreenManager::Instance();
        if (!screens || screens->CurrentScreenId() != kGameScreenId) return;
        // The next category was just opened: its level list is where the player goes.
        if (outData && outData->action == LevelCompletedPopup::kNextCategoryAction && activeCategoryInfo_) {
            const std::string next = CategoryTable::NextInChain(activeCategoryInfo_->saveId);
            for (const CategoryInfo& c : categoryInfos)
                if (c.saveId == next) {
                    SetActiveCategory(c);
                    break;
                }
        }
        UpdateThemeAndLevelByServer();
        if (m_screenMain) m_screenMain->UpdateUI();
        screens->Back();
        return;
    }
    if (!activeCategoryInfo_) return;
    const CategoryInfo category = *activeCategoryInfo_;
    if (activeGameMode_ == GameMode::Code) {
        // A code's board has no next one: the way on is the home screen.
        if (ScreenManager* screens = ScreenManager::Instance(); screens && screens->CurrentScreenId() == kGameScreenId) {
            if (m_screenMain) m_screenMain->UpdateUI();
            screens->Back();
        }
        return;
    }
    if (activeGameMode_ == GameMode::Progress)
        StartLevel(category, activeLevelIndex_ + 1);
    else
        StartCasual(category, activeDifficultyIndex_);
}

void GameManager::ClickedTopButtonBack() {
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens || screens->CurrentScreenId() != kGameScreenId) return;
    UpdateThemeAndLevelByServer();
    if (m_screenMain) m_screenMain->UpdateUI();
}

// ---------------------------------------------------------------- steps

std::shared_ptr<Board> GameManager::GetSavedBoard(const CategoryInfo& category, int levelIndex) {
    const std::string key = GetSaveKey(category, levelIndex);
    if (auto it = boardsInProgress_.find(key); it != boardsInProgress_.end()) return it->second;
    auto saved = savedBoards_.find(key);
    if (saved == savedBoards_.end()) return nullptr;
    const JsonNode record = saved->second;
    // The record is opened once: a bad one is dropped rather than written back unreadable.
    savedBoards_.erase(saved);
    // Read as the board the game made, not as a new level: only one that can never be completed
    // is refused, and then the player hears of it and the record is kept aside, not lost.
    Result<Board> parsed = Board::FromSavedRecord(record);
    if (!parsed.ok()) {
        Log::Error("GameManager", "The saved board " + key + " is not a valid board: " + parsed.error());
        JsonNode aside = JsonNode::Object();
        aside.Set("key", key);
        aside.Set("reason", parsed.error());
        aside.Set("board", record);
        setAsideBoards_.Append(aside);
        StartRoutine(CommonMgr::ShowVeskPopup(TextTable::Get(texts::kBoardPutAside), "NOTICE"));
        return nullptr;
    }
    auto board = std::make_shared<Board>(std::move(*parsed));
    boardsInProgress_[key] = board;
    return board;
}

std::shared_ptr<Board> GameManager::LoadLevelFile(const TextAssetRef& levelFile) {
    if (!levelFile) {
        Log::Error("GameManager", "LoadLevelFile: the level file is missing");
        return nullptr;
    }
    Result<Board> parsed = Board::FromText(levelFile->text());
    if (!parsed.ok()) {
        const std::string& where = levelFile->path().empty() ? levelFile->name() : levelFile->path();
        Log::Error("GameManager", "The level file " + where + " is not a valid board: " + parsed.error());
        return nullptr;
    }
    return std::make_shared<Board>(std::move(*parsed));
}

void GameManager::SetupGame(const std::shared_ptr<Board>& board) {
    if (!board) return;
    activeBoard_ = board;
    // Once per board: a drag then asks a set, not the dictionary.
    activeBonusWords_ = bonusDictionary ? BonusWords::Find(*board, *bonusDictionary) : std::set<std::string>{};
    const auto kept = playRecord_.BoardSeconds().find(ActiveSaveKey());
    elapsed_ = kept != playRecord_.BoardSeconds().end() ? kept->second : 0;
    if (characterGrid) {
        WireCharacterGrid(*characterGrid);
        characterGrid->Setup(board);
    }
    if (wordList) wordList->Setup(board);
    // The marks below are placed from the cells' laid-out positions, so lay out now.
    std::vector<Canvas*> canvases;
    Canvas::RootCanvases(&canvases);
    for (Canvas* canvas : canvases) LayoutRebuilder::UpdateLayout(canvas->gameObject());
    for (const std::string& word : board->foundWords) {
        if (characterGrid) characterGrid->SetWordFound(word);
        if (wordList) wordList->SetWordFound(word);
    }
    for (Board::Letter letter : board->letterHintsUsed)
        if (characterGrid) characterGrid->ShowLetterHint(letter);
    activeGameState_ = GameState::BoardActive;
}

void GameManager::WireCharacterGrid(CharacterGrid& grid) {
    Ref<GameManager> self(this);
    grid.acceptsSelection = [self] { return self && self->ActiveGameState() == GameState::BoardActive; };
    grid.checkSelectedWord = [self](const std::string& selectedWord) -> std::optional<std::string> {
        if (!self) return std::nullopt;
        return self->OnWordSelected(selectedWord);
    };
    grid.checkBonusWord = [self](const std::string& selectedWord) {
        return self && self->OnBonusWordSelected(selectedWord);
    };
    grid.showWordBottomCover = [self] {
        if (self) self->ShowWordBottomCover();
    };
}

void GameManager::SetBoardInProgress(const std::shared_ptr<Board>& board, const CategoryInfo& category,
                                     int levelIndex) {
    const std::string key = GetSaveKey(category, levelIndex);
    boardsInProgress_[key] = board;
    // A stored record under the same key that nobody opened is the board this one replaces; kept,
    // it would be written after this board and win when the file is read back.
    savedBoards_.erase(key);
}

std::string GameManager::GetSaveKey(const CategoryInfo& category, int levelIndex) {
    return LevelProgress::SaveKey(category.saveId, levelIndex);
}

void GameManager::ShowGameScreen() {
    --numLevelsTillAd_;
    if (ScreenManager* screens = ScreenManager::Instance()) screens->Show(kGameScreenId);
}

void GameManager::GenerateRandomBoard(const DifficultyInfo& difficulty) {
    // Every casual board is the board of a code (a fresh seed), so it can be shared: the code's
    // seed draws the words and every choice of the search, the same way on every build. The pick
    // passes over a line that could never share the board fairly with those already picked (it
    // hides in one, one hides in it, a palindrome, a blocked word), so the board does not come up
    // short.
    CodeContent content = codes_.CodeContentOf();
    content.difficulties = {difficulty};
    BoardCreator::BoardConfig config;
    pendingCasualCode_.clear();
    pendingCasualWords_.clear();
    if (activeCategoryInfo_) {
        const auto seed = static_cast<std::uint32_t>(Random::Source().NextU64());
        BoardCode code = CodeBoards::ForDifficulty(content, *activeCategoryInfo_, 0, seed);
        auto recipe = CodeBoards::PrepareFor(code, content, *activeCategoryInfo_);
        if (recipe) config = std::move(recipe->config);
        pendingCasualWords_ = config.words;
        // The shareable code names the difficulty by its place among the game's.
        code.difficulty = activeDifficultyIndex_;
        if (recipe && CodeBoards::Prepare(code, codes_.CodeContentOf())) pendingCasualCode_ = code.Encode();
    }

    activeGameState_ = GameState::GeneratingBoard;
    if (loadingIndicator) loadingIndicator->SetActive(true);
    Ref<GameManager> self(this);
    const std::uint64_t request = ++casualRequest_;
    BoardCreator::Callback delivered = [self, request, category = SaveIdOf(ActiveCategoryInfo())](
                                           std::shared_ptr<Board> board) {
        if (self) self->OnCasualRequestDelivered(request, category, std::move(board));
    };
    if (!boardRequester_) {
        Log::Error("GameManager", "GenerateRandomBoard: there is no board creator to ask");
        delivered(nullptr);
        return;
    }
    boardRequester_(std::move(config), std::move(delivered));
}

void GameManager::BoardCompleted() {
    if (!activeCategoryInfo_) return;
    const int seconds = static_cast<int>(elapsed_);
    const std::string timeKey = BestTimeKey();
    const int bestBefore = playRecord_.BestSeconds(timeKey);
    const bool newBest = playRecord_.RecordBest(timeKey, seconds);
    playRecord_.BoardSeconds().erase(ActiveSaveKey());
    if (activeGameMode_ == GameMode::Code) {
        codes_.Completed(seconds, bestBefore, newBest);
        return;
    }
    const CategoryInfo& category = *activeCategoryInfo_;
    boardsInProgress_.erase(GetSaveKey(category, activeLevelIndex_));
    if (activeGameMode_ == GameMode::Progress) progress_.CompleteLevel(category.saveId, activeLevelIndex_);

    const Wallet::Award award = wallet_.Complete(AwardRules(), activeLevelIndex_, ActiveLevelCount());
    const int coinsAwarded = award.coins;
    const int keysAwarded = award.keys;
    // The popup reports the credits to the server, so they must hold the award already.
    if (coinsAwarded != 0) CreditsFromCoins();

    const bool progress = activeGameMode_ == GameMode::Progress;
    const bool lastLevel = activeLevelIndex_ >= static_cast<int>(category.levelFiles.size()) - 1;
    if (onBoardCompleted) onBoardCompleted(coinsAwarded);
    Ref<GameManager> self(this);
    if (PopupManager* popups = PopupManager::Instance())
        popups->Show<LevelCompletedPopupData>(
            {progress, coinsAwarded, activeLevelIndex_, lastLevel, keysAwarded, seconds, newBest ? seconds : bestBefore,
             newBest && bestBefore >= 0, codes_.ActiveBoardCode(), false, false, std::string()},
            [self](bool cancelled, const LevelCompletedPopupData::Out* outData) {
                if (self) self->OnLevelCompletedPopupClosed(cancelled, outData);
            });
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play("level-complete");
    // Written at once: a crash, a kill or a system that ends the game without pausing it must not
    // take a completed level and its award with it.
    if (SaveManager* saves = SaveManager::Instance()) saves->Save();
}

// ---------------------------------------------------------------- the board clock

std::string GameManager::ActiveSaveKey() const {
    switch (activeGameMode_) {
        case GameMode::Code:
            return codes_.ActiveDailyDifficulty() >= 0 ? "daily_" + std::to_string(codes_.ActiveDailyDifficulty()) : CodePlay::kCodeBoardKey;
        case GameMode::Progress:
            return activeCategoryInfo_ ? GetSaveKey(*activeCategoryInfo_, activeLevelIndex_) : std::string();
        case GameMode::Casual: break;
    }
    return activeCategoryInfo_ ? GetSaveKey(*activeCategoryInfo_, -1) : std::string();
}

std::string GameManager::BestTimeKey() const {
    switch (activeGameMode_) {
        case GameMode::Code:
            if (codes_.ActiveDailyDifficulty() >= 0)
                return "daily_" + std::to_string(codes_.ActiveDailyDay()) + "_" +
                       std::to_string(codes_.ActiveDailyDifficulty());
            return "code_" + codes_.ActiveBoardCode();
        case GameMode::Progress: return "level_" + ActiveSaveKey();
        case GameMode::Casual: break;
    }
    return "casual_" + SaveIdOf(ActiveCategoryInfo()) + "_" + std::to_string(activeDifficultyIndex_);
}

void GameManager::KeepElapsed() {
    if (!activeBoard_ || activeBoard_->foundWords.size() >= activeBoard_->words.size()) return;
    if (activeGameState_ != GameState::BoardActive) return;
    const std::string key = ActiveSaveKey();
    if (!key.empty()) playRecord_.BoardSeconds()[key] = static_cast<int>(elapsed_);
}

// ---------------------------------------------------------------- categories and levels

std::vector<std::string> GameManager::LoadWords(const CategoryInfo& category, int maxLength) const {
    if (!category.wordFile) return {};
    auto entries = WordFile::GridEntries(category.wordFile->text(), maxLength, category.language);
    if (!entries) {
        const TextAsset& file = *category.wordFile;
        Log::Error("GameManager", "The word file " + (file.path().empty() ? file.name() : file.path()) + " of category " +
                   category.saveId + " is not used: " + entries.error());
        return {};
    }
    return std::move(*entries);
}

bool GameManager::IsLevelLocked(const CategoryInfo& category, int levelIndex) const {
    return progress_.IsLevelLocked(category.saveId, levelIndex, disableLevelLocking);
}

bool GameManager::IsLevelCompleted(const CategoryInfo& category, int levelIndex) const {
    return progress_.IsLevelCompleted(category.saveId, levelIndex);
}

bool GameManager::AllLevelsComplete(const CategoryInfo& category) const {
    return progress_.AllLevelsComplete(category.saveId, static_cast<int>(category.levelFiles.size()));
}

bool GameManager::IsCategoryLocked(const CategoryInfo& category) const {
    return progress_.IsCategoryLocked(category.saveId, category.lockType != CategoryInfo::LockType::None);
}

// The chain opens the category after the one being played, free (the end of a category earns it);
// the argument is not read. A category the player picks on the home screen is bought with
// BuyCategory instead, which opens that one and takes its price.
bool GameManager::UnlockCategory(const CategoryInfo& /*category*/) {
    progress_.UnlockNextAfter(SaveIdOf(ActiveCategoryInfo()));
    return true;
}

namespace {

Wallet::Currency CurrencyOf(const CategoryInfo& category) {
    return category.lockType == CategoryInfo::LockType::Keys ? Wallet::Currency::Keys : Wallet::Currency::Coins;
}

}  // namespace

bool GameManager::CanAffordCategory(const CategoryInfo& category) const {
    return category.lockType == CategoryInfo::LockType::None ||
           wallet_.CanAfford(CurrencyOf(category), category.unlockAmount);
}

bool GameManager::BuyCategory(const CategoryInfo& category) {
    if (!IsCategoryLocked(category) || !wallet_.Spend(CurrencyOf(category), category.unlockAmount)) return false;
    // The server keeps the coins as the player's credits.
    if (CurrencyOf(category) == Wallet::Currency::Coins)
        if (CommonMgr* common = CommonMgr::Instance()) {
            common->SetCredits(wallet_.Coins());
            if (DataMgr::instance) StartRoutine(DataMgr::instance->Save_QZ_Point(common->Credits()));
        }
    progress_.Unlocked().insert(category.saveId);
    const int price = category.unlockAmount < 0 ? 0 : category.unlockAmount;
    Log::Info("GameManager", "Unlocked category " + category.saveId + " for " + std::to_string(price) +
              (category.lockType == CategoryInfo::LockType::Coins ? " coins" : " keys"));
    return true;
}

int GameManager::GetCurrentCategoryIndex() const {
    return LevelProgress::TableRowOrFirst(SaveIdOf(ActiveCategoryInfo()));
}

std::string GameManager::SaveIdOf(const CategoryInfo* category) { return category ? category->saveId : std::string(); }

// ---------------------------------------------------------------- coins and keys

Wallet::AwardRules GameManager::AwardRules() const {
    return {numLevelsToAwardCoins, coinsToAward, awardCoinsEveryLevel, awardKeyEveryLevel};
}

int GameManager::ActiveLevelCount() const {
    return activeCategoryInfo_ ? static_cast<int>(activeCategoryInfo_->levelFiles.size()) : 0;
}

int GameManager::CoinsAwardedFor(int levelIndex) const { return Wallet::CoinsAwardedFor(AwardRules(), levelIndex); }

int GameManager::KeysAwardedFor(int levelIndex) const {
    return Wallet::KeysAwardedFor(AwardRules(), levelIndex, ActiveLevelCount());
}

// ---------------------------------------------------------------- word list cover

namespace {

Color CoverColorAt(const std::vector<Color>& themed, int index) {
    if (themed.empty()) return WordBottomCover::ColorAt(index);
    const Color c = themed[static_cast<std::size_t>(index) % themed.size()];
    return Color(c.r, c.g, c.b, 0);
}

}  // namespace

void GameManager::ShowWordBottomCover() {
    const int count = wordBottomCoverColors_.empty() ? WordBottomCover::kColorCount
                                                     : static_cast<int>(wordBottomCoverColors_.size());
    wordBottomCoverIndex_ = Random::Range(0, count);
    const Color drawn = CoverColorAt(wordBottomCoverColors_, wordBottomCoverIndex_);
    if (m_ImageWordBottomCover) m_ImageWordBottomCover->SetColor(drawn);
    m_nWordBottomCoverAlpha = 0;
    CancelInvoke(kCoverInvokeName);
    DrawWordBottomCover();
    Ref<GameManager> self(this);
    InvokeRepeating(kCoverInvokeName, WordBottomCover::kStepInterval, WordBottomCover::kStepInterval, [self] {
        if (self) self->DrawWordBottomCover();
    });
}

void GameManager::DrawWordBottomCover() {
    bool finished = false;
    m_nWordBottomCoverAlpha = WordBottomCover::NextAlpha(m_nWordBottomCoverAlpha, &finished);
    if (m_ImageWordBottomCover) {
        Color c = m_ImageWordBottomCover->color();
        c.a = static_cast<float>(m_nWordBottomCoverAlpha) / 255.0f;
        m_ImageWordBottomCover->SetColor(c);
    }
    if (finished) CancelInvoke(kCoverInvokeName);
}

void GameManager::SetWordBottomCoverColors(std::vector<Color> colors) {
    wordBottomCoverColors_ = std::move(colors);
    // A theme switched while a board shows: the cover changes colour where it stands in its fade.
    if (wordBottomCoverIndex_ < 0 || !m_ImageWordBottomCover) return;
    Color c = CoverColorAt(wordBottomCoverColors_, wordBottomCoverIndex_);
    c.a = m_ImageWordBottomCover->color().a;
    m_ImageWordBottomCover->SetColor(c);
}

void GameManager::ResetWordBottomCover() {
    wordBottomCoverIndex_ = -1;
    if (m_ImageWordBottomCover) m_ImageWordBottomCover->SetColor(Color::FromBytes(255, 255, 255, 0));
    CancelInvoke(kCoverInvokeName);
}

// ---------------------------------------------------------------- server progress

void GameManager::UpdateThemeAndLevelByServer() {
    // A server counter is the number of levels completed in order, so counter - 1 is the last
    // completed level index (-1 when none is).
    CommonMgr* common = CommonMgr::Instance();
    if (!common) return;
    for (int i = 0; i < CategoryTable::kCount; ++i) {
        const std::string& saveId = ThemeName[static_cast<std::size_t>(i)];
        // A counter past the category's levels (or below none) is capped here, and the capped
        // value is what the next report sends.
        const int index = CheckedCompletedIndex(saveId, static_cast<std::int64_t>(common->Category(i + 1)) - 1,
                                                "server counter");
        common->Category(i + 1) = index + 1;
        progress_.LastCompleted()[saveId] = index;
    }
}

int GameManager::CheckedCompletedIndex(const std::string& saveId, std::int64_t index, std::string_view what) const {
    std::int64_t levels = std::numeric_limits<int>::max();
    for (const CategoryInfo& c : categoryInfos)
        if (c.saveId == saveId) levels = static_cast<std::int64_t>(c.levelFiles.size());
    return static_cast<int>(CheckedNumber(index, -1, levels - 1, "[GameManager]",
                                          std::string(what) + " of " + saveId));
}

// ---------------------------------------------------------------- the save record

JsonNode GameManager::Save() { return GameProgressRecord::Write(*this); }

bool GameManager::LoadSave() {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) return false;
    std::optional<JsonNode> record = saves->LoadSave(*this);
    if (!record) return false;
    GameProgressRecord::Read(*this, *record);
    return true;
}

// ---------------------------------------------------------------- the name row and the notice panel

void GameManager::OnMouseEnter() { nameRow_.OnMouseEnter(); }
void GameManager::ClickedChangeName() { nameRow_.ClickedChangeName(); }
void GameManager::RedrawUI() { nameRow_.RedrawUI(); }
void GameManager::InitCallback() { nameRow_.InitCallback(); }
void GameManager::OnLoginClick() { nameRow_.OnLoginClick(); }
void GameManager::OnLoginComplete() { nameRow_.OnLoginComplete(); }
Routine GameManager::StartWebUpdateOrNotice(int type) { return notices_.StartWebUpdateOrNotice(type); }
void GameManager::WebNoticeGOButton() { notices_.WebNoticeGOButton(); }

// ---------------------------------------------------------------- the server

void GameManager::InternetConnectSuccess() { sync_.InternetConnectSuccess(); }
void GameManager::InternetConnectFail() { sync_.InternetConnectFail(); }
void GameManager::RotateLoadingMark() { LoadingMark::Rotate(m_ImageLoadingMark.get()); }
void GameManager::ClickedRank() { sync_.ClickedRank(); }

void GameManager::OnApplicationPause(bool paused) {
    if (!paused && IsTheInstance()) sync_.OnForeground();
}

}  // namespace lg
