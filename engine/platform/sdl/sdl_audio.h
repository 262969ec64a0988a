#pragma once
// Sound through SDL2_mixer: every voice is a mixer channel; delayed voices wait in a list until
// their frame time comes (Pump, once per frame).
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace lg {

class SdlAudio : public AudioBackend {
public:
    /// Opens the audio device; fails (and the caller keeps headless audio) when there is none.
    static Result<std::unique_ptr<SdlAudio>> Open();
    ~SdlAudio() override;

    Result<AudioClipRef> DecodeClip(std::string name, const std::string& bytes) override;
    VoiceId StartVoice(const AudioClipRef& clip, bool loop, float volume, float delaySeconds) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    float VoiceTime(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Pump() override;

private:
    SdlAudio() = default;
    enum class State { Waiting, Sounding, Silent, Ended };
    struct Voice {
        AudioClipRef clip;
        bool loop = false;
        float volume = 1;
        double start = 0;  // frame time it is due to sound
        State state = State::Waiting;
        int channel = -1;  // mixer channel while sounding
    };
    bool Begin(VoiceId id, Voice& v);
    /// The output device runs only while something sounds: mixing silence keeps a core busy
    /// (a few percent in a browser) on a screen that is otherwise still.
    void SetDeviceQuiet(bool quiet);
    bool deviceQuiet_ = false;

    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;  // voice on each mixer channel, 0 when free
    VoiceId next_ = 1;
};

}  // namespace lg
