#pragma once
// GameManager: the centre of the game. Holds the content (categories, difficulties, the coin
// economy), the state of the game being played (category, level, mode, board), the player's
// progress (boards in progress, completed levels, unlocked categories, coins, keys) and the level
// flow: starting a level or a casual board, checking a selected word, completing a board.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/text_asset.h"
#include "src/board/board_creator.h"
#include "src/board/fwd.h"
#include "src/game/code_boards.h"
#include "src/game/code_play.h"
#include "src/common/fwd.h"
#include "src/game/category_info.h"
#include "src/game/category_table.h"
#include "src/game/difficulty_info.h"
#include "src/game/highlight_letter_popup.h"
#include "src/game/level_completed_popup.h"
#include "src/game/level_progress.h"
#include "src/game/player_name_row.h"
#include "src/game/server_sync.h"
#include "src/game/web_notice.h"
#include "src/game/play_record.h"
#include "src/game/wallet.h"
#include "src/persistence/i_saveable.h"
#include "src/playfield/fwd.h"
#include "src/support/singleton_component.h"
#include "src/ui/fwd.h"
#include "src/support/texts.h"

namespace lg {

class Button;
class Image;
class InputField;
class RawImage;
class Text;

class GameManager : public SingletonComponent<GameManager>, public ISaveable {
public:
    /// Code: a board opened from a code (a shared board, the daily puzzle, a made puzzle); it
    /// never changes category progress, coins or counters.
    enum class GameMode { Casual = 0, Progress = 1, Code = 2 };
    enum class GameState { None = 0, GeneratingBoard = 1, BoardActive = 2 };

    // ---- Configured with the component (content; no code assigns these) ----
    /// Alphabet that fills the blank cells of generated boards.
    std::string characters;
    /// Words no casual board may show; casual boards are also mended so each word reads once.
    std::vector<std::string> blocklist;
    /// The categories in display order.
    std::vector<CategoryInfo> categoryInfos;
    /// The casual difficulties; a difficulty index is a position here.
    std::vector<DifficultyInfo> difficultyInfos;
    int startingCoins = 0;
    int startingKeys = 0;
    /// Seconds the start-up panel waits for the game server before the player plays on the
    /// device's save; the chain goes on in the background and syncs when the server answers.
    /// 0 or less: the panel stays until the first request answers or times out.
    float startupWaitSeconds = 3;
    /// Told when a board's last word is found, before the level completed popup comes in (the
    /// screen's moment of celebration), with the coins the board won.
    std::function<void(int coinsWon)> onBoardCompleted;
    int numLevelsToAwardCoins = 0;
    int coinsToAward = 0;
    int coinCostWordHint = 0;
    int coinCostLetterHint = 0;
    int numLevelsBetweenAds = 0;
    /// The words a drag may spell for a bonus; none: no bonus words.
    std::shared_ptr<const WordDictionary> bonusDictionary;
    /// A coin for every this many bonus words (0: none).
    int bonusWordsPerCoin = 0;
    Ref<CharacterGrid> characterGrid;
    Ref<WordList> wordList;
    /// Shown while a casual board is being generated.
    Ref<GameObject> loadingIndicator;
    bool disableLevelLocking = false;
    bool awardKeyEveryLevel = false;
    bool awardCoinsEveryLevel = false;
    /// The analytics service's keys for this app, one per mobile platform (content settings).
    std::string analyticsApiKeyAndroid;
    std::string analyticsApiKeyIos;
    /// The home screen, refreshed after progress changes. Held as a plain screen: the home screen
    /// reads the game manager, so the game side only asks it to redraw.
    Ref<Screen> m_screenMain;
    /// The tinted cover under the word list.
    Ref<Image> m_ImageWordBottomCover;
    /// Shown over everything while the start-up connection waits for the game server.
    Ref<GameObject> m_LoadingPanel;
    /// The mark that turns on the loading panel.
    Ref<Image> m_ImageLoadingMark;
    /// The notice panel over the home screen (hidden until a notice is due), its picture and the
    /// caption of its one button.
    Ref<GameObject> m_WebNoticePanel;
    Ref<Image> m_ImageWebNotice;
    Ref<Text> m_TextWebNoticeGo;
    /// This game's page in the platform's app store, which the update notice's button opens.
    std::string storeUrl;

