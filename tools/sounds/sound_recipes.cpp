#include "tools/sounds/sound_recipes.h"

#include <cmath>

#include "tools/sounds/sound_synth.h"

namespace lg::sounds {

namespace {

std::vector<float> Silence(const SoundRecipe& r) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(r.seconds * kSampleRate)), 0.0f);
}

/// A small bright bell: the sound of a letter joining the selection.
std::vector<float> Highlight(const SoundRecipe& r) {
    std::vector<float> s = Silence(r);
    AddTone(s, kSampleRate, {NoteHz(88), 0, r.seconds, 1, 0.003, 0.04, 22, 0.25, 0.05, 0, 0});
    return s;
}

/// A soft, short tap: two low partials that die at once.
std::vector<float> Click(const SoundRecipe& r) {
    std::vector<float> s = Silence(r);
    AddTone(s, kSampleRate, {1046.5, 0, r.seconds, 1, 0.002, 0.02, 45, 0.1, 0, 0, 0});
    AddTone(s, kSampleRate, {659.3, 0, r.seconds, 0.6, 0.002, 0.02, 35, 0, 0, 0, 0});
    return s;
}

/// A rising major arpeggio (C, E, G) of bells.
std::vector<float> WordFound(const SoundRecipe& r) {
    std::vector<float> s = Silence(r);
    const double notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) {
        const double start = 0.075 * i;
        AddTone(s, kSampleRate, {NoteHz(notes[i]), start, r.seconds - start, 1, 0.004, 0.08, 6.5, 0.3, 0.08, 0.02, 0});
    }
    return s;
}

/// A sparkle: a high fifth over a soft low note, the upper one a moment late.
std::vector<float> HintUsed(const SoundRecipe& r) {
    std::vector<float> s = Silence(r);
    AddTone(s, kSampleRate, {NoteHz(81), 0, r.seconds, 0.5, 0.01, 0.12, 4, 0.2, 0, 0, 5});
    AddTone(s, kSampleRate, {NoteHz(91), 0.02, r.seconds - 0.02, 0.8, 0.004, 0.1, 7, 0.25, 0.05, 0, 0});
    AddTone(s, kSampleRate, {NoteHz(98), 0.11, r.seconds - 0.11, 0.7, 0.004, 0.1, 8, 0.2, 0, 0, 0});
    return s;
}

/// A soft, low "nope": two dull notes falling a tone, for a tap on something still locked.
std::vector<float> Locked(const SoundRecipe& r) {
    std::vector<float> s = Silence(r);
    AddTone(s, kSampleRate, {NoteHz(62), 0, 0.14, 0.9, 0.004, 0.03, 18, 0.15, 0, 0, 0});
    AddTone(s, kSampleRate, {NoteHz(58), 0.11, r.seconds - 0.11, 0.9, 0.004, 0.04, 14, 0.15, 0, 0, 0});
    return s;
}

/// Four rising notes, then the whole chord ringing out.
std::vector<float> LevelComplete(const SoundRecipe& r) {
    std::vector<float> s = Silence(r);
    const double run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddTone(s, kSampleRate, {NoteHz(run[i]), 0.11 * i, 0.45, 0.8, 0.004, 0.1, 5, 0.3, 0.08, 0, 0});
    const double chord[] = {60, 72, 76, 79, 84, 88};
    const double at = 0.5;
    for (double n : chord)
        AddTone(s, kSampleRate, {NoteHz(n), at, r.seconds - at, n < 70 ? 0.5 : 0.55, 0.006, 0.4, 2.2, 0.25, 0.06, 0, 4});
    return s;
}

/// A slow loop of eight chords (four seconds each) under a soft bass and a sparse pentatonic bell
/// tune drawn from a seeded die, so it wanders rather than repeats. It breathes in at the start and
/// out at the end, so the loop point is a soft dip rather than a click.
std::vector<float> Music(const SoundRecipe& r) {
    std::vector<float> s = Silence(r);
    // Cmaj9, Am7, Fmaj7, G6, Em7, Am9, Dm9, Gsus4 (MIDI notes).
    const std::vector<std::vector<double>> chords = {
        {60, 64, 67, 71, 74}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64},
        {52, 55, 59, 62},     {57, 60, 64, 71}, {50, 53, 57, 60, 64}, {55, 60, 62, 67}};
    const double bar = r.seconds / static_cast<double>(chords.size());
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double start = bar * static_cast<double>(c);
        const bool last = c + 1 == chords.size();
        // Each chord overlaps the next by a second, except the last, which ends with the loop.
        const double length = last ? bar : bar + 1.0;
        for (double n : chords[c])
            AddTone(s, kSampleRate, {NoteHz(n), start, length, 0.16, c == 0 ? 0.8 : 1.2, 1.2, 0, 0.12, 0.03, 0, 7});
        AddTone(s, kSampleRate, {NoteHz(chords[c][0] - 12), start + 0.05, bar - 0.1, 0.35, 0.05, 0.5, 0.5, 0.3, 0.05, 0, 0});
    }
    // The tune: C D E G A over two octaves, a step or two at a time, on a half-second grid.
    const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    Dice dice(2026);
    int at = 4;
    for (double t = 1.0; t < r.seconds - 2.5; t += 0.5) {
        if (dice.Unit() < 0.55) continue;
        at += dice.Below(5) - 2;
        if (at < 0) at = 1;
        if (at > 9) at = 8;
        const double level = 0.22 + 0.12 * dice.Unit();
        AddTone(s, kSampleRate, {NoteHz(scale[at]), t, 1.8, level, 0.005, 0.4, 2.0, 0.28, 0.07, 0.02, 0});
    }
    return s;
}

}  // namespace

const std::vector<SoundRecipe>& Recipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"highlight", "highlight.wav", 0.12, 0.6, &Highlight},
        {"button", "button.wav", 0.07, 0.6, &Click},
        {"word-found", "word_found.wav", 0.55, 0.7, &WordFound},
        {"hint-used", "hint_used.wav", 0.6, 0.7, &HintUsed},
        {"level-complete", "level_complete.wav", 1.6, 0.7, &LevelComplete},
        {"locked", "locked.wav", 0.3, 0.6, &Locked},
        {"music", "music.ogg", 32.0, 0.5, &Music},
    };
    return recipes;
}

}  // namespace lg::sounds
