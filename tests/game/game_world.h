#pragma once
// A small game world for the game manager tests: the manager wired to a play field, the screen,
// popup and sound managers, a home screen and a loading indicator, with two categories of
// in-memory content.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/text_asset.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "audio/sound_recorder.h"
#include "src/audio/sound_manager.h"
#include "src/board/board.h"
#include "src/board/board_creator.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/persistence/save_manager.h"
#include "src/playfield/word_list.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen.h"
#include "src/ui/screen_manager.h"

namespace lg::test {

/// Stands in for one of the game's popups: it tells the world of every showing and lets a test
/// close it as the player would, with its payload's output.
template <class P>
class RecordingPopup : public PopupOf<P> {
public:
    std::function<void(const std::string&)> shown;
    std::string id;

protected:
    void OnShowingIn(const typename P::In&) override {
        if (shown) shown(id);
    }
};

/// An 8 x 3 board: CAT on the top row, DOG on the middle row, ICE CREAM along the bottom row.
inline Board ThreeWordBoard() {
    Board b;
    b.rows = 3;
    b.cols = 8;
    b.words = {"CAT", "DOG", "ICE CREAM"};
    const char* rows[] = {"CATZZZZZ", "DOGZZZZZ", "ICECREAM"};
    for (const char* r : rows) b.boardCharacters.emplace_back(r, r + 8);
    b.wordPlacements = {{"CAT", Position(0, 0), 0, 1}, {"DOG", Position(1, 0), 0, 1}, {"ICE CREAM", Position(2, 0), 0, 1}};
    return b;
}

inline TextAssetRef LevelFile(const std::string& name, const Board& board) {
    return TextAsset::FromString(name, board.ToJson().Dump());
}

inline CategoryInfo Category(const std::string& saveId, int levelCount, std::string words = "CAT\nDOG\nEMU\n") {
    CategoryInfo c;
    c.displayName = saveId;
    c.saveId = saveId;
    c.wordFile = TextAsset::FromString(saveId + "_words", std::move(words));
    for (int i = 0; i < levelCount; ++i)
        c.levelFiles.push_back(LevelFile(saveId + "_" + std::to_string(i), ThreeWordBoard()));
    return c;
}

class GameWorld : public ::testing::Test {
protected:
    /// Made before the engine, so the engine's sources are gone before the output is.
    testing_audio::SoundRecorder recorder;
    Engine engine;
    LogCapture log;
    GameManager* gm = nullptr;
    CharacterGrid* grid = nullptr;
    WordList* words = nullptr;
    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
    SoundManager* sounds = nullptr;
    SaveManager* saves = nullptr;
    MainScreen* mainScreen = nullptr;
    GameObject* loading = nullptr;
    Image* cover = nullptr;
    /// False: casual boards come from the real, threaded board creator.
    bool fakeBoardCreator = true;
    /// Casual board requests the manager made, in order (the fake board creator).
    std::vector<std::pair<BoardCreator::BoardConfig, BoardCreator::Callback>> boardRequests;

    /// Content every test starts from; tests change it in Configure before the world is built.
    virtual void Configure(GameManager& m) {
        m.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        m.categoryInfos = {Category("animals", 2), Category("art", 3)};
        m.difficultyInfos = {DifficultyInfo{"Easy", 5, 5, 3, 5}, DifficultyInfo{"Hard", 8, 8, 6, 8}};
        m.startingCoins = 100;
        m.startingKeys = 2;
        m.numLevelsToAwardCoins = 3;
        m.coinsToAward = 20;
        m.coinCostWordHint = 25;
        m.coinCostLetterHint = 50;
        m.numLevelsBetweenAds = 5;
    }

