#pragma once
// WordBottomCover: the colours and fade steps of the tinted cover under the word list. The game
// manager owns the cover image and drives the fade; the numbers live here beside the play field.
#include "engine/core/math.h"

namespace lg {

class WordBottomCover {
public:
    static constexpr int kColorCount = 9;
    /// Alpha added per step, in 0..255 units.
    static constexpr int kAlphaStep = 5;
    /// The fade stops at this alpha (169 / 255).
    static constexpr int kFinalAlpha = 169;
    /// Seconds between two steps.
    static constexpr float kStepInterval = 0.05f;
    /// Seconds after a board is shown before the fade starts.
    static constexpr float kStartDelay = 1.5f;

    /// Colour row `index` (0..8) of the cover table, fully transparent; white for any other index.
    static Color ColorAt(int index);

    /// One fade step from `alpha`; sets *finished when the fade has reached its end.
    static int NextAlpha(int alpha, bool* finished);
};

}  // namespace lg
