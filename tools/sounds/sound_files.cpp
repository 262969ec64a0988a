/*
 * Converts between mono float samples and the bytes of WAV or Ogg Vorbis files, all in memory. The
 * encoders build a complete file in a string. DecodeSound looks at the leading signature and
 * passes the bytes to the matching decoder, which averages the channels into one and keeps the
 * original channel count in the result. Failed decodes return false with a message, and out may
 * then be partly filled.
 */
#include "tools/sounds/sound_files.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace lg::sounds {

namespace {

// WAV numbers are little-endian; shifting the bytes out gives that order on any host.
void Put16(std::string& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Starts from the highest byte. The unsigned char cast stops bytes above 0x7F from being
// sign-extended: 22 56 00 00 in hex reads as 0x5622, or 22050. The caller must make sure four
// bytes are there.
std::uint32_t Get32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t Get16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The page only points into the stream's own buffers, so its bytes are copied before the next page
// is requested.
void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones. "fmt " has to come before
// "data", since the sample layout is needed to read the data.
bool DecodeWav(const std::string& b, DecodedSound* out, std::string* error) {
    int bits = 0;
    bool haveFmt = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = Get32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            if (Get16(b, body) != 1) return *error = "WAV is not PCM", false;
            out->channels = Get16(b, body + 2);
            out->sampleRate = static_cast<int>(Get32(b, body + 4));
            bits = Get16(b, body + 14);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt || bits != 16 || out->channels < 1) return *error = "WAV is not 16-bit PCM", false;
            // The chunk may claim more bytes than the file holds, so the smaller number counts. A
            // stereo frame takes 4 bytes, so 10 bytes give 2 frames and the odd rest is dropped.
            const std::size_t frames = std::min<std::size_t>(size, b.size() - body) / (2u * out->channels);
            out->samples.assign(frames, 0.0f);
            for (std::size_t f = 0; f < frames; ++f) {
                // Going through int16_t restores the sign; dividing by 32768 maps -32768 to
                // exactly -1.
                float sum = 0;
                for (int c = 0; c < out->channels; ++c)
                    sum += static_cast<float>(static_cast<std::int16_t>(Get16(b, body + 2 * (f * out->channels + c)))) / 32768.0f;
                out->samples[f] = sum / static_cast<float>(out->channels);
            }
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    return *error = "WAV has no data", false;
}

// A read position in a borrowed string, which has to outlive the decoder that reads from it.
struct Memory {
    const std::string* bytes;
    std::size_t at;
};

// Follows fread: it returns whole items read, and 0 at the end of the string. at never passes the
// string's size, so left cannot wrap.
std::size_t MemRead(void* ptr, std::size_t size, std::size_t n, void* source) {
    auto* m = static_cast<Memory*>(source);
    const std::size_t want = size * n;
    const std::size_t left = m->bytes->size() - m->at;
    const std::size_t take = std::min(want, left);
    std::memcpy(ptr, m->bytes->data() + m->at, take);
    m->at += take;
    return size ? take / size : 0;
}

bool DecodeOgg(const std::string& b, DecodedSound* out, std::string* error) {
    Memory m{&b, 0};
    OggVorbis_File vf;
    // Without seek and tell callbacks the stream is read once, front to back; without a close
    // callback the string stays the caller's.
    ov_callbacks callbacks{&MemRead, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) != 0) return *error = "not an Ogg Vorbis stream", false;
    const vorbis_info* info = ov_info(&vf, -1);
    out->sampleRate = static_cast<int>(info->rate);
    out->channels = info->channels;
    out->samples.clear();
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns up to 4096 frames per call, 0 at the end and a negative value for a gap or
        // damage. The pcm buffers belong to the decoder, so they are mixed down before the next
        // call.
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&vf);
            return *error = "the Ogg Vorbis stream is damaged", false;
        }
        for (long i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < out->channels; ++c) sum += pcm[c][i];
            out->samples.push_back(sum / static_cast<float>(out->channels));
        }
    }
    ov_clear(&vf);
    return true;
}

}  // namespace

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
    std::string b;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    b += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. One second at 22050 Hz has 44100 data bytes, so 44136 is
    // written.
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame and bits per sample; these must agree with the mono
    // 16-bit layout.
    Put32(b, static_cast<std::uint32_t>(sampleRate * 2));
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (float v : samples) {
        // Clamping comes first, because a louder sample would wrap to the opposite sign in 16
        // bits. 0.5 becomes 16383.5 and rounds to 16384.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return b;
}

std::string EncodeOgg(const std::vector<float>& samples, int sampleRate, float quality, std::string* error) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, sampleRate, quality) != 0) {
        // Only vi has been set up at this point, so it is all there is to release.
        vorbis_info_clear(&vi);
        *error = "the Vorbis encoder refuses mono at " + std::to_string(sampleRate) + " Hz";
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "lumigrid-sounds");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4C756D69);  // a fixed serial number: the same samples make the same file

    std::string out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing forces the three header packets out, so that audio starts on a fresh page, as
    // Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    // Takes every block the encoder has ready through analysis and bitrate control into packets,
    // then pages. pageout gives only pages that are due, so a remainder waits for the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) AppendPage(out, page);
            }
        }
    };
    constexpr std::size_t kChunk = 1024;
    // 2500 samples go in as 1024, 1024 and 452. Draining after each piece keeps the encoder's
    // backlog small.
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::copy(samples.begin() + static_cast<long>(at), samples.begin() + static_cast<long>(at + n), buffer[0]);
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);  // the end of the stream: the last samples go out too
    drain();
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    // Released in reverse order of set-up; vi goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The format is chosen by content, not by file name. The length tests come first, and 12 bytes is
// also where DecodeWav starts its walk.
bool DecodeSound(const std::string& bytes, DecodedSound* out, std::string* error) {
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return DecodeWav(bytes, out, error);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return DecodeOgg(bytes, out, error);
    *error = "not a WAV or Ogg file";
    return false;
}

}  // namespace lg::sounds
