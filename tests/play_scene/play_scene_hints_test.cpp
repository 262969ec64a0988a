// The hint buttons of the game screen, headless: the word hint button finds a word and takes its
// price, the letter hint button opens the letter picker with the board's letters, a letter marks
// the grid and is paid for, Cancel costs nothing, and too few coins brings the not-enough-coins note.
#include <gtest/gtest.h>

#include "play_scene/play_scene_fixture.h"
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/play_scene.h"
#include "src/game/highlight_letter_popup.h"
#include "src/screens/game_screen.h"
#include "src/ui/popup.h"
#include "src/screens/top_bar.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "protocol/protocol.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/ui/popup_manager.h"

namespace lg {
namespace {


// Plays a level against a fake server and buys hints by pressing the game screen's own buttons.
// SetUp starts the scene, answers the start-up requests, looks up the screen, picker, note and top
// bar, and starts the first level, so a test begins with an active board. The tests then follow a
// purchase through the places it touches: the board's found words or lit letters, the coins in the
// game manager, and the balance sent to the server. The last test needs no scene and checks the
// picker's letter list on boards filled by hand.
class PlaySceneHintsTest : public test::PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_hints_");
        http = &UseFakeServer();

        // The scene comes before the server's answers because the coin count to reply with is read
        // from gm, which StartScene fills in. The fake backend is already in place by then, so
        // requests made during the first frame reach it.
        StartScene(/*autoplay=*/false, /*captureLog=*/false);
        // The start-up sync goes through (keeping the starting coins): reports wait for it.
        AnswerStartUp(gm->Coins());
        popups = PopupManager::Instance();
        hintBar = engine->FindObjectOfType<GameScreen>(true);
        picker = engine->FindObjectOfType<HighlightLetterPopup>(true);
        poor = popups->GetPopupById(GameManager::kNotEnoughCoinsPopupId);
        topBar = engine->FindObjectOfType<TopBar>(true);
        ASSERT_TRUE(gm && popups && hintBar && picker && poor && topBar);
        gm->StartLevel(gm->CategoryInfos().front(), 0);
        // Thirty frames of 1/60 s are half a second of game time, the wait used throughout these
        // tests for a screen or popup to settle.
        Step(30);
        ASSERT_TRUE(gm->ActiveBoard());
    }
    void TearDown() override {
        // The scene quits while the fake server is still bound, so requests made on the way out
        // stay in the fake; the http pointer must not be used after LeaveFakeServer.
        Quit();
        LeaveFakeServer();
        RemoveDataFolder();
    }
    // Reads the balance from the newest save request. The two placeholder texts tell a failure
    // with no request at all from one where a request went out without the field.
    std::string LastReportedPoint() const {
        const auto sent = http->RequestsTo(std::string(protocol::kSavePointPath));
        if (sent.empty()) return "<none>";
        for (const auto& f : sent.back()->fields)
            if (f.first == "game_point") return f.second;
        return "<absent>";
    }
    /// The shown letter button of a letter.
    Button* LetterButton(char32_t letter) const {
        // Inactive children and children without the letter component are passed over, so a letter
        // that is not on offer gives nullptr even if a button for it still exists in the
        // container.
        for (const auto& child : picker->letterButtonContainer->children()) {
            const HighlightLetterButton* item = child->GetComponent<HighlightLetterButton>();
            if (child->activeSelf() && item && item->letter() == letter) return child->GetComponent<Button>();
        }
        return nullptr;
    }
    // Needs an active board, which SetUp asserts. It hands out the live board, so a test can
    // change it in place, as the one that lights every letter does.
    Board& board() const { return *gm->ActiveBoard(); }

    HeadlessHttp* http = nullptr;
    PopupManager* popups = nullptr;
    GameScreen* hintBar = nullptr;
    HighlightLetterPopup* picker = nullptr;
    Popup* poor = nullptr;
    TopBar* topBar = nullptr;
};

TEST_F(PlaySceneHintsTest, TheButtonsShowTheHintPrices) {
    EXPECT_EQ(hintBar->wordHintCostText->text(), std::to_string(gm->CoinCostWordHint()));
    EXPECT_EQ(hintBar->letterHintCostText->text(), std::to_string(gm->CoinCostLetterHint()));
    EXPECT_TRUE(hintBar->wordHintButton->gameObject().activeInHierarchy());
    EXPECT_TRUE(hintBar->letterHintButton->gameObject().activeInHierarchy());
}

