#pragma once
// For tests that check which sounds the game plays: a fresh headless audio output whose started
// voices name the sounds, and the game's sound ids declared on a sound manager as silent clips.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/headless_audio.h"
#include "src/audio/sound_manager.h"

namespace lg::testing_audio {

/// Installs a headless output for the life of the recorder; the default one comes back after.
class SoundRecorder {
public:
    SoundRecorder() {
        auto backend = std::make_unique<HeadlessAudio>();
        audio_ = backend.get();
        Audio::SetBackend(std::move(backend));
    }
    ~SoundRecorder() { Audio::SetBackend(nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    HeadlessAudio& audio() const { return *audio_; }
    /// The sounds started so far, in order (each clip is named after its id).
    const std::vector<std::string>& played() const { return audio_->startedClips(); }
    int Count(const std::string& id) const {
        return static_cast<int>(std::count(played().begin(), played().end(), id));
    }

private:
    HeadlessAudio* audio_ = nullptr;
};

/// Declares each id as a sound effect with a silent clip of that name and length.
inline void DeclareSilentEffects(SoundManager& sounds, std::initializer_list<const char*> ids, float seconds = 0.2f) {
    for (const char* id : ids) {
        SoundManager::SoundInfo info;
        info.id = id;
        info.audioClip = AudioClip::Silent(id, seconds);
        sounds.soundInfos.push_back(std::move(info));
    }
}

/// The ids the play field and the game manager play.
inline void DeclareGameSounds(SoundManager& sounds) {
    DeclareSilentEffects(sounds, {"highlight", "word-found", "bonus-word", "hint-used", "level-complete", "button"});
}

}  // namespace lg::testing_audio
