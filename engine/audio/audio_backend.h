#pragma once
// AudioBackend: what a sound output does for AudioSource: decode clips and run voices (one play of
// a clip). The active one sits behind the `Audio` facade.
// Delays are counted in frame time (Engine::time()), so tests step them exactly.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace lg {

/// Handle of one play of a clip; 0 is "none".
using VoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Decodes WAV or OGG bytes into a clip.
    virtual Result<AudioClipRef> DecodeClip(std::string name, const std::string& bytes) = 0;
    /// Starts a play after delaySeconds of frame time (0: now). Returns 0 when it cannot play.
    virtual VoiceId StartVoice(const AudioClipRef& clip, bool loop, float volume, float delaySeconds) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    /// True from StartVoice until the clip ends (never, when looping) or the voice is stopped;
    /// a delayed voice counts as playing while it waits.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    /// Seconds since the voice began to sound (0 while delayed).
    virtual float VoiceTime(VoiceId voice) const = 0;
    /// Pauses or resumes every voice (the app went to the background or came back).
    virtual void SetPaused(bool paused) = 0;
    /// Called once per frame by the platform's main loop (starts delayed voices, drops ended ones).
    virtual void Pump() {}
};

}  // namespace lg