TEST_F(PlaySceneHintsTest, WhileACasualBoardIsGeneratedBothHintsLookUnavailableAndDoNothing) {
    // Plenty of coins, so that a dimmed button further down can come from the game state alone and
    // not from the price.
    gm->SetCoins(500);
    Step();
    EXPECT_FLOAT_EQ(hintBar->wordHintGroup->alpha(), 1.0f);
    // The manager waits for a board, as it does while the board creator works.
    gm->SetActiveGameState(GameManager::GameState::GeneratingBoard);
    Step();
    EXPECT_FLOAT_EQ(hintBar->wordHintGroup->alpha(), hintBar->unaffordableAlpha);
    EXPECT_FLOAT_EQ(hintBar->letterHintGroup->alpha(), hintBar->unaffordableAlpha);
    hintBar->wordHintButton->Press();
    hintBar->letterHintButton->Press();
    Step(30);
    // The presses are followed by half a second of frames, so a word, a popup or a payment that
    // came late would show up here too.
    EXPECT_TRUE(board().foundWords.empty());
    EXPECT_FALSE(popups->IsOpen(HighlightLetterPopupData::kId));
    EXPECT_EQ(gm->Coins(), 500);
    gm->SetActiveGameState(GameManager::GameState::BoardActive);
    Step();
    EXPECT_FLOAT_EQ(hintBar->letterHintGroup->alpha(), 1.0f);
}

TEST_F(PlaySceneHintsTest, TheWordHintButtonFindsAWordAndTakesItsPrice) {
    const int coins = gm->Coins();
    // The starting coins must cover the price, or the press would bring the not-enough-coins note
    // instead of a word.
    ASSERT_GE(coins, gm->CoinCostWordHint());
    hintBar->wordHintButton->Press();
    Step(30);
    EXPECT_EQ(board().foundWords.size(), 1u);
    EXPECT_EQ(gm->Coins(), coins - gm->CoinCostWordHint());
    // The new balance has to agree in four places: the manager, the top bar's text, CommonMgr's
    // credits and the last report to the server.
    EXPECT_EQ(topBar->coinAmountText->text(), std::to_string(gm->Coins()));
    EXPECT_EQ(CommonMgr::Instance()->Credits(), gm->Coins());
    EXPECT_EQ(LastReportedPoint(), std::to_string(gm->Coins()));
}

TEST_F(PlaySceneHintsTest, TheLetterPickerOffersTheBoardsLettersAndALetterIsPaidFor) {
    const int coins = gm->Coins();
    hintBar->letterHintButton->Press();
    Step(30);
    ASSERT_TRUE(popups->IsOpen("choose_highlight_letter"));
    EXPECT_TRUE(Shown("choose_highlight_letter"));
    EXPECT_EQ(gm->Coins(), coins) << "opening the picker costs nothing";
    // The expected letters come from the same static function that the table test at the end
    // checks on its own; here the point is that the popup shows that list unchanged.
    const std::u32string offered = HighlightLetterPopup::LettersToOffer(&board());
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(picker->shownLetters(), offered);
    EXPECT_FALSE(picker->noLettersToShow->activeSelf());

    // The second letter is taken rather than the first, so the later picker must drop a letter
    // from inside the list; erase(1, 1) below removes the same position from the expected text.
    const char32_t letter = offered[1];
    ASSERT_TRUE(LetterButton(letter));
    LetterButton(letter)->Press();
    Step(30);
    EXPECT_FALSE(popups->IsOpen("choose_highlight_letter"));
    // Closed and hidden are checked apart: IsOpen is the manager's record, while Shown looks at
    // the object and its alpha.
    EXPECT_FALSE(Shown("choose_highlight_letter"));
    EXPECT_EQ(board().letterHintsUsed, std::set<char32_t>{letter});
    EXPECT_EQ(gm->Coins(), coins - gm->CoinCostLetterHint());
    EXPECT_EQ(LastReportedPoint(), std::to_string(gm->Coins()));

    // The next picker leaves the letter out, and Cancel costs nothing.
    gm->SetCoins(100);
    hintBar->letterHintButton->Press();
    Step(30);
    ASSERT_TRUE(popups->IsOpen("choose_highlight_letter"));
    std::u32string rest = offered;
    rest.erase(1, 1);
    EXPECT_EQ(picker->shownLetters(), rest);
    picker->cancelButton->Press();
    Step(30);
    EXPECT_FALSE(popups->IsOpen("choose_highlight_letter"));
    EXPECT_EQ(gm->Coins(), 100);
    // Still the one letter bought earlier: opening the picker again and cancelling adds no hint.
    EXPECT_EQ(board().letterHintsUsed.size(), 1u);
}

