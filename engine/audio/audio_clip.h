#pragma once
// AudioClip: a sound the game can play (a WAV or OGG file, or a silent clip of a given length).
// Clips are shared: every AudioSource that plays one holds the same AudioClipRef.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace lg {

/// What an audio backend keeps for a clip it decoded (SDL_mixer's chunk, for instance).
class AudioClipData {
public:
    virtual ~AudioClipData() = default;
};

class AudioClip;
using AudioClipRef = std::shared_ptr<AudioClip>;

/// A decoded (or silent) sound with a known length.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, std::unique_ptr<AudioClipData> data = nullptr);

    /// A clip that plays nothing for lengthSeconds.
    static AudioClipRef Silent(std::string name, float lengthSeconds);
    /// Reads and decodes a WAV or OGG file through the active audio backend.
    static Result<AudioClipRef> Load(const std::string& path);
    /// Decodes WAV or OGG bytes through the active audio backend.
    static Result<AudioClipRef> FromBytes(std::string name, std::string bytes);

    const std::string& name() const { return name_; }
    /// Length in seconds.
    float length() const { return length_; }
    /// The backend's decoded form; nullptr for silent clips.
    AudioClipData* data() const { return data_.get(); }

private:
    std::string name_;
    float length_ = 0;
    std::unique_ptr<AudioClipData> data_;
};

}  // namespace lg
