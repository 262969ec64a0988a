// The first-level guide, headless: the hand traces the first word of a new player's first board
// once, along the word, and goes; the line on the hints comes once, after it; both are kept in
// the preferences; the scene built as the tests and the auto player build it has no guide.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/play_scene.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "protocol/protocol.h"
#include "src/board/board.h"
#include "src/playfield/character_grid.h"
#include "src/screens/first_level_guide.h"

namespace lg {
namespace {

class FirstLevelGuideTest : public test::PlaySceneFixture {
protected:
    void Start(bool guide) {
        MakeDataFolder("lumigrid_guide_");
        UseFakeServer();
        StartScene(/*autoplay=*/false, /*captureLog=*/false, guide);
        AnswerStartUp(gm->Coins());
        Step(5);
        guide_ = engine->FindObjectOfType<FirstLevelGuide>(true);
        grid_ = engine->FindObjectOfType<CharacterGrid>(true);
    }
    void TearDown() override {
        Quit();
        LeaveFakeServer();
        RemoveDataFolder();
    }
    GameObject* Hand() const { return grid_ ? grid_->gridOverlayContainer()->FindChild("guide_hand") : nullptr; }
    FirstLevelGuide* guide_ = nullptr;
    CharacterGrid* grid_ = nullptr;
};

TEST_F(FirstLevelGuideTest, TheHandTracesTheFirstWordOnceThenTheHintsAreToldOnce) {
    Start(true);
    ASSERT_TRUE(guide_ && grid_);
    gm->StartLevel(gm->CategoryInfos().front(), 0);
    Step(2);
    GameObject* hand = Hand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(Preferences::GetInt(FirstLevelGuide::kTracedKey, 0), 1);
    EXPECT_FALSE(guide_->TipShown()) << "the hint line waits for the hand";
    const Board& board = *gm->ActiveBoard();
    const auto& first = board.wordPlacements.front();
    const int n = static_cast<int>(Board::LettersOf(first.word).size());
    const Position end(first.startingPosition.row + (n - 1) * first.verticalDirection,
                       first.startingPosition.col + (n - 1) * first.horizontalDirection);
    EXPECT_EQ(hand->rect().anchoredPosition(), grid_->CellCenter(first.startingPosition));
    // Just before the end of the first pass the hand is close to the word's last cell.
    Step(static_cast<int>((FirstLevelGuide::kTraceDelay + FirstLevelGuide::kTraceSeconds) / test::kPlayFrame) - 4);
    ASSERT_EQ(Hand(), hand);
    const Vec2 at = hand->rect().anchoredPosition(), target = grid_->CellCenter(end);
    EXPECT_LT(std::abs(at.x - target.x) + std::abs(at.y - target.y), grid_->currentCellSize() * 0.5f);
    // Then it goes, and the hint line comes.
    Step(static_cast<int>((FirstLevelGuide::kTraceSeconds + 1.0f) / test::kPlayFrame));
    EXPECT_EQ(Hand(), nullptr);
    EXPECT_TRUE(guide_->TipShown());
    ASSERT_TRUE(guide_->hintTip);
    EXPECT_TRUE(guide_->hintTipGroup->gameObject().activeSelf());
    EXPECT_EQ(Preferences::GetInt(FirstLevelGuide::kHintsToldKey, 0), 1);

    // The same board again, a new launch: neither comes back.
    Quit();
    StartScene(false, false, true);
    Step(5);
    gm->StartLevel(gm->CategoryInfos().front(), 0);
    Step(200);
    grid_ = engine->FindObjectOfType<CharacterGrid>(true);
    guide_ = engine->FindObjectOfType<FirstLevelGuide>(true);
    EXPECT_EQ(Hand(), nullptr);
    EXPECT_FALSE(guide_->TipShown());
}

TEST_F(FirstLevelGuideTest, TheSceneOfTheTestsAndTheAutoPlayerHasNoGuide) {
    Start(false);
    EXPECT_EQ(guide_, nullptr);
    gm->StartLevel(gm->CategoryInfos().front(), 0);
    Step(200);
    EXPECT_EQ(Hand(), nullptr);
    EXPECT_EQ(Preferences::GetInt(FirstLevelGuide::kTracedKey, 0), 0);
}

}  // namespace
}  // namespace lg
