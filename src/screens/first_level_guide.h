#pragma once
// FirstLevelGuide: help a new player gets once. On the first board of a player who has completed
// no level, a hand moves along the first word of the list, twice, and fades; the first time the
// hints can be paid for, a line over the hint bar says what each one does. Both are remembered in
// the preferences, so they never come again. The game turns it on; the auto player and the tests
// leave it off unless they ask for it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"
#include "src/board/fwd.h"

namespace lg {

class CanvasGroup;
class CharacterGrid;
class GameObject;
class Text;

class FirstLevelGuide : public Component {
public:
    static constexpr const char* kTracedKey = "guide_traced";
    static constexpr const char* kHintsToldKey = "guide_hints_told";
    /// Seconds before the hand starts (the letters come in first) and of one trace.
    static constexpr float kTraceDelay = 2.4f;
    static constexpr float kTraceSeconds = 1.3f;
    /// Seconds the hint line stays before it fades.
    static constexpr float kTipSeconds = 5.0f;

    Ref<CharacterGrid> grid;
    /// The line over the hint bar, hidden until it is due, and its fade.
    Ref<Text> hintTip;
    Ref<CanvasGroup> hintTipGroup;
    /// The hand's picture and colour.
    SpriteRef handSprite;
    Color handColor = Color::FromBytes(46, 49, 99, 200);

    /// The hand now on the grid, or empty.
    GameObject* Hand() const { return hand_.get(); }
    bool TipShown() const { return tipShown_; }

    void LateUpdate() override;

private:
    void Trace(const Board& board);
    void TellHints(int wordCost, int letterCost);

    std::shared_ptr<Board> seenBoard_;
    Ref<GameObject> hand_;
    bool tipShown_ = false;
};

}  // namespace lg
