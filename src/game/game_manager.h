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
#include "src/common/fwd.h"
#include "src/game/category_info.h"
#include "src/game/category_table.h"
#include "src/game/difficulty_info.h"
#include "src/game/highlight_letter_popup.h"
#include "src/game/level_completed_popup.h"
#include "src/game/play_record.h"
#include "src/persistence/i_saveable.h"
#include "src/playfield/fwd.h"
#include "src/support/singleton_component.h"
#include "src/ui/fwd.h"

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
    std::map<std::string, int>& LastCompletedLevels() { return lastCompletedLevels_; }
    const std::map<std::string, int>& LastCompletedLevels() const { return lastCompletedLevels_; }
    /// Category save ids unlocked since launch.
    std::set<std::string>& UnlockedCategories() { return unlockedCategories_; }
    const std::set<std::string>& UnlockedCategories() const { return unlockedCategories_; }

    int Coins() const { return coins_; }
    void SetCoins(int coins) { coins_ = coins; }
    int Keys() const { return keys_; }
    void SetKeys(int keys) { keys_ = keys; }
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

    // ---- Boards from codes, the daily puzzle, made puzzles, the timer; in game_manager_codes.cpp ----
    /// Save key of the board opened from a code, while it is played.
    static constexpr const char* kCodeBoardKey = "code_board";
    /// The content codes draw from: this manager's categories, difficulties, alphabet, blocklist.
    CodeContent CodeContentOf() const;
    /// Opens the board of a code (typed, pasted, a link, or --play): refused with the reason when
    /// the code is damaged, of a newer game, or names content this game lacks. The board in
    /// progress of the same code is played on. The daily flag files the result as today's daily.
    Status PlayCode(std::string_view text, bool daily = false);
    /// Opens today's daily puzzle (UTC) at a difficulty.
    Status PlayDaily(int difficultyIndex);
    /// Today's daily code at a difficulty, or empty.
    std::string DailyCode(int difficultyIndex) const;
    /// What a category's menu shares: its casual board in progress, else its next level.
    std::string ShareCodeOf(const CategoryInfo& category);
    /// The code of the board on the play field (shareable), or empty.
    std::string ActiveBoardCode() const;
    /// The title of a made puzzle being played, or empty.
    const std::string& ActivePuzzleTitle() const { return activePuzzleTitle_; }
    /// The board being played is the daily puzzle.
    bool PlayingDaily() const { return activeGameMode_ == GameMode::Code && activeDailyDifficulty_ >= 0; }
    int ActiveDailyDifficulty() const { return activeDailyDifficulty_; }
    /// Seconds on the active board (counted while it is played, kept with boards in progress).
    int ElapsedSeconds() const { return static_cast<int>(elapsed_); }
    double ElapsedTime() const { return elapsed_; }
    /// The best-time key of the board on the play field: per level, per casual difficulty of a
    /// category, per code.
    std::string BestTimeKey() const;
    PlayRecord& Record() { return playRecord_; }
    const PlayRecord& Record() const { return playRecord_; }
    /// Today as days since 1970-01-01 (UTC), from the clock below.
    std::int64_t Today() const;
    /// The wall clock in Unix seconds; tests set their own.
    void SetClock(std::function<std::int64_t()> unixSeconds) { clock_ = std::move(unixSeconds); }
    /// Called when a daily puzzle is completed (day, difficulty, seconds): the leaderboard report.
    std::function<void(std::int64_t, int, int)> onDailyCompleted;

    // ---- Server progress ----
    /// Rebuilds LastCompletedLevels from the server's per-category counters.
    void UpdateThemeAndLevelByServer();
    /// A last completed level index of a category read from the server or the save, within -1 and
    /// the category's last level; a value outside is logged (as what) and clamped.
    int CheckedCompletedIndex(const std::string& saveId, std::int64_t index, std::string_view what) const;

    // ---- Start-up connection and server sync; in game_manager_online.cpp ----
    /// The first frame's connection block: runs while the run has no server record yet.
    void StartServerConnection();
    /// Turns the analytics service's logging on and starts its session with this platform's key.
    void StartAnalyticsSession();
    /// The network is reachable: registers the device, which fetches the player's record.
    void InternetConnectSuccess();
    /// No network: hides the loading panel and opens the error message whose only button quits.
    void InternetConnectFail();
    /// One step of the loading panel's mark.
    void RotateLoadingMark();
    /// Starts the loading mark (a step now, then one every 0.1 s) and shows the loading panel.
    void StartLoadingMark();
    /// Stops the mark where it is and hides the loading panel.
    void StopLoadingMark();
    /// Once per frame: acts on the hand-over flags the server client's replies raise.
    void PollServerFlags();
    /// The leaderboard button: shows the loading panel and asks for the rank list; its reply opens
    /// "rankscreen", a failure closes the panel and says so.
    void ClickedRank();
    /// Tries the start-up chain again, quietly (no loading panel), or resends unsent progress.
    void RetryServerConnection();
    /// "Move progress to another device": asks for a code; its reply shows it in the message popup.
    void MoveProgressToAnotherDevice();
    /// "I have a code": hands in a code typed on this device; its reply replaces coins, keys,
    /// progress and unlocked categories with the moved record's and says so.
    void TakeOverWithCode(const std::string& code);
    static constexpr const char* kTransferCodeText =
        "Your transfer code:\n{0}\nOn the new device open Settings, choose \"I have a code\" and type it within 24 hours. "
        "This device then stops saving to this record.";
    static constexpr const char* kTransferDoneText = "Your progress has moved to this device.";
    /// Seconds after a failed request before the server is tried again: soon at first, so held
    /// reports go out as soon as it answers again, then less often, up to a minute, while it
    /// stays silent. The browser's online event tries at once.
    static constexpr float kFirstRetrySeconds = 5.0f;
    static constexpr float kLongestRetrySeconds = 60.0f;
    static constexpr const char* kSavedBoardSetAsideText =
        "A saved board could not be restored and was put aside.\nA new board starts instead.";
    static constexpr const char* kRankFailedText =
        "The leaderboard could not be loaded.\nPlease try again later.";
    static constexpr const char* kServerNotAnsweringText =
        "The game server is not answering.\nYour progress is kept on this device.";
    /// The notice the system info asks for: 0 update, 1 notice, 2 bonus, 3 more games; -1 none.
    static int ChooseNotice(const CommonMgr& common);

    // ---- The notice panel; in game_manager_notice.cpp ----
    /// The button caption of each notice type.
    static constexpr std::array<const char*, 4> kNoticeCaptions = {"UPDATE", "Okay", "GET NOW", "GO"};
    /// A routine that sets the caption, downloads the type's picture and opens the panel with it;
    /// a picture that fails to download or decode leaves the panel's own placeholder.
    Routine StartWebUpdateOrNotice(int type);
    /// Shows the downloaded picture bytes (or the placeholder when they are not a picture) and
    /// opens the panel: the second half of StartWebUpdateOrNotice.
    void ShowWebNotice(int type, const std::string& error, const std::string& pictureBytes);
    /// The notice panel's button: the store page for an update (the panel stays), else closes the
    /// panel, clearing the bonus or reporting the more-games offer (and opening its link).
    void WebNoticeGOButton();
    /// The back key while the notice panel is open; false (the key goes on to the popups and
    /// screens) when it is not. A notice or a bonus closes as its button closes it; the more-games
    /// offer closes declined (no report, no link); the update notice stays and the key does
    /// nothing, since its button never closes it either and quitting from behind it would drop the
    /// player out of the game without a word.
    bool NoticeBackKey();
    /// A notice opens only over the home screen with no popup open; one that arrives elsewhere (a
    /// sync that came late, after the player went on offline) waits for it.
    bool NoticeMayOpen() const;
    /// True when the server's version, as a decimal integer, is above this build's.
    static bool ServerVersionIsNewer(const CommonMgr& common);
    // ---- The name row, the nickname and the social login; in game_manager_name.cpp ----
    static constexpr const char* kNicknameEmptyText = "Nickname is empty. Please input again.";
    static constexpr const char* kNicknameTooLongText = "Nickname exceed more than 20 character.";
    /// Said when a link (more games, an update, the maker's page) could not be opened.
    static constexpr const char* kLinkNotOpenedText = "No browser could open the page.";
    /// Tells the player a link could not be opened (the platform's link-not-opened handler).
    void ShowLinkNotOpened();
    /// Longest nickname, in UTF-16 code units as the entry counts them.
    static constexpr int kMaxNicknameLength = 20;
    /// The message a nickname gets, or nullptr when it is taken (1 to 20 UTF-16 code units; a
    /// text of only spaces is empty).
    static const char* NicknameProblem(std::string_view text);
    /// Puts the stored name in the name text (the first frame).
    void ShowPlayerName();
    /// The nickname controls replace the loading label: the name, the change-name button, and the
    /// login button while a social network is set up and nobody is logged in.
    void ShowNameControls();
    /// Applies the nickname typed into m_InputFieldName, or tells what is wrong with it.
    void OnMouseEnter();
    /// The change-name button: opens the nickname entry with the name in it, focused.
    void ClickedChangeName();
    /// Once the social profile has both a name and a picture: shows them in the name row instead
    /// of the nickname controls and reports the name to the server. Otherwise nothing.
    void RedrawUI();
    /// The social network has started: a player still logged in gets the profile asked for.
    void InitCallback();
    /// The login button.
    void OnLoginClick();
    /// After the login prompt: asks for the profile when the player is now logged in.
    void OnLoginComplete();
    /// The social profile will not complete (an error, no picture, no name): once the server's
    /// record is applied the nickname controls take the place of the loading label.
    void OnSocialProfileUnavailable();
    /// The social name and picture are in the name row.
    bool ShowsSocialProfile() const { return showsSocialProfile_; }
    /// Starts the bound social network once per run; InitCallback follows when it is ready.
    void InitSocialLogin();
    /// The name is known (the server's record is applied, or the game plays without the server):
    /// the nickname controls come, unless the social profile is still on its way.
    void ReleaseNameRow();

    // ---- Save record ("game_manager"); Save and LoadSave live in game_manager_save.cpp ----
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
    /// Takes a hint's price, hands the new balance to the server's credits and reports it.
    void PayForHint(int price);
    /// Copies the coin count into the credits the server keeps, so that the next report (the level
    /// completed popup's, a hint's) carries earned coins too; otherwise the next launch's sync
    /// would set the count back to the last amount spent down to.
    void CreditsFromCoins();

    /// Applies the server's record after a sync that followed a failed start: the progress made on
    /// the device meanwhile is kept (the higher counter wins, and the coins won or spent offline
    /// are added to the server's balance) and reported.
    void MergeOfflineProgress(CommonMgr& common);

    void ShowNameControlsUnlessProfileComing();
    bool nameRowReleased_ = false;
    bool showsSocialProfile_ = false;
    bool socialProfileUnavailable_ = false;

    /// Stops the loading mark the rank button started; false when no leaderboard was awaited.
    bool EndRankWait();
    bool waitingForRank_ = false;

    /// The coins the server is known to hold, when the device holds progress it has not got; the
    /// save record keeps it so that a later launch can merge.
    std::optional<std::int64_t> UnreportedCoinsBase() const;
    bool seenUnsentProgress_ = false;
    std::int64_t seenServerCredits_ = -1;
    /// The record brought back progress the server has not got; Start hands it to the counters.
    bool restoredUnreported_ = false;

    /// Opens the notice whose picture is in (see NoticeMayOpen).
    void OpenWaitingNotice();

    // Offline play after a failed start-up request.
    bool playingOffline_ = false;
    bool serverNoticeShown_ = false;
    // A notice whose picture is in, waiting for the home screen (-1: none).
    int waitingNotice_ = -1;
    int offlineCoinsBase_ = 0;
    double retryChainAt_ = -1;
    float retryDelay_ = kFirstRetrySeconds;
    /// The next retry's time, and the delay after it (doubled up to the longest).
    void ScheduleRetry();
    /// When the start-up panel gives up waiting; -1 while no start-up wait runs.
    double startupWaitEndsAt_ = -1;
    /// The start-up panel went before the server answered: plays offline, as a silent server does.
    void PlayOnWhileTheServerIsSilent();
    /// The server the game should have is not there at all (its own could not start): played on
    /// as while a server is silent, and the player hears once why (progress not kept, or no server).
    void PlayOnWithoutTheServer();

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
    std::map<std::string, int> lastCompletedLevels_;
    std::set<std::string> unlockedCategories_;
    int coins_ = 0;
    int keys_ = 0;
    int numLevelsTillAd_ = 0;
    BoardRequester boardRequester_ = &BoardCreator::CreateBoard;
    std::vector<Color> wordBottomCoverColors_;
    int wordBottomCoverIndex_ = -1;  ///< The drawn colour's place; -1 while no cover shows.
    std::uint64_t casualRequest_ = 0;  // the request whose board is still wanted

    /// Code boards: the search's delivery, checked before it is played.
    void OnCodeBoardDelivered(std::uint64_t request, std::shared_ptr<Board> board);
    void StartCodeBoard(const std::shared_ptr<Board>& board);
    /// A code's board completed: no award; the daily puzzle is recorded and reported.
    void CodeBoardCompleted(int seconds, int bestBefore, bool newBest);
    /// Another kind of game starts: the daily and made-puzzle state goes.
    void LeaveCodeMode();
    std::string pendingCasualCode_;
    std::vector<std::string> pendingCasualWords_;
    /// Keeps the elapsed time of the board left (when it is still in progress).
    void KeepElapsed();
    std::string ActiveSaveKey() const;
    std::string activePuzzleTitle_;
    int activeDailyDifficulty_ = -1;
    std::int64_t activeDailyDay_ = 0;
    std::optional<CodeBoards::Recipe> pendingRecipe_;
    double elapsed_ = 0;
    PlayRecord playRecord_;
    std::function<std::int64_t()> clock_;
};

}  // namespace lg
