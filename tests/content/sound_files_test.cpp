// The game's sound files, read back as a listener would hear them: each one in content/sounds is
// what the generator makes, lasts as long as its recipe says, stays clear of clipping, has no DC
// offset and starts and ends at silence (no click); game.json declares each with a volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "tools/sounds/sound_files.h"
#include "tools/sounds/sound_recipes.h"
#include "tools/sounds/sound_synth.h"

namespace lg {
namespace {

using sounds::DecodedSound;
using sounds::SoundRecipe;

const std::string kSounds = std::string(LUMIGRID_CONTENT_DIR) + "/sounds/";

bool IsOgg(const SoundRecipe& r) { return r.file.size() > 4 && r.file.substr(r.file.size() - 4) == ".ogg"; }

class SoundFileTest : public ::testing::TestWithParam<SoundRecipe> {
protected:
    DecodedSound sound;
    void SetUp() override {
        auto bytes = ReadTextFile(kSounds + GetParam().file);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        std::string error;
        ASSERT_TRUE(sounds::DecodeSound(*bytes, &sound, &error)) << GetParam().file << ": " << error;
        ASSERT_FALSE(sound.samples.empty());
    }
    /// The loudest sample of the first or last `seconds`.
    float EdgePeak(double seconds, bool atEnd) const {
        const auto n = std::min(sound.samples.size(), static_cast<std::size_t>(seconds * sound.sampleRate));
        const auto from = atEnd ? sound.samples.end() - static_cast<long>(n) : sound.samples.begin();
        float peak = 0;
        for (auto it = from; it != from + static_cast<long>(n); ++it) peak = std::max(peak, std::fabs(*it));
        return peak;
    }
};

TEST_P(SoundFileTest, IsMonoAtTheGeneratorsRateAndAsLongAsItsRecipe) {
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, sounds::kSampleRate);
    // A WAV holds the recipe's samples exactly; Vorbis may pad or trim a few at the ends.
    EXPECT_NEAR(sound.seconds(), GetParam().seconds, IsOgg(GetParam()) ? 0.005 : 0.5 / sounds::kSampleRate);
}

TEST_P(SoundFileTest, PeaksAsItsRecipeSaysWellBelowClipping) {
    float peak = 0;
    for (float v : sound.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.9f) << "within 1 dB of clipping";
    // Vorbis moves peaks a little; a WAV keeps them to the 16-bit step.
    EXPECT_NEAR(peak, GetParam().peak, IsOgg(GetParam()) ? 0.06 : 1e-4);
}

TEST_P(SoundFileTest, HasNoDcOffset) {
    double sum = 0;
    for (float v : sound.samples) sum += v;
    EXPECT_LT(std::fabs(sum / static_cast<double>(sound.samples.size())), 0.002);
}

TEST_P(SoundFileTest, StartsAndEndsAtSilence) {
    if (!IsOgg(GetParam())) {
        EXPECT_EQ(sound.samples.front(), 0.0f);
        EXPECT_EQ(sound.samples.back(), 0.0f);
    }
    // The level rises from and falls to nothing: the first and last quarter millisecond stay
    // near silence, where a cut-off tone would jump straight to its level.
    const float quiet = 0.05f * static_cast<float>(GetParam().peak);
    EXPECT_LT(EdgePeak(0.00025, false), quiet);
    EXPECT_LT(EdgePeak(0.00025, true), quiet);
}

TEST_P(SoundFileTest, IsWhatTheGeneratorMakesToday) {
    const SoundRecipe& r = GetParam();
    std::vector<float> made = r.make(r);
    sounds::Finish(made, sounds::kSampleRate, r.seconds > 5 ? 0.05 : 0.003, r.peak);
    if (IsOgg(r)) return;  // lossy: its length and levels are checked above
    ASSERT_EQ(made.size(), sound.samples.size());
    // Another machine's maths library may round a sample the other way: one 16-bit step at most.
    int worse = 0;
    for (std::size_t i = 0; i < made.size(); ++i)
        worse += std::fabs(std::round(made[i] * 32767.0f) / 32768.0f - sound.samples[i]) > 1.5f / 32768.0f;
    EXPECT_EQ(worse, 0) << r.file << " differs from its recipe: run build/lumigrid-sounds";
}

INSTANTIATE_TEST_SUITE_P(ContentSounds, SoundFileTest, ::testing::ValuesIn(sounds::Recipes()),
                         [](const ::testing::TestParamInfo<SoundRecipe>& info) {
                             std::string name;
                             for (char c : info.param.id) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(GameSoundsTest, GameJsonDeclaresEveryGeneratedSoundWithAVolumeAndTheIdsTheGamePlays) {
    auto text = ReadTextFile(std::string(LUMIGRID_CONTENT_DIR) + "/game.json");
    ASSERT_TRUE(text.ok());
    auto root = JsonNode::Parse(*text);
    ASSERT_TRUE(root.ok());
    const JsonNode infos = (*root)["sound_manager"]["soundInfos"];
    std::set<std::string> ids;
    int music = 0;
    for (int i = 0; i < infos.Count(); ++i) {
        const JsonNode e = infos[i];
        const std::string id = e["id"].AsString();
        EXPECT_TRUE(ids.insert(id).second) << "declared twice: " << id;
        const float volume = e["clipVolume"].AsFloat(-1);
        EXPECT_GT(volume, 0.0f) << id;
        EXPECT_LE(volume, 1.0f) << id;
        bool generated = false;
        for (const SoundRecipe& r : sounds::Recipes()) generated |= r.id == id && "sounds/" + r.file == e["file"].AsString();
        EXPECT_TRUE(generated) << id << " plays " << e["file"].AsString() << ", which the generator does not make";
        if (e["type"].AsString() == "Music") {
            ++music;
            EXPECT_TRUE(e["playAndLoopOnStart"].AsBool(false)) << "the music starts with the game";
        } else {
            EXPECT_EQ(e["type"].AsString(), "SoundEffect") << id;
        }
    }
    EXPECT_EQ(music, 1) << "one track plays on every screen";
    for (const char* played : {"highlight", "word-found", "hint-used", "level-complete", "button"})
        EXPECT_EQ(ids.count(played), 1u) << played;
}

}  // namespace
}  // namespace lg
