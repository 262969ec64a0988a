#pragma once
// AudioSource: a component that plays one clip at a time, with loop, volume, play, delayed play,
// stop and is-playing. Many sources may play at once (each play is its own voice). Disabling or
// destroying the source stops it.
#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace lg {

class AudioSource : public Component {
public:
    const AudioClipRef& clip() const { return clip_; }
    void SetClip(AudioClipRef clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    /// Takes effect on the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    /// 0..1; applies to a play in progress too.
    void SetVolume(float volume);

    /// Plays the clip from its beginning (stopping a play in progress of this source).
    void Play();
    /// Plays after delaySeconds of frame time; isPlaying() is true while it waits.
    void PlayDelayed(float delaySeconds);
    void Stop();
    bool isPlaying() const;
    /// Seconds played of the current play.
    float time() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1;
    VoiceId voice_ = 0;
};

}  // namespace lg
