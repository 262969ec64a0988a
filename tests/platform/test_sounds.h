#pragma once
// Small sound files made in memory for the audio tests.
#include <cmath>
#include <cstdint>
#include <string>

namespace lg::testing {

inline void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void PutU16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

/// A 16-bit PCM WAV of a quiet tone, `seconds` long.
inline std::string MakeWav(double seconds, int rate = 22050, int channels = 1) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataSize = frames * channels * 2;
    std::string s = "RIFF";
    PutU32(s, 36 + dataSize);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);
    PutU16(s, static_cast<std::uint16_t>(channels));
    PutU32(s, static_cast<std::uint32_t>(rate));
    PutU32(s, static_cast<std::uint32_t>(rate * channels * 2));
    PutU16(s, static_cast<std::uint16_t>(channels * 2));
    PutU16(s, 16);
    s += "data";
    PutU32(s, dataSize);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(800 * std::sin(i * 0.05));
        for (int c = 0; c < channels; ++c) PutU16(s, static_cast<std::uint16_t>(v));
    }
    return s;
}

/// The first and last pages of an Ogg Vorbis stream: enough for the length probe.
inline std::string MakeOggHeaders(int rate, std::uint64_t totalSamples) {
    std::string page = "OggS";
    page.push_back(0);               // version
    page.push_back(2);               // first page
    for (int i = 0; i < 8; ++i) page.push_back(0);  // granule
    for (int i = 0; i < 12; ++i) page.push_back(0);  // serial, sequence, checksum
    page.push_back(1);               // one segment
    page.push_back(30);              // of 30 bytes
    std::string id;
    id.push_back(1);
    id += "vorbis";
    PutU32(id, 0);
    id.push_back(2);  // channels
    PutU32(id, static_cast<std::uint32_t>(rate));
    while (id.size() < 30) id.push_back(0);
    std::string last = "OggS";
    last.push_back(0);
    last.push_back(4);  // last page
    for (int i = 0; i < 8; ++i) last.push_back(static_cast<char>((totalSamples >> (8 * i)) & 0xff));
    for (int i = 0; i < 12; ++i) last.push_back(0);
    last.push_back(0);
    return page + id + last;
}

}  // namespace lg::testing
