/*
 * Works out a sound's length from its headers alone. Probe picks the format by the leading bytes,
 * then ProbeWav walks the chunks up to the data, or ProbeOgg reads the first packet and the last
 * page. Broken input comes back as a failed Result with a reason.
 */
#include "engine/audio/audio_file_info.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace lg {
namespace {

// Little-endian whatever the machine: bytes 44 AC 00 00 give 44100. The caller must have checked
// that at + 4 is within the data.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

Result<AudioFileInfo> ProbeWav(std::string_view b) {
    AudioFileInfo info;
    info.format = AudioFileInfo::Format::Wav;
    std::uint32_t byteRate = 0;
    bool haveFmt = false;
    // The chunks start after the 12 bytes of "RIFF", size and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return Result<AudioFileInfo>::Fail("WAV format chunk is too short");
            info.channels = U16(b, body + 2);
            info.sampleRate = static_cast<int>(U32(b, body + 4));
            byteRate = U32(b, body + 8);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt || byteRate == 0) return Result<AudioFileInfo>::Fail("WAV data comes before a valid format chunk");
            // A truncated file plays what it holds.
            const std::size_t held = std::min<std::size_t>(size, b.size() - body);
            // Bytes held over bytes per second: 352800 at 176400 make 2 seconds.
            info.lengthSeconds = static_cast<double>(held) / byteRate;
            return info;
        }
        // Chunks are padded to an even size, so one of 5 bytes moves on by 6.
        at = body + size + (size & 1);
    }
    return Result<AudioFileInfo>::Fail("WAV file has no data chunk");
}

Result<AudioFileInfo> ProbeOgg(std::string_view b) {
    AudioFileInfo info;
    info.format = AudioFileInfo::Format::OggVorbis;
    if (b.size() < 28) return Result<AudioFileInfo>::Fail("Ogg file is too short");
    // Byte 26 of the page header counts the segment table's entries, one byte each; the first
    // packet follows the table.
    const std::size_t segments = static_cast<unsigned char>(b[26]);
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || b.substr(packet + 1, 6) != "vorbis")
        return Result<AudioFileInfo>::Fail("Ogg stream is not Vorbis");
    info.channels = static_cast<unsigned char>(b[packet + 11]);
    info.sampleRate = static_cast<int>(U32(b, packet + 12));
    if (info.sampleRate <= 0) return Result<AudioFileInfo>::Fail("Ogg Vorbis sample rate is 0");
    // The last page's granule position is the stream's length in samples.
    const std::size_t last = b.rfind("OggS");
    if (last == std::string_view::npos || last + 14 > b.size()) return Result<AudioFileInfo>::Fail("Ogg file has no final page");
    std::uint64_t granule = 0;
    // The position is stored low byte first at offsets 6 to 13, so reading starts from the
    // highest.
    for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(b[last + 6 + i]);
    // All bits set means that no packet ends on this page, so the length is reported as 0.
    if (granule == ~0ULL) granule = 0;
    info.lengthSeconds = static_cast<double>(granule) / info.sampleRate;
    return info;
}

}  // namespace

Result<AudioFileInfo> AudioFileInfo::Probe(std::string_view bytes) {
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return ProbeWav(bytes);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return ProbeOgg(bytes);
    return Result<AudioFileInfo>::Fail("not a WAV or OGG sound");
}

}  // namespace lg