    /// Builds the scene (every component wired before any wakes) and runs the first frame.
    void Build() {
        engine.scenes().Register("main", [this](Scene& scene) {
            GameObject& root = scene.CreateRoot("root");
            saves = &root.CreateChild("save_manager").AddComponent<SaveManager>();
            screens = &root.CreateChild("screen_manager").AddComponent<ScreenManager>();
            popups = &root.CreateChild("popup_manager").AddComponent<PopupManager>();
            sounds = &root.CreateChild("sound_manager").AddComponent<SoundManager>();
            testing_audio::DeclareGameSounds(*sounds);
            mainScreen = &root.CreateChild("main_screen").AddComponent<MainScreen>();
            mainScreen->id = "main";
            screens->screens.push_back(Ref<Screen>(mainScreen));
            for (const char* id : {"levels", "game"}) {
                Screen& screen = root.CreateChild(id).AddComponent<Screen>();
                screen.id = id;
                screens->screens.push_back(Ref<Screen>(&screen));
            }
            levelCompletedPopup = &Record<LevelCompletedPopupData>(root, LevelCompletedPopupData::kId);
            letterPopup = &Record<HighlightLetterPopupData>(root, HighlightLetterPopupData::kId);
            Record<PlainPopupData>(root, GameManager::kNotEnoughCoinsPopupId);
            Record<PlainPopupData>(root, GameManager::kBoardFailedPopupId);
            grid = &root.CreateChild("character_grid").AddComponent<CharacterGrid>();
            words = &root.CreateChild("word_list").AddComponent<WordList>();
            loading = &root.CreateChild("loading_indicator");
            loading->SetActive(false);
            cover = &root.CreateChild("word_bottom_cover").AddComponent<Image>();
            gm = &root.CreateChild("game_manager").AddComponent<GameManager>();
            gm->characterGrid = grid;
            gm->wordList = words;
            gm->loadingIndicator = loading;
            gm->m_screenMain = mainScreen;
            gm->m_ImageWordBottomCover = cover;
            if (fakeBoardCreator)
                gm->SetBoardRequester([this](BoardCreator::BoardConfig config, BoardCreator::Callback done) {
                boardRequests.emplace_back(std::move(config), std::move(done));
            });
            Configure(*gm);
        });
        engine.scenes().LoadScene("main");
        engine.Step(1.0f / 60.0f);
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("lumigrid_game_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Application::SetPersistentDataPath(dataDir.string());
        BeforeBuild();
        Build();
    }
    void TearDown() override {
        BoardCreator::Stop();
        engine.DestroyAll();
        std::filesystem::remove_all(dataDir);
    }

    /// Runs before the world is built (a test that needs a save file writes it here).
    virtual void BeforeBuild() {}
    void WriteSaveFile(const std::string& text) { std::ofstream(dataDir / "save.json") << text; }

    std::filesystem::path dataDir;

    const CategoryInfo& animals() const { return gm->categoryInfos[0]; }
    const CategoryInfo& art() const { return gm->categoryInfos[1]; }

    /// The casual board the creator would deliver.
    static std::shared_ptr<Board> CasualBoard() { return std::make_shared<Board>(ThreeWordBoard()); }

    /// Ids of the popups shown, in order.
    const std::vector<std::string>& PopupIds() const { return shownPopups; }
    /// Called with each popup's id as it is shown.
    std::function<void(const std::string&)> onPopupShown;

    /// The input of the latest showing of popup P.
    template <class P>
    const typename P::In* InputOf() const {
        Popup* p = popups->GetPopupById(P::kId);
        return p ? p->InputAs<P>() : nullptr;
    }
    /// Closes the open popup P with an output, as its buttons do; false when it is not open.
    template <class P>
    bool ClosePopup(bool cancelled, typename P::Out out) {
        auto* p = dynamic_cast<RecordingPopup<P>*>(popups->GetPopupById(P::kId));
        if (!p || !popups->IsOpen(P::kId)) return false;
        p->HideWith(cancelled, std::move(out));
        engine.Step(1.0f / 60.0f);  // its fade ends
        return true;
    }
    /// Closes the open popup under id without output (a close button, the back key).
    bool ClosePopup(const std::string& id, bool cancelled) {
        Popup* p = popups->GetPopupById(id);
        if (!p || !popups->IsOpen(id)) return false;
        p->Hide(cancelled);
        engine.Step(1.0f / 60.0f);
        return true;
    }

    Popup* levelCompletedPopup = nullptr;
    Popup* letterPopup = nullptr;
    std::vector<std::string> shownPopups;

private:
    template <class P>
    RecordingPopup<P>& Record(GameObject& root, const std::string& id) {
        auto& p = root.CreateChild(id).AddComponent<RecordingPopup<P>>();
        p.id = id;
        p.animDuration = 0;
        p.shown = [this](const std::string& shownId) {
            shownPopups.push_back(shownId);
            if (onPopupShown) {
                auto observer = onPopupShown;
                observer(shownId);
            }
        };
        popups->Register(id, p);
        return p;
    }

protected:
};

}  // namespace lg::test
