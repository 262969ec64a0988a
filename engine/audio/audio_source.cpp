/*
 * Drives at most one backend voice per source. Play and PlayDelayed stop the old voice before
 * starting another, and voice_ is 0 whenever there is none.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

namespace lg {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) Audio::backend().SetVoiceVolume(voice_, volume_);
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delaySeconds) {
    Stop();
    if (!clip_) return;
    voice_ = Audio::backend().StartVoice(clip_, loop_, volume_, std::max(delaySeconds, 0.0f));
}

void AudioSource::Stop() {
    if (!voice_) return;
    Audio::backend().StopVoice(voice_);
    // Clearing the handle makes a second Stop harmless, as when OnDestroy follows OnDisable.
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && Audio::backend().IsVoicePlaying(voice_); }

float AudioSource::time() const { return voice_ ? Audio::backend().VoiceTime(voice_) : 0.0f; }

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace lg
