#pragma once
// Celebration: the short moment between a board's last word and the level completed popup. A
// burst of the found bars' colours leaves the grid's middle and, when coins were won, coins fly
// from there to the coin counter; a player who asked for less motion gets a soft glow over the
// grid instead. Everything moves with UIAnimation tweens and is gone when they end.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/sprite.h"

namespace lg {

class RectTransform;

class Celebration : public Component {
public:
    // ---- Settings, made with the scene ----
    /// Where the burst starts (the grid).
    Ref<RectTransform> origin;
    /// Where the coins go (the coin counter); without it no coins fly.
    Ref<RectTransform> coinTarget;
    /// Builds one flying coin.
    Prefab coinTemplate;
    /// The burst's pieces, one colour each in turn.
    std::vector<Color> colors;
    SpriteRef sparkSprite;
    int sparks = 18;
    float sparkSize = 46;
    /// How far the burst reaches, as a share of the origin's width.
    float reach = 0.55f;
    int coins = 6;
    /// Seconds of the whole moment; the popup comes in after it.
    float seconds = 1.2f;

    /// Starts the moment; reducedMotion swaps the burst and the coins for a glow.
    void Play(int coinsWon, bool reducedMotion);
    /// Pieces still on their way.
    int piecesInFlight() const;

private:
    /// A point of the origin or target rectangle (its middle) in this object's frame.
    Vec2 CentreOf(const RectTransform& r) const;
    GameObject& Piece(const char* name, Vec2 at);
};

}  // namespace lg
