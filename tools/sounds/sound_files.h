#pragma once
// Sound files of the generator: 16-bit mono PCM WAV and Ogg Vorbis, written from float samples
// (full scale is 1) and read back into them.
#include <string>
#include <vector>

namespace lg::sounds {

/// A whole sound, mixed down to mono.
struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

std::string EncodeWav(const std::vector<float>& samples, int sampleRate);
/// Variable bit rate at `quality` (-0.1 to 1); empty with `error` set when the encoder refuses.
std::string EncodeOgg(const std::vector<float>& samples, int sampleRate, float quality, std::string* error);

/// Reads a WAV (16-bit PCM) or an Ogg Vorbis file; false with `error` set otherwise.
bool DecodeSound(const std::string& bytes, DecodedSound* out, std::string* error);

}  // namespace lg::sounds
