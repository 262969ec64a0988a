/*
 * Shows a new player two one-time helps: a hand that traces a word on the grid, and a line about
 * the hints. LateUpdate decides when each is due, Trace builds and animates the hand, and
 * TellHints shows the line and fades it. The hand_ reference links them, since the line waits
 * until the hand is gone. Each help writes its preference key as soon as it starts, so leaving
 * halfway does not bring it back.
 */
#include "src/screens/first_level_guide.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/ui/ui_animation.h"
#include "src/support/texts.h"
#include "src/support/translated_text.h"

namespace lg {
namespace {

Color WithAlpha(Color c, float a) { return Color(c.r, c.g, c.b, a); }

}  // namespace

// The first-board test runs once per board, while the hint test runs on every frame with an active
// board, because coins can change in the middle of one.
void FirstLevelGuide::LateUpdate() {
    if (!GameManager::Exists() || !grid) return;
    const GameManager& gm = *GameManager::Instance();
    const std::shared_ptr<Board>& board = gm.ActiveBoard();
    if (!board || gm.ActiveGameState() != GameManager::GameState::BoardActive) return;
    // Holding the shared pointer keeps the old board alive, so a new board cannot get the same
    // address and be taken for the one already seen.
    if (board != seenBoard_) {
        seenBoard_ = board;
        // Only a new player's first board: nothing completed yet, the first level, nothing found.
        const auto& completed = gm.LastCompletedLevels();
        // A negative value means no level of that category is completed; an empty map also counts
        // as none.
        const bool noneCompleted = std::all_of(completed.begin(), completed.end(), [](const auto& c) { return c.second < 0; });
        const bool firstBoard = gm.ActiveGameMode() == GameManager::GameMode::Progress && gm.ActiveLevelIndex() == 0 &&
                                noneCompleted && board->foundWords.empty();
        if (firstBoard && Preferences::GetInt(kTracedKey, 0) == 0) Trace(*board);
    }
    // After the hand, never over it: one thing to read at a time.
    if (!tipShown_ && !hand_ && hintTip && Preferences::GetInt(kHintsToldKey, 0) == 0 &&
        gm.Coins() >= std::min(gm.CoinCostWordHint(), gm.CoinCostLetterHint()))
        TellHints(gm.CoinCostWordHint(), gm.CoinCostLetterHint());
}

// Returns before the key is written when there is no word or no overlay, so a later first board
// can still get the hand.
void FirstLevelGuide::Trace(const Board& board) {
    if (board.wordPlacements.empty() || !grid->gridOverlayContainer()) return;
    const Board::WordPlacement& first = board.wordPlacements.front();
    const int n = static_cast<int>(Board::LettersOf(first.word).size());
    if (n < 1) return;
    const Position start = first.startingPosition;
    // n letters span n - 1 steps: a 5-letter word from row 2, column 1 with directions 0 down and
    // 1 across ends at row 2, column 5.
    const Position end(start.row + (n - 1) * first.verticalDirection, start.col + (n - 1) * first.horizontalDirection);
    const Vec2 from = grid->CellCenter(start), to = grid->CellCenter(end);

    GameObject& g = grid->gridOverlayContainer()->CreateChild("guide_hand");
    RectTransform& r = g.rect();
    r.SetAnchors({0, 1}, {0, 1});
    const float side = grid->currentCellSize() * 0.6f;
    r.SetSizeDelta({side, side});
    r.SetAnchoredPosition(from);
    CanvasGroup& group = g.AddComponent<CanvasGroup>();
    // The hand lies over the letters, so neither its group nor its image may catch the touches
    // meant for the grid.
    group.SetBlocksRaycasts(false);
    Image& image = g.AddComponent<Image>();
    image.SetSprite(handSprite);
    image.SetRaycastTarget(false);
    image.SetColor(WithAlpha(handColor, 0));
    hand_ = &g;

    // Comes in with the end of the letters' wave, moves start to end twice, then fades away.
    UIAnimation& in = UIAnimation::Color(image, WithAlpha(handColor, 0), handColor, 0.3f);
    // Starts at 2.1 s and takes 0.3 s, so the hand is fully visible at 2.4 s, just as it begins to
    // move.
    in.startDelay = kTraceDelay - 0.3f;
    in.Play();
    for (UIAnimation* move : {&UIAnimation::PositionX(r, from.x, to.x, kTraceSeconds),
                              &UIAnimation::PositionY(r, from.y, to.y, kTraceSeconds)}) {
        // The moves repeat with no end of their own; destroying the hand is what stops them.
        move->loopType = UIAnimation::LoopType::Repeat;
        move->style = UIAnimation::Style::EaseOut;
        move->startDelay = kTraceDelay;
        move->Play();
    }
    UIAnimation& out = UIAnimation::Alpha(group, 1, 0, 0.4f);
    // 2.4 + 2 * 1.3 = 5.0 s, the end of the second pass. The hand is destroyed when the fade
    // finishes at 5.4 s, which also empties hand_ and lets the hint line appear.
    out.startDelay = kTraceDelay + 2 * kTraceSeconds;
    out.OnAnimationFinished = [](GameObject& hand) { GameObject::Destroy(&hand); };
    out.Play();
    Preferences::SetInt(kTracedKey, 1);
    (void)Preferences::Save();
}

// Called once the cheaper hint can be paid for: with prices 50 and 25, 25 coins are enough.
void FirstLevelGuide::TellHints(int wordCost, int letterCost) {
    tipShown_ = true;
    // The prices are on the buttons; the line says what each one does.
    (void)wordCost;
    (void)letterCost;
    TranslatedText::Bind(*hintTip, texts::kGuideHints);
    GameObject& tip = hintTipGroup ? hintTipGroup->gameObject() : hintTip->gameObject();
    tip.SetActive(true);
    // Only the group can fade, so without one the line stays on show. With one it is hidden after
    // 5.0 + 0.5 s.
    if (hintTipGroup) {
        hintTipGroup->SetAlpha(1);
        UIAnimation& fade = UIAnimation::Alpha(*hintTipGroup, 1, 0, 0.5f);
        fade.startDelay = kTipSeconds;
        fade.OnAnimationFinished = [](GameObject& tip) { tip.SetActive(false); };
        fade.Play();
    }
    Preferences::SetInt(kHintsToldKey, 1);
    (void)Preferences::Save();
}

}  // namespace lg
