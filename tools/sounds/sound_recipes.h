#pragma once
// The game's sounds as recipes: what each file is called, how long it lasts and how it is made.
// The generator writes them; the content tests read the files back against the same table.
#include <string>
#include <vector>

namespace lg::sounds {

/// Mono, 22.05 kHz: plenty for soft tones, and small files.
inline constexpr int kSampleRate = 22050;

struct SoundRecipe {
    /// The sound id the game plays.
    std::string id;
    /// File under content/sounds; ".wav" is 16-bit PCM, ".ogg" Ogg Vorbis.
    std::string file;
    /// Exact length in seconds.
    double seconds = 0;
    /// Loudest sample wanted, as a share of full scale (well below clipping).
    double peak = 0.7;
    /// Makes the samples (any level; the generator scales them to `peak`).
    std::vector<float> (*make)(const SoundRecipe&) = nullptr;
};

/// Every sound of the game, in the order they are written.
const std::vector<SoundRecipe>& Recipes();

}  // namespace lg::sounds
