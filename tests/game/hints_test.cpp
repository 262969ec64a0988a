// The two hints bought with coins: the word hint reveals a word still to be found and counts it as
// found, the letter hint opens the letter picker and marks the picked letter; each paid hint takes
// its price, plays "hint-used", hands the balance to the server's credits and reports it.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "game/game_world.h"
#include "protocol/protocol.h"
#include "src/online/data_mgr.h"

namespace lg::test {
namespace {

class HintsTest : public GameWorld {
protected:
    HeadlessHttp* http = nullptr;
    CommonMgr* common = nullptr;

    void BeforeBuild() override {
        auto backend = std::make_unique<HeadlessHttp>();
        http = backend.get();
        Http::SetBackend(std::move(backend));
        Http::SetBaseUrl("http://127.0.0.1:9");
    }
    void SetUp() override {
        GameWorld::SetUp();
        // Made after the first frame, so only the hints' reports reach the fake server.
        engine.CreateObject("DataMgr").AddComponent<DataMgr>();
        common = CommonMgr::Instance();
        common->SetCredits(1234);
        engine.Step(1.0f / 60.0f);
        gm->StartLevel(animals(), 0);
    }
    void TearDown() override {
        GameWorld::TearDown();
        Http::ResetBackend();
        Http::SetBaseUrl("");
    }