    // The name row of the home screen.
    /// The player's name (plain text).
    Ref<Text> m_TextName;
    /// The nickname entry; hidden until the change-name button opens it.
    Ref<InputField> m_InputFieldName;
    Ref<Button> m_ChangeNameButton;
    /// The social login; shown only while a social network is set up and nobody is logged in.
    Ref<Button> fb_LoginButton;
    /// Stands in the name area until the name is known.
    Ref<GameObject> LoadingText;
    /// The social profile picture.
    Ref<RawImage> fb_ProfilePic;

    /// Category save ids by server category number - 1; filled on the first frame.
    std::array<std::string, CategoryTable::kCount> ThemeName;

    // ---- Run-time state ----
    const std::vector<CategoryInfo>& CategoryInfos() const { return categoryInfos; }
    int CoinCostWordHint() const { return coinCostWordHint; }
    int CoinCostLetterHint() const { return coinCostLetterHint; }

    /// Category of the current or last game, or nullptr.
    const CategoryInfo* ActiveCategoryInfo() const { return activeCategoryInfo_ ? &*activeCategoryInfo_ : nullptr; }
    void SetActiveCategoryInfo(std::optional<CategoryInfo> category) { activeCategoryInfo_ = std::move(category); }
    int ActiveDifficultyIndex() const { return activeDifficultyIndex_; }
    void SetActiveDifficultyIndex(int index) { activeDifficultyIndex_ = index; }
    int ActiveLevelIndex() const { return activeLevelIndex_; }
    void SetActiveLevelIndex(int index) { activeLevelIndex_ = index; }
    GameMode ActiveGameMode() const { return activeGameMode_; }
    void SetActiveGameMode(GameMode mode) { activeGameMode_ = mode; }
    GameState ActiveGameState() const { return activeGameState_; }
    void SetActiveGameState(GameState state) { activeGameState_ = state; }
    const std::shared_ptr<Board>& ActiveBoard() const { return activeBoard_; }
    void SetActiveBoard(std::shared_ptr<Board> board) { activeBoard_ = std::move(board); }

    /// Boards being played, by save key; written to the save file.
    std::map<std::string, std::shared_ptr<Board>>& BoardsInProgress() { return boardsInProgress_; }
    const std::map<std::string, std::shared_ptr<Board>>& BoardsInProgress() const { return boardsInProgress_; }
    /// Board records read from the save file and not yet opened, by save key.
    std::map<std::string, JsonNode>& SavedBoards() { return savedBoards_; }
    /// Saved boards that could not be restored (see setAsideBoards_).
    const JsonNode& SetAsideBoards() const { return setAsideBoards_; }
    const std::map<std::string, JsonNode>& SavedBoards() const { return savedBoards_; }
    /// Index of the last completed level, by category save id.
    std::map<std::string, int>& LastCompletedLevels() { return progress_.LastCompleted(); }
    const std::map<std::string, int>& LastCompletedLevels() const { return progress_.LastCompleted(); }
    /// Category save ids unlocked since launch.
    std::set<std::string>& UnlockedCategories() { return progress_.Unlocked(); }
    const std::set<std::string>& UnlockedCategories() const { return progress_.Unlocked(); }

    int Coins() const { return wallet_.Coins(); }
    void SetCoins(int coins) { wallet_.SetCoins(coins); }
    int Keys() const { return wallet_.Keys(); }
    void SetKeys(int keys) { wallet_.SetKeys(keys); }
    /// Counts down once per board shown; reset to numLevelsBetweenAds at every launch.
    int NumLevelsTillAd() const { return numLevelsTillAd_; }
    void SetNumLevelsTillAd(int n) { numLevelsTillAd_ = n; }

