#pragma once
// Headless audio: plays nothing, but a voice reports playing for its clip's length in frame time
// (Engine::time()), so sound rules are testable by stepping the engine with a fixed dt.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace lg {

class HeadlessAudio : public AudioBackend {
public:
    /// Reads the length from a WAV or OGG Vorbis header; the clip itself stays silent.
    Result<AudioClipRef> DecodeClip(std::string name, const std::string& bytes) override;
    VoiceId StartVoice(const AudioClipRef& clip, bool loop, float volume, float delaySeconds) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    float VoiceTime(VoiceId voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }

    /// One line per voice ever started, for tests: the clip's name.
    const std::vector<std::string>& startedClips() const { return started_; }
    /// Voices that are playing now.
    int PlayingCount() const;
    float VoiceVolume(VoiceId voice) const;
    bool paused() const { return paused_; }

private:
    struct Voice {
        AudioClipRef clip;
        bool loop = false;
        float volume = 1;
        double start = 0;  // frame time it begins to sound
        bool stopped = false;
    };
    std::map<VoiceId, Voice> voices_;
    std::vector<std::string> started_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

}  // namespace lg
