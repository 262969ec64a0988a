/*
 * Simulates playback with a map of voices and the frame clock: a start time and the clip's length
 * decide what is playing, and no sound is made. Ended voices stay in the map until StopVoice, so
 * queries compare times and don't rely on presence.
 */
#include "engine/audio/headless_audio.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_file_info.h"

namespace lg {

Result<AudioClipRef> HeadlessAudio::DecodeClip(std::string name, const std::string& bytes) {
    LG_TRY_ASSIGN(const auto info, AudioFileInfo::Probe(bytes));
    return AudioClip::Silent(std::move(name), static_cast<float>(info.lengthSeconds));
}

VoiceId HeadlessAudio::StartVoice(const AudioClipRef& clip, bool loop, float volume, float delaySeconds) {
    if (!clip) return 0;
    // Ids start at 1, which leaves 0 free to mean that nothing was started.
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, loop, volume, Audio::Now() + delaySeconds, false};
    started_.push_back(clip->name());
    return id;
}

void HeadlessAudio::StopVoice(VoiceId voice) { voices_.erase(voice); }

bool HeadlessAudio::IsVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    // Waiting voices count too: started at 10 with a delay of 2 and a length of 3, a voice plays
    // until 13.
    return v.loop || Audio::Now() < v.start + v.clip->length();
}

void HeadlessAudio::SetVoiceVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

float HeadlessAudio::VoiceTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    const double t = Audio::Now() - it->second.start;
    if (t <= 0) return 0;
    const double len = it->second.clip->length();
    // Wraps a loop to its current round: 5 seconds into a 2-second clip gives 1. The length check
    // prevents dividing by zero.
    if (it->second.loop && len > 0) return static_cast<float>(t - len * static_cast<long long>(t / len));
    return static_cast<float>(t < len ? t : len);
}

int HeadlessAudio::PlayingCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += IsVoicePlaying(id) ? 1 : 0;
    return n;
}

float HeadlessAudio::VoiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

}  // namespace lg