    // ---- Level flow ----
    void StartLevel(const CategoryInfo& category, int levelIndex);
    /// Starts the first level of the category not completed yet; with every level completed it
    /// opens the category's level list instead.
    void StartNextLevel(const CategoryInfo& category);
    /// The level StartNextLevel starts, or -1 when every level is completed (or there is none).
    int NextLevelToPlay(const CategoryInfo& category) const;
    void StartCasual(const CategoryInfo& category, int difficultyIndex);
    void ContinueCasual(const CategoryInfo& category);
    bool HasSavedCasualBoard(const CategoryInfo& category);
    /// A casual board of the category is in progress with at least one word found: starting
    /// another one would throw that work away, so the player is asked first.
    bool CasualBoardHasProgress(const CategoryInfo& category);
    /// "Start a new board? The one in progress will be lost."; closes not cancelled to go on.
    static constexpr const char* kConfirmNewBoardPopupId = "confirm_new_board";
    void SetActiveCategory(const CategoryInfo& category);
    /// The word check: the board word the selection spells (either direction, spaces of the word
    /// ignored, case-sensitive), or none. Completes the board when it was the last word.
    std::optional<std::string> OnWordSelected(const std::string& selectedWord);
    /// A selection that spelled no list word: true, once per board and word, when it reads a
    /// bonus word of the board (either direction). The word is kept with the board, the counter
    /// goes up, and every bonusWordsPerCoin-th one pays a coin (never on a board from a code).
    bool OnBonusWordSelected(const std::string& selectedWord);
    /// The bonus words the active board holds, found when it was set up.
    const std::set<std::string>& ActiveBonusWords() const { return activeBonusWords_; }
    /// Bonus words found on the active board.
    int ActiveBonusWordsFound() const;
    /// Bonus words found since the last coin they paid.
    int BonusWordsTowardCoin() const { return bonusWordsTowardCoin_; }
    static constexpr const char* kBonusWordSoundId = "bonus-word";
    static constexpr const char* kBonusWordsPopupId = "bonus_words";
    /// The board creator's delivery; a null board means generation failed.
    void OnCasualBoardCreated(std::shared_ptr<Board> board);
    void OnLevelCompletedPopupClosed(bool cancelled, const LevelCompletedPopupData::Out* outData);
    void ClickedTopButtonBack();

    // ---- Steps of the flow ----
    std::shared_ptr<Board> GetSavedBoard(const CategoryInfo& category, int levelIndex);
    /// A board read from a level file, or nullptr (logged) when the file is not a valid board.
    std::shared_ptr<Board> LoadLevelFile(const TextAssetRef& levelFile);
    void SetupGame(const std::shared_ptr<Board>& board);
    void SetBoardInProgress(const std::shared_ptr<Board>& board, const CategoryInfo& category, int levelIndex);
    /// "{saveId}_{levelIndex}"; level index -1 is the category's casual board.
    static std::string GetSaveKey(const CategoryInfo& category, int levelIndex);
    void ShowGameScreen();
    void GenerateRandomBoard(const DifficultyInfo& difficulty);
    void BoardCompleted();

    // ---- Categories, levels and unlocking ----
    /// Usable lines of the category's word file: no empty lines, no repeats, none longer than maxLength.
    std::vector<std::string> LoadWords(const CategoryInfo& category, int maxLength) const;
    bool IsLevelLocked(const CategoryInfo& category, int levelIndex) const;
    bool IsLevelCompleted(const CategoryInfo& category, int levelIndex) const;
    bool AllLevelsComplete(const CategoryInfo& category) const;
    bool IsCategoryLocked(const CategoryInfo& category) const;
    /// Unlocks the category after the active one in the chain, free; always true.
    bool UnlockCategory(const CategoryInfo& category);
    /// Unlocks a locked category for its price (coins or keys, as its lock type says). False, and
    /// nothing paid, when it is not locked or the player cannot pay.
    bool BuyCategory(const CategoryInfo& category);
    /// Whether the player has the coins or keys a locked category costs.
    bool CanAffordCategory(const CategoryInfo& category) const;
    /// Row of the active category in the category table; 0 when it is not there.
    int GetCurrentCategoryIndex() const;