    /// The game points of the credit reports sent so far.
    std::vector<std::string> ReportedPoints() const {
        std::vector<std::string> points;
        for (const auto& t : http->RequestsTo(std::string(protocol::kSavePointPath)))
            for (const auto& f : t->fields)
                if (f.first == "game_point") points.push_back(f.second);
        return points;
    }
    int SoundCount(const std::string& id) const { return recorder.Count(id); }
    int LetterMarks() const {
        int n = 0;
        for (const auto& c : grid->highlighLetterContainer()->children())
            if (c->activeSelf() && c->name() == "highligh_image_obj") ++n;
        return n;
    }
    Board& board() { return *gm->ActiveBoard(); }
};

TEST_F(HintsTest, WordHintFindsAnUnfoundWordAndPaysForIt) {
    Random::InitState(3);
    gm->HintHighlightWord();
    ASSERT_EQ(board().foundWords.size(), 1u);
    EXPECT_EQ(grid->highlights().size(), 1u);
    EXPECT_EQ(gm->Coins(), 75);
    EXPECT_EQ(common->Credits(), 75);
    EXPECT_EQ(SoundCount("hint-used"), 1);
    EXPECT_EQ(ReportedPoints(), std::vector<std::string>{"75"});
    EXPECT_TRUE(PopupIds().empty());
}

TEST_F(HintsTest, WordHintPicksOnlyUnfoundWordsEachWithItsChance) {
    // CAT is found; every draw must reveal DOG or ICE CREAM, and both come up over the seeds. The
    // spaced word counts as found like any other.
    std::set<std::string> revealed;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        gm->StartLevel(animals(), 0);
        board().foundWords = {"CAT"};
        const int before = gm->Coins();
        Random::InitState(seed);
        gm->HintHighlightWord();
        ASSERT_EQ(board().foundWords.size(), 2u) << "seed " << seed;
        EXPECT_EQ(gm->Coins(), before - 25);
        for (const std::string& w : board().foundWords)
            if (w != "CAT") revealed.insert(w);
        gm->SetCoins(100);
    }
    EXPECT_EQ(revealed, (std::set<std::string>{"DOG", "ICE CREAM"}));
}

TEST_F(HintsTest, WithoutEnoughCoinsEitherHintOnlyShowsNotEnoughCoins) {
    struct Case {
        const char* name;
        void (GameManager::*hint)();
        int coins;
    };
    for (const Case& c : {Case{"word", &GameManager::HintHighlightWord, 24},
                          Case{"letter", &GameManager::HintHighlightLetter, 49}}) {
        SCOPED_TRACE(c.name);
        gm->StartLevel(animals(), 0);
        const std::size_t shown = PopupIds().size();
        gm->SetCoins(c.coins);
        // std::invoke: GCC 12 UBSan misreads a member pointer called through a fixture member.
        std::invoke(c.hint, gm);
        ASSERT_EQ(PopupIds().size(), shown + 1);
        EXPECT_EQ(PopupIds().back(), "not_enough_coins");
        EXPECT_TRUE(popups->IsOpen("not_enough_coins"));
        ASSERT_TRUE(ClosePopup("not_enough_coins", true));
        EXPECT_TRUE(board().foundWords.empty());
        EXPECT_EQ(gm->Coins(), c.coins);
        EXPECT_EQ(common->Credits(), 1234);
    }
    EXPECT_EQ(SoundCount("hint-used"), 0);
    EXPECT_TRUE(ReportedPoints().empty());
}

TEST_F(HintsTest, ThePriceExactlyIsEnough) {
    gm->SetCoins(25);
    gm->HintHighlightWord();
    EXPECT_EQ(board().foundWords.size(), 1u);
    EXPECT_EQ(gm->Coins(), 0);

    gm->SetCoins(50);
    gm->HintHighlightLetter();
    ASSERT_TRUE(popups->IsOpen("choose_highlight_letter"));
    ASSERT_TRUE(ClosePopup<HighlightLetterPopupData>(false, {U'Z'}));
    EXPECT_EQ(gm->Coins(), 0);
    EXPECT_EQ(ReportedPoints(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(HintsTest, WordHintWithNothingToRevealDoesNothing) {
    board().foundWords = {"CAT", "DOG", "ICE CREAM"};
    gm->HintHighlightWord();
    gm->SetActiveBoard(nullptr);
    gm->HintHighlightWord();
    EXPECT_TRUE(PopupIds().empty());
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(SoundCount("hint-used"), 0);
    EXPECT_TRUE(ReportedPoints().empty());
}

TEST_F(HintsTest, WordHintOnTheLastWordCompletesTheBoardBeforePaying) {
    // Level index 2 of a 3-level category earns the award (every third level) and a key.
    gm->StartLevel(art(), 2);
    gm->OnWordSelected("CAT");
    gm->OnWordSelected("DOG");
    int coinsWhenCompleted = -1;
    onPopupShown = [&](const std::string& id) {
        if (id == "level_completed") coinsWhenCompleted = gm->Coins();
    };
    gm->HintHighlightWord();
    EXPECT_EQ(PopupIds(), std::vector<std::string>{"level_completed"});
    EXPECT_EQ(coinsWhenCompleted, 120);  // award in, price not yet taken
    EXPECT_EQ(gm->Coins(), 100 + 20 - 25);
    EXPECT_EQ(common->Credits(), 95);
    EXPECT_EQ(ReportedPoints(), std::vector<std::string>{"95"});
}

TEST_F(HintsTest, LetterHintOpensThePickerOnTheActiveBoardWithoutPaying) {
    gm->HintHighlightLetter();
    ASSERT_TRUE(popups->IsOpen("choose_highlight_letter"));
    const HighlightLetterPopupData::In* given = InputOf<HighlightLetterPopupData>();
    ASSERT_TRUE(given);
    EXPECT_EQ(given->board.get(), gm->ActiveBoard().get());
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(SoundCount("hint-used"), 0);
    EXPECT_TRUE(ReportedPoints().empty());
}

TEST_F(HintsTest, PickingALetterMarksEveryCellOfItAndPays) {
    gm->HintHighlightLetter();
    ASSERT_TRUE(ClosePopup<HighlightLetterPopupData>(false, {U'Z'}));
    EXPECT_EQ(board().letterHintsUsed, std::set<char32_t>{U'Z'});
    EXPECT_EQ(LetterMarks(), 10);  // five Z on each of the top two rows
    EXPECT_EQ(gm->Coins(), 50);
    EXPECT_EQ(common->Credits(), 50);
    EXPECT_EQ(SoundCount("hint-used"), 1);
    EXPECT_EQ(ReportedPoints(), std::vector<std::string>{"50"});
    EXPECT_TRUE(board().foundWords.empty());
}

TEST_F(HintsTest, ACancelledPickerCostsNothing) {
    gm->HintHighlightLetter();
    ASSERT_TRUE(ClosePopup("choose_highlight_letter", true));
    EXPECT_TRUE(board().letterHintsUsed.empty());
    EXPECT_EQ(LetterMarks(), 0);
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(common->Credits(), 1234);
    EXPECT_EQ(SoundCount("hint-used"), 0);
    EXPECT_TRUE(ReportedPoints().empty());
}

TEST_F(HintsTest, APickerClosedWithoutALetterOrBoardCostsNothing) {
    gm->HintHighlightLetter();
    ASSERT_TRUE(ClosePopup("choose_highlight_letter", false));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameManager] The letter picker closed without a letter; nothing is highlighted"));
    gm->HintHighlightLetter();
    gm->SetActiveBoard(nullptr);
    ASSERT_TRUE(ClosePopup<HighlightLetterPopupData>(false, {U'Z'}));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[GameManager] The letter picker closed with no board in play; nothing is highlighted"));
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_TRUE(ReportedPoints().empty());
}

TEST_F(HintsTest, GivenCoinsBecomeTheCreditsWithoutAReport) {
    gm->GiveCoins(30);
    EXPECT_EQ(gm->Coins(), 130);
    // The next report (a completed level, a hint) carries them; GiveCoins itself sends nothing.
    EXPECT_EQ(common->Credits(), 130);
    EXPECT_TRUE(ReportedPoints().empty());
}

TEST_F(HintsTest, AnAwardingBoardHandsItsCoinsToTheCreditsBeforeThePopupReports) {
    std::int64_t creditsWhenShown = -1;
    onPopupShown = [&](const std::string& id) {
        if (id == "level_completed") creditsWhenShown = common->Credits();
    };
    gm->StartLevel(art(), 2);  // every third level earns 20
    for (const char* w : {"CAT", "DOG", "ICECREAM"}) gm->OnWordSelected(w);
    EXPECT_EQ(gm->Coins(), 120);
    EXPECT_EQ(creditsWhenShown, 120);
}

TEST_F(HintsTest, ABoardWithoutAnAwardLeavesTheCreditsAlone) {
    for (const char* w : {"CAT", "DOG", "ICECREAM"}) gm->OnWordSelected(w);  // level index 0 earns nothing
    EXPECT_EQ(gm->Coins(), 100);
    EXPECT_EQ(common->Credits(), 1234);
}

TEST_F(HintsTest, BothHintsWaitWhileACasualBoardIsGenerated) {
    const std::shared_ptr<Board> level = gm->ActiveBoard();
    gm->StartCasual(animals(), 0);
    ASSERT_EQ(gm->ActiveGameState(), GameManager::GameState::GeneratingBoard);
    gm->HintHighlightWord();
    gm->HintHighlightLetter();
    EXPECT_TRUE(PopupIds().empty());
    EXPECT_EQ(gm->Coins(), 100);
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->foundWords.empty());
    EXPECT_TRUE(ReportedPoints().empty());

    // Once the board is there, they work on it.
    ASSERT_EQ(boardRequests.size(), 1u);
    boardRequests[0].second(CasualBoard());
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(gm->ActiveGameState(), GameManager::GameState::BoardActive);
    gm->HintHighlightWord();
    EXPECT_EQ(board().foundWords.size(), 1u);
    EXPECT_EQ(gm->Coins(), 75);
}

}  // namespace
}  // namespace lg::test
