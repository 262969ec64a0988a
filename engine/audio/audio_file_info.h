#pragma once
// Reads the length of a WAV or OGG Vorbis sound from its bytes without decoding it.
#include <string_view>

#include "engine/core/result.h"

namespace lg {

/// Facts read from a sound file's headers.
struct AudioFileInfo {
    enum class Format { Wav, OggVorbis };
    Format format = Format::Wav;
    int sampleRate = 0;
    int channels = 0;
    double lengthSeconds = 0;

    /// Recognises RIFF/WAVE (PCM or float) and Ogg Vorbis; fails with a reason otherwise.
    static Result<AudioFileInfo> Probe(std::string_view bytes);
};

}  // namespace lg