    // ---- Coins and hints; the hints live in game_manager_hints.cpp ----
    static constexpr const char* kNotEnoughCoinsPopupId = "not_enough_coins";
    /// Told when a casual board could not be made.
    static constexpr const char* kBoardFailedPopupId = "board_failed";
    static constexpr const char* kHintUsedSoundId = "hint-used";

    /// Coins granted from outside the board (a reward); they become the server's credits at once.
    void GiveCoins(int amount);
    /// While a casual board is being generated the hints wait: they would act on the board being
    /// replaced (or on none).
    bool HintsBlocked() const { return activeGameState_ == GameState::GeneratingBoard; }
    /// The word hint: reveals a random word still to be found, as if the player had found it.
    void HintHighlightWord();
    /// The letter hint: opens the letter picker on the active board; nothing is paid yet.
    void HintHighlightLetter();
    /// The picker's closed callback with the picked letter.
    void OnChooseHighlightLetterPopupClosed(bool cancelled, const HighlightLetterPopupData::Out* outData);
    /// Coins and keys that completing a board at levelIndex earns (-1: a casual board).
    int CoinsAwardedFor(int levelIndex) const;
    int KeysAwardedFor(int levelIndex) const;
    /// The award settings above, as the wallet reads them.
    Wallet::AwardRules AwardRules() const;

    // ---- Word list cover ----
    /// Starts the cover's fade-in with a newly drawn colour.
    void ShowWordBottomCover();
    /// One step of the cover's fade-in.
    void DrawWordBottomCover();
    int m_nWordBottomCoverAlpha = 0;
    /// The theme's cover colours (their alpha is ignored); the built-in table while empty. A
    /// cover already drawn takes the new list's colour at its place and keeps its fade.
    void SetWordBottomCoverColors(std::vector<Color> colors);
    const std::vector<Color>& WordBottomCoverColors() const { return wordBottomCoverColors_; }

    /// Sends a casual board request; BoardCreator::CreateBoard by default. Tests put a fake here.
    using BoardRequester = std::function<void(BoardCreator::BoardConfig, BoardCreator::Callback)>;
    void SetBoardRequester(BoardRequester requester) { boardRequester_ = std::move(requester); }

    // ---- Boards from codes, the daily puzzle, made puzzles (CodePlay); the board clock ----
    CodePlay& Codes() { return codes_; }
    const CodePlay& Codes() const { return codes_; }
    /// Seconds on the active board (counted while it is played, kept with boards in progress).
    int ElapsedSeconds() const { return static_cast<int>(elapsed_); }
    double ElapsedTime() const { return elapsed_; }
    /// The best-time key of the board on the play field: per level, per casual difficulty of a
    /// category, per code.
    std::string BestTimeKey() const;
    PlayRecord& Record() { return playRecord_; }
    const PlayRecord& Record() const { return playRecord_; }

    // ---- Server progress ----
    /// Rebuilds LastCompletedLevels from the server's per-category counters.
    void UpdateThemeAndLevelByServer();
    /// A last completed level index of a category read from the server or the save, within -1 and
    /// the category's last level; a value outside is logged (as what) and clamped.
    int CheckedCompletedIndex(const std::string& saveId, std::int64_t index, std::string_view what) const;

    // ---- Start-up connection and server sync (ServerSync) ----
    ServerSync& Sync() { return sync_; }
    /// The two outcomes of the connectivity check.
    void InternetConnectSuccess();
    void InternetConnectFail();
    /// One step of the loading panel's mark.
    void RotateLoadingMark();
    /// The leaderboard button.
    void ClickedRank();
    // The English wording (the player reads it in the game's language).
    static constexpr const char* kSavedBoardSetAsideText = texts::kBoardPutAside.english;

    // ---- The notice panel (WebNotice) ----
    WebNotice& Notices() { return notices_; }
    /// Returns a routine that loads the notice picture and opens the panel.
    Routine StartWebUpdateOrNotice(int type);
    /// The notice panel's button.
    void WebNoticeGOButton();

