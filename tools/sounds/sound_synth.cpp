/*
 * Sounds are built additively: AddTone mixes enveloped sine harmonics into a buffer the caller has
 * already sized, so tones may overlap. Finish then reworks the whole buffer in place and belongs
 * after the last AddTone, since it rescales everything to one peak. Dice is separate and supplies
 * repeatable pseudo-random numbers.
 */
#include "tools/sounds/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace lg::sounds {

namespace {
constexpr double kTau = 6.283185307179586;

/// 0 to 1 along a raised cosine over x in [0, 1].
double Rise(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * std::cos(x * kTau / 2);
}
}  // namespace

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void AddTone(std::vector<float>& out, int sampleRate, const Tone& t) {
    const long first = std::lround(t.start * sampleRate);
    const long count = std::lround(t.length * sampleRate);
    const double detune = std::pow(2.0, t.chorusCents / 1200.0);
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        // A negative start drops the tone's beginning, but its envelope and phase still run from
        // the true start; samples past the buffer's end are cut.
        if (at < 0) continue;
        if (at >= static_cast<long>(out.size())) break;
        const double time = static_cast<double>(i) / sampleRate;
        // If attack and release overlap, their product keeps the tone below full level.
        double env = Rise(time / t.attack) * Rise((t.length - time) / t.release);
        if (t.decay > 0 && time > t.attack) env *= std::exp(-t.decay * (time - t.attack));
        auto voice = [&](double hz) {
            const double p = kTau * hz * time;
            return std::sin(p) + t.h2 * std::sin(2 * p) + t.h3 * std::sin(3 * p) + t.h4 * std::sin(4 * p);
        };
        double v = voice(t.hz);
        // Averaging the two voices keeps the level from doubling.
        if (t.chorusCents != 0) v = 0.5 * (v + voice(t.hz * detune));
        out[static_cast<std::size_t>(at)] += static_cast<float>(t.level * env * v);
    }
}

void Finish(std::vector<float>& s, int sampleRate, double edge, double peak) {
    if (s.empty()) return;
    double mean = 0;
    for (float v : s) mean += v;
    mean /= static_cast<double>(s.size());
    for (float& v : s) v = static_cast<float>(v - mean);
    const std::size_t n = s.size();
    // Capped at half the buffer so the two fades never overlap.
    const std::size_t fade = std::min(n / 2, static_cast<std::size_t>(std::lround(edge * sampleRate)));
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = Rise(static_cast<double>(i) / static_cast<double>(fade));
        s[i] = static_cast<float>(s[i] * g);
        s[n - 1 - i] = static_cast<float>(s[n - 1 - i] * g);
    }
    // Measured last, because removing the mean and fading both change the peak.
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0)
        for (float& v : s) v = static_cast<float>(v * peak / loudest);
}

// Zero would map to itself forever, hence the constructor's replacement for a zero seed.
std::uint64_t Dice::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
}

int Dice::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

// Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result stays
// below 1.
double Dice::Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

}  // namespace lg::sounds
