#pragma once
// Building blocks of the synthesised sounds: bell-like and soft tones with short attack and release
// envelopes (so nothing clicks), added into a sample buffer, and the final shaping that makes a
// sound start and end at silence with no DC offset.
#include <cstdint>
#include <vector>

namespace lg::sounds {

/// Frequency of a note: MIDI numbering, 69 is A4 = 440 Hz.
double NoteHz(double midi);

/// One tone added into `out` starting at `start` seconds.
struct Tone {
    double hz = 440;
    double start = 0;
    /// Seconds from its start to the end of its release.
    double length = 0.2;
    double level = 1;
    /// Seconds the level rises from zero (a raised cosine).
    double attack = 0.005;
    /// Seconds the level falls to zero at the end (a raised cosine).
    double release = 0.03;
    /// Exponential decay rate per second after the attack (0 for a held tone).
    double decay = 0;
    /// Levels of the 2nd, 3rd and 4th harmonics against the fundamental.
    double h2 = 0, h3 = 0, h4 = 0;
    /// Slight detuned double, for a gentle chorus (0: none), in cents.
    double chorusCents = 0;
};

void AddTone(std::vector<float>& out, int sampleRate, const Tone& tone);

/// Removes the mean, fades the first and last `edge` seconds to exact zero and scales the loudest
/// sample to `peak`.
void Finish(std::vector<float>& samples, int sampleRate, double edge, double peak);

/// A small seeded generator (xorshift), the same on every machine.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
    /// A whole number in [0, n).
    int Below(int n);
    /// A number in [0, 1).
    double Unit();

private:
    std::uint64_t Next();
    std::uint64_t state_;
};

}  // namespace lg::sounds