    // ---- The name row, the nickname and the social login (PlayerNameRow) ----
    PlayerNameRow& PlayerName() { return nameRow_; }
    const PlayerNameRow& PlayerName() const { return nameRow_; }
    /// Applies the nickname typed into m_InputFieldName, or tells what is wrong with it.
    void OnMouseEnter();
    /// The change-name button: opens the nickname entry with the name in it, focused.
    void ClickedChangeName();
    /// Shows the social name and picture once both are known.
    void RedrawUI();
    /// The social login's hooks: started, the login button, after the login prompt.
    void InitCallback();
    void OnLoginClick();
    void OnLoginComplete();

    // ---- Save record ("game_manager"), written and read by GameProgressRecord ----
    std::string SaveId() const override { return "game_manager"; }
    JsonNode Save() override;
    /// Reads this manager's record from the save manager and applies it; false without a record.
    bool LoadSave();

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Back in the foreground: a connection that failed is tried again at once.
    void OnApplicationPause(bool paused) override;

private:
    void ResetWordBottomCover();
    /// Hands the grid what a selection means here: when it may start, the word check, the cover.
    void WireCharacterGrid(CharacterGrid& grid);
    /// Drops a casual board still being generated when another game starts instead.
    void AbandonCasualRequest();
    void OnCasualRequestDelivered(std::uint64_t request, const std::string& category, std::shared_ptr<Board> board);
    static std::string SaveIdOf(const CategoryInfo* category);
    /// Level files of the active category (0 without one).
    int ActiveLevelCount() const;
    /// Takes a hint's price, hands the new balance to the server's credits and reports it.
    void PayForHint(int price);
    /// Copies the coin count into the credits the server keeps, so that the next report (the level
    /// completed popup's, a hint's) carries earned coins too; otherwise the next launch's sync
    /// would set the count back to the last amount spent down to.
    void CreditsFromCoins();

    // The manager's parts: each keeps its own state and works on the manager's.
    friend class ServerSync;
    friend class CodePlay;
    friend class GameProgressRecord;
    CodePlay codes_{*this};
    ServerSync sync_{*this};
    PlayerNameRow nameRow_{*this};
    WebNotice notices_{*this};

    /// The record brought back progress the server has not got; Start hands it to the counters.
    bool restoredUnreported_ = false;

    std::optional<CategoryInfo> activeCategoryInfo_;
    int activeDifficultyIndex_ = -1;
    int activeLevelIndex_ = -1;
    GameMode activeGameMode_ = GameMode::Casual;
    GameState activeGameState_ = GameState::None;
    std::shared_ptr<Board> activeBoard_;
    std::set<std::string> activeBonusWords_;
    int bonusWordsTowardCoin_ = 0;
    std::map<std::string, std::shared_ptr<Board>> boardsInProgress_;
    std::map<std::string, JsonNode> savedBoards_;
    /// Saved board records that could not be restored, each {"key", "reason", "board"}: kept in
    /// the save file (never played, never dropped) as damaged files are kept aside.
    JsonNode setAsideBoards_ = JsonNode::Array();
    /// The coins of the save record, checked: what the device last counted, shown when the game
    /// server cannot be reached before any sync.
    std::optional<int> savedCoins_;
    LevelProgress progress_;
    Wallet wallet_;
    int numLevelsTillAd_ = 0;
    BoardRequester boardRequester_ = &BoardCreator::CreateBoard;
    std::vector<Color> wordBottomCoverColors_;
    int wordBottomCoverIndex_ = -1;  ///< The drawn colour's place; -1 while no cover shows.
    std::uint64_t casualRequest_ = 0;  // the request whose board is still wanted

    std::string pendingCasualCode_;
    std::vector<std::string> pendingCasualWords_;
    /// Keeps the elapsed time of the board left (when it is still in progress).
    void KeepElapsed();
    std::string ActiveSaveKey() const;
    double elapsed_ = 0;
    PlayRecord playRecord_;
};

}  // namespace lg
