/*
 * Plays a short effect built from throwaway child objects: a piece is created at the origin's
 * middle, given its tweens, and destroyed by the finish callback of one of them, so no list of
 * pieces is kept. Play picks between a glow and a burst, and after the burst may send coins to a
 * target. CentreOf turns places elsewhere on the canvas into this object's own frame, which Piece
 * expects. piecesInFlight counts children by their shared name, so a piece under another name
 * would go uncounted.
 */
#include "src/playfield/celebration.h"

#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/ui_animation.h"

namespace lg {

namespace {
constexpr float kPi = 3.14159265f;
constexpr const char* kPieceName = "celebration_piece";

// Attach this to one tween per piece, one that no other tween of the piece outlasts; otherwise the
// piece disappears in mid-move.
void DestroyWhenDone(UIAnimation& a) {
    a.OnAnimationFinished = [](GameObject& g) { GameObject::Destroy(&g); };
}
}  // namespace

Vec2 Celebration::CentreOf(const RectTransform& r) const {
    Vec2 c[4];
    r.GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle: (0, 0) and (200,
    // 100) give (100, 50).
    const Vec2 world = (c[0] + c[2]) / 2;
    Vec2 own[4];
    gameObject().rect().GetWorldCorners(own);
    // This layer stretches over the screen, unturned: canvas units from its middle.
    return world - (own[0] + own[2]) / 2;
}

GameObject& Celebration::Piece(const char* name, Vec2 at) {
    GameObject& g = gameObject().CreateChild(name);
    RectTransform& r = g.rect();
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(at);
    return g;
}

int Celebration::piecesInFlight() const {
    int n = 0;
    for (const auto& child : gameObject().children())
        if (child->name() == kPieceName && !child->IsDestroyed()) ++n;
    return n;
}

void Celebration::Play(int coinsWon, bool reducedMotion) {
    if (!origin) return;
    const Vec2 from = CentreOf(*origin);
    if (reducedMotion) {
        // One soft glow over the grid that comes and goes.
        GameObject& glow = Piece(kPieceName, from);
        glow.rect().SetSizeDelta(origin->rect().size());
        Image& image = glow.AddComponent<Image>();
        image.SetSprite(sparkSprite);
        image.SetRaycastTarget(false);
        image.SetColor(Color(1, 1, 1, 0));
        // Two tweens share the time: with seconds at 1.2 the glow rises to 0.45 alpha in 0.6, and
        // the second, delayed by 0.6, takes it back to zero.
        const float half = seconds / 2;
        UIAnimation::Color(image, Color(1, 1, 1, 0), Color(1, 1, 1, 0.45f), half).Play();
        UIAnimation& out = UIAnimation::Color(image, Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0), half);
        out.startDelay = half;
        DestroyWhenDone(out);
        out.Play();
        return;
    }

    // The burst: pieces fly out from the middle and fade, the found bars' colours in turn.
    const float radius = origin->rect().width * reach;
    const float flight = seconds * 0.7f;
    for (int i = 0; i < sparks; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(sparks);
        // Every other piece flies a little shorter, so the burst reads as a cloud, not a ring.
        const float r = radius * (i % 2 == 0 ? 1.0f : 0.7f);
        const Vec2 to = from + Vec2{std::cos(angle), std::sin(angle)} * r;
        GameObject& spark = Piece(kPieceName, from);
        spark.rect().SetSizeDelta({sparkSize, sparkSize});
        Image& image = spark.AddComponent<Image>();
        image.SetSprite(sparkSprite);
        image.SetRaycastTarget(false);
        const Color c = colors.empty() ? Color::White() : colors[static_cast<std::size_t>(i) % colors.size()];
        image.SetColor(c);
        for (UIAnimation* a : {&UIAnimation::PositionX(spark.rect(), from.x, to.x, flight),
                               &UIAnimation::PositionY(spark.rect(), from.y, to.y, flight)}) {
            a->style = UIAnimation::Style::EaseOut;
            a->Play();
        }
        UIAnimation& fade = UIAnimation::Color(image, c, Color(c.r, c.g, c.b, 0), flight);
        fade.style = UIAnimation::Style::EaseIn;
        // With seconds at 1.2 the flight takes 0.84; the fade, equally long but begun 0.18 later,
        // ends at 1.02, after the move and inside the whole moment.
        fade.startDelay = seconds * 0.15f;
        DestroyWhenDone(fade);
        fade.Play();
    }

    // The coins won fly to the counter one after another.
    if (coinsWon <= 0 || !coinTarget || !coinTemplate) return;
    const Vec2 to = CentreOf(*coinTarget);
    const float each = seconds * 0.55f;
    // With the defaults a coin flies for 0.66 seconds and starts 0.09 after the one before, so the
    // sixth leaves at 0.45 and lands at 1.11, before the 1.2 are over. coins, not coinsWon, sets
    // how many fly.
    const float gap = coins > 1 ? (seconds - each) / static_cast<float>(coins) : 0;
    for (int i = 0; i < coins; ++i) {
        GameObject& holder = Piece(kPieceName, from);
        coinTemplate(holder);
        holder.rect().SetLocalScale({0, 0, 1});
        const float delay = gap * static_cast<float>(i);
        for (UIAnimation* a : {&UIAnimation::ScaleX(holder.rect(), 0, 1, each * 0.3f),
                               &UIAnimation::ScaleY(holder.rect(), 0, 1, each * 0.3f)}) {
            a->startDelay = delay;
            a->Play();
        }
        UIAnimation& x = UIAnimation::PositionX(holder.rect(), from.x, to.x, each);
        x.style = UIAnimation::Style::EaseIn;
        x.startDelay = delay;
        x.Play();
        UIAnimation& y = UIAnimation::PositionY(holder.rect(), from.y, to.y, each);
        y.style = UIAnimation::Style::EaseIn;
        y.startDelay = delay;
        DestroyWhenDone(y);
        y.Play();
    }
}

}  // namespace lg
