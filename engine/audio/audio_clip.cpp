/*
 * Builds clips, either silent ones without backend data or ones decoded by whichever backend is
 * active at the time of the call.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio.h"
#include "engine/core/files.h"

namespace lg {

AudioClip::AudioClip(std::string name, float lengthSeconds, std::unique_ptr<AudioClipData> data)
    : name_(std::move(name)), length_(lengthSeconds), data_(std::move(data)) {}

AudioClipRef AudioClip::Silent(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

Result<AudioClipRef> AudioClip::Load(const std::string& path) {
    LG_TRY_ASSIGN(const std::string bytes, ReadTextFile(path));
    std::string name = path;
    // The clip is named after the file: sounds/click.wav becomes click. A leading dot is kept, so
    // .wav does not turn into an empty name.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    // The path prefix lets a decoding error say which file it came from.
    LG_TRY_ASSIGN(AudioClipRef clip, Audio::backend().DecodeClip(std::move(name), bytes), path + ": ");
    return clip;
}

Result<AudioClipRef> AudioClip::FromBytes(std::string name, std::string bytes) {
    return Audio::backend().DecodeClip(std::move(name), bytes);
}

}  // namespace lg
