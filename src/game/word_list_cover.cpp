/*
 * Picks a colour for the cover under the word list and fades it in through an alpha that
 * GameManager holds. Show starts the fade, and a repeating timer on the manager carries it on
 * until Step finds it finished and cancels the timer. The drawn index is kept so a theme change
 * can recolour the cover mid-fade.
 */
#include "src/game/word_list_cover.h"

#include <utility>

#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "src/game/game_manager.h"
#include "src/playfield/word_bottom_cover.h"

namespace lg {

namespace {

constexpr const char* kCoverInvokeName = "DrawWordBottomCover";

Color CoverColorAt(const std::vector<Color>& themed, int index) {
    if (themed.empty()) return WordBottomCover::ColorAt(index);
    // The index wraps because it may have been drawn from a longer list: 7 in a list of 5 gives 2.
    // It must not be negative.
    const Color c = themed[static_cast<std::size_t>(index) % themed.size()];
    return Color(c.r, c.g, c.b, 0);
}

}  // namespace

void WordListCover::Show() {
    const int count = colors_.empty() ? WordBottomCover::kColorCount : static_cast<int>(colors_.size());
    index_ = Random::Range(0, count);
    if (owner_.m_ImageWordBottomCover) owner_.m_ImageWordBottomCover->SetColor(CoverColorAt(colors_, index_));
    owner_.m_nWordBottomCoverAlpha = 0;
    // Ends a fade still running from an earlier word before the new one starts its own timer.
    owner_.CancelInvoke(kCoverInvokeName);
    Step();
    Ref<GameManager> self(&owner_);
    owner_.InvokeRepeating(kCoverInvokeName, WordBottomCover::kStepInterval, WordBottomCover::kStepInterval, [self] {
        if (self) self->DrawWordBottomCover();
    });
}

void WordListCover::Step() {
    bool finished = false;
    owner_.m_nWordBottomCoverAlpha = WordBottomCover::NextAlpha(owner_.m_nWordBottomCoverAlpha, &finished);
    if (Image* image = owner_.m_ImageWordBottomCover.get()) {
        Color c = image->color();
        // The alpha is held on a 0 to 255 scale, so 51 becomes 0.2 here.
        c.a = static_cast<float>(owner_.m_nWordBottomCoverAlpha) / 255.0f;
        image->SetColor(c);
    }
    if (finished) owner_.CancelInvoke(kCoverInvokeName);
}

void WordListCover::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    // A theme switched while a board shows: the cover changes colour where it stands in its fade.
    if (index_ < 0 || !owner_.m_ImageWordBottomCover) return;
    Color c = CoverColorAt(colors_, index_);
    c.a = owner_.m_ImageWordBottomCover->color().a;
    owner_.m_ImageWordBottomCover->SetColor(c);
}

void WordListCover::Reset() {
    // Keeps SetColors from tinting the cleared cover before the next Show.
    index_ = -1;
    if (owner_.m_ImageWordBottomCover) owner_.m_ImageWordBottomCover->SetColor(Color::FromBytes(255, 255, 255, 0));
    owner_.CancelInvoke(kCoverInvokeName);
}

}  // namespace lg