TEST_F(PlaySceneHintsTest, WithEveryLetterLitThePickerOnlySaysSo) {
    // Marks every letter of the grid as already hinted. The set folds repeated letters, so nothing
    // is left to offer and the picker has to show its empty notice.
    for (const auto& row : board().boardCharacters)
        for (char32_t c : row) board().letterHintsUsed.insert(c);
    hintBar->letterHintButton->Press();
    Step(30);
    ASSERT_TRUE(popups->IsOpen("choose_highlight_letter"));
    EXPECT_TRUE(picker->noLettersToShow->activeSelf());
    EXPECT_EQ(picker->shownLetters(), U"");
    const int coins = gm->Coins();
    picker->cancelButton->Press();
    Step(30);
    EXPECT_FALSE(popups->IsOpen("choose_highlight_letter"));
    EXPECT_EQ(gm->Coins(), coins);
}

TEST_F(PlaySceneHintsTest, TooFewCoinsBringsTheNoteAndOkClosesIt) {
    // One coin below the price is the largest balance that must be refused, so a comparison off by
    // one would show here.
    gm->SetCoins(gm->CoinCostWordHint() - 1);
    Step(30);
    EXPECT_LT(hintBar->wordHintGroup->alpha(), 1.0f) << "a hint the player cannot afford is dimmed";
    hintBar->wordHintButton->Press();
    Step(30);
    EXPECT_TRUE(popups->IsOpen("not_enough_coins"));
    EXPECT_TRUE(Shown("not_enough_coins"));
    EXPECT_TRUE(board().foundWords.empty());
    EXPECT_EQ(gm->Coins(), gm->CoinCostWordHint() - 1);
    // The path follows the popup's object tree from its root; renaming one of these objects breaks
    // the lookup, and FindChild's result is used without a check.
    poor->gameObject().FindChild("panel/card/ok_button")->GetComponent<Button>()->Press();
    Step(30);
    EXPECT_FALSE(popups->IsOpen("not_enough_coins"));
    EXPECT_FALSE(Shown("not_enough_coins"));
}

// Distinct letters come out sorted by code point with the hinted ones removed. For rows "ba" and
// "AB" the codes are 97, 98, 65 and 66, which gives "ABab". Latin A and Greek capital alpha look
// alike but are different letters: hinting the Greek one leaves the Latin one on offer.
TEST(LetterPickerLetters, EachGridLetterOnceInCodeOrderWithoutTheHintedOnes) {
    struct Case {
        std::vector<std::u32string> rows;
        std::set<char32_t> hinted;
        std::u32string offered;
    };
    // Letters beyond A to Z are listed by code point: Latin-1 after ASCII, Greek after both.
    const std::vector<Case> cases = {
        {{U"CAB"}, {U'A'}, U"BC"},
        {{U"ZYX", U"XYZ"}, {}, U"XYZ"},
        {{U"AB", U"BA"}, {U'A', U'B'}, U""},
        {{U"ba", U"AB"}, {}, U"ABab"},
        {{U"\u00C9\u00D1\u03A9", U"E\u00DCZ"}, {}, U"EZ\u00C9\u00D1\u00DC\u03A9"},
        {{U"\u00D8\u03B1\u00D8", U"\u0391A\u03B1"}, {U'\u0391'}, U"A\u00D8\u03B1"},
    };
    for (const Case& c : cases) {
        Board b;
        b.rows = static_cast<int>(c.rows.size());
        // The width is taken from the first row, so the rows of one case must be equally long.
        b.cols = static_cast<int>(c.rows[0].size());
        for (const std::u32string& r : c.rows) b.boardCharacters.emplace_back(r.begin(), r.end());
        b.letterHintsUsed = c.hinted;
        EXPECT_EQ(HighlightLetterPopup::LettersToOffer(&b), c.offered) << utf8::Encode(c.rows[0]);
    }
    // With no board there is nothing to offer, and the result is an empty text rather than a
    // crash.
    EXPECT_EQ(HighlightLetterPopup::LettersToOffer(nullptr), U"");
}

}  // namespace
}  // namespace lg
