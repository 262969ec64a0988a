/*
 * Supplies the cover's tint and advances its alpha without keeping state, so the caller must carry
 * the alpha between steps.
 */
#include "src/playfield/word_bottom_cover.h"

namespace lg {

namespace {
constexpr int kTable[WordBottomCover::kColorCount][3] = {
    {193, 60, 248}, {253, 89, 89}, {60, 210, 248}, {13, 188, 31}, {167, 0, 217},
    {248, 157, 60}, {60, 92, 248}, {128, 128, 128}, {108, 168, 31},
};
}  // namespace

Color WordBottomCover::ColorAt(int index) {
    if (index < 0 || index >= kColorCount) return Color(1, 1, 1, 0);
    return Color::FromBytes(kTable[index][0], kTable[index][1], kTable[index][2], 0);
}

int WordBottomCover::NextAlpha(int alpha, bool* finished) {
    int next = alpha + kAlphaStep;
    // From 0, 33 steps reach 165; the next would give 170, so it is clamped to 169 and finishes.
    const bool done = next > kFinalAlpha - 1;
    if (done) next = kFinalAlpha;
    if (finished) *finished = done;
    return next;
}

}  // namespace lg
