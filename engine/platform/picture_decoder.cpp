/*
 * Checks an untrusted picture file before a backend decodes it, then checks what the backend
 * returned. Decode runs the cheap tests first: byte count, the size in the header, the limits, and
 * a walk through the file's structure to its end marker. Only then are the bytes handed to the
 * current backend, whose result must match the header. DecodeSprite adds the step from pixels to a
 * sprite. The backend is kept per platform and falls back to the headless decoder.
 */
#include "engine/platform/picture_decoder.h"
#include "engine/core/platform.h"

#include <cstdint>

#include "engine/platform/headless/headless_picture_decoder.h"

namespace lg {
namespace {

struct DecoderState {
    std::unique_ptr<PictureDecoderBackend> backend;
};

// Returns the owning pointer by reference so callers can replace it. It starts out null;
// PictureDecoder::backend() fills it on first use.
std::unique_ptr<PictureDecoderBackend>& Backend() { return Platform::Current().Get<DecoderState>().backend; }

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Reads four bytes, most significant first: 00 00 01 00 gives 256. Each goes through unsigned
// char, since a signed char of 0x80 or more would spread its sign over the higher bits. The caller
// must have checked that at + 4 is within the data.
std::uint32_t Be32(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

unsigned Be16(std::string_view b, std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(b[at + 1]));
}

unsigned char ByteAt(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

bool IsJpeg(std::string_view b) { return b.size() >= 3 && ByteAt(b, 0) == 0xFF && ByteAt(b, 1) == 0xD8 && ByteAt(b, 2) == 0xFF; }

// Frame headers: SOF0..SOF15 but for DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool IsStartOfFrame(unsigned m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }
// Markers that stand alone, with no length: TEM and the restart markers.
bool IsStandalone(unsigned m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD7); }

// Walks a JPEG's markers from the start. `onSegment(marker, segmentStart, length)` is called for
// each segment that has a length and may return true to stop there. Returns the walk's outcome:
// 1 reached the end-of-image marker, 0 stopped by the callback, -1 the file ends (or is broken)
// before either.
template <class OnSegment>
int WalkJpeg(std::string_view b, OnSegment onSegment) {
    // Skips the two-byte start-of-image marker, which IsJpeg has already matched for both callers.
    std::size_t pos = 2;
    while (pos < b.size()) {
        if (ByteAt(b, pos) != 0xFF) return -1;
        while (pos < b.size() && ByteAt(b, pos) == 0xFF) ++pos;  // fill bytes
        if (pos >= b.size()) return -1;
        const unsigned marker = ByteAt(b, pos++);
        if (marker == 0xD9) return 1;
        if (marker == 0x00) return -1;
        if (IsStandalone(marker)) continue;
        if (pos + 2 > b.size()) return -1;
        const std::size_t length = Be16(b, pos);
        // The length counts its own two bytes but not the marker, so 2 is the smallest valid
        // value. Anything less would leave the position inside the length field.
        if (length < 2 || pos + length > b.size()) return -1;
        if (onSegment(marker, pos, length)) return 0;
        pos += length;
        // A scan header's length covers only the header; the compressed data after it has no
        // length and must be searched for the next marker.
        if (marker == 0xDA) {
            // Entropy-coded data: a 0xFF in it is followed by 0x00 (a stuffed byte) or a restart
            // marker; anything else is the next real marker.
            for (;; ++pos) {
                if (pos + 1 >= b.size()) return -1;
                if (ByteAt(b, pos) != 0xFF) continue;
                const unsigned next = ByteAt(b, pos + 1);
                // A following 0xFF is a fill byte, so the search goes on and tests that byte as
                // the possible marker start. On break, pos rests on the 0xFF that the outer loop
                // expects.
                if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
            }
        }
    }
    return -1;
}

}  // namespace

void PictureDecoder::SetBackend(std::unique_ptr<PictureDecoderBackend> backend) { Backend() = std::move(backend); }

// Created on demand, so passing null to SetBackend also brings the headless decoder back at the
// next use.
PictureDecoderBackend& PictureDecoder::backend() {
    auto& b = Backend();
    if (!b) b = std::make_unique<HeadlessPictureDecoder>();
    return *b;
}

void PictureDecoder::ResetBackend() { Backend() = std::make_unique<HeadlessPictureDecoder>(); }

Result<PictureInfo> PictureDecoder::ReadInfo(std::string_view bytes) {
    // substr clamps to the data, so a file shorter than the signature just compares unequal.
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
        // The first chunk of every PNG is IHDR, width and height first.
        if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR" || Be32(bytes, 8) != 13)
            return Result<PictureInfo>::Fail("PNG picture without its header");
        // The 33 bytes required above are the 8-byte signature plus the IHDR chunk: 4 length, 4
        // type, 13 data, 4 checksum. Its data starts at 16, so width is at 16 and height at 20.
        const std::uint32_t w = Be32(bytes, 16), h = Be32(bytes, 20);
        // Larger values would not fit the int fields they are cast to.
        if (w > 0x7fffffffu || h > 0x7fffffffu) return Result<PictureInfo>::Fail("PNG picture with a broken header");
        return PictureInfo{PictureFormat::Png, static_cast<int>(w), static_cast<int>(h)};
    }
    if (IsJpeg(bytes)) {
        PictureInfo info{PictureFormat::Jpeg, 0, 0};
        bool found = false;
        WalkJpeg(bytes, [&](unsigned marker, std::size_t at, std::size_t length) {
            // Returning true ends the walk, so reaching a scan first leaves found false and the
            // picture is refused.
            if (!IsStartOfFrame(marker)) return marker == 0xDA;  // no frame before the first scan
            // Eight bytes cover length (2), precision (1), height (2), width (2) and component
            // count (1), so both reads below stay inside the segment. Height comes before width.
            if (length < 8) return true;
            info.height = static_cast<int>(Be16(bytes, at + 3));
            info.width = static_cast<int>(Be16(bytes, at + 5));
            found = true;
            return true;
        });
        if (!found) return Result<PictureInfo>::Fail("JPEG picture without its frame header");
        return info;
    }
    return Result<PictureInfo>::Fail("not a PNG or JPEG picture");
}

bool PictureDecoder::IsComplete(std::string_view bytes, PictureFormat format) {
    // The callback never stops the walk, so 1 can only mean that the end-of-image marker was
    // reached.
    if (format == PictureFormat::Jpeg) return IsJpeg(bytes) && WalkJpeg(bytes, [](unsigned, std::size_t, std::size_t) { return false; }) == 1;
    if (bytes.substr(0, kPngSignature.size()) != kPngSignature) return false;
    std::size_t pos = kPngSignature.size();
    // Twelve bytes are a chunk's fixed cost: length, type and checksum. An IHDR at 8 with 13 data
    // bytes puts the next chunk at 8 + 12 + 13 = 33. Checksums are not compared.
    while (pos + 12 <= bytes.size()) {
        const std::uint32_t length = Be32(bytes, pos);
        // The loop condition keeps this subtraction from wrapping below zero, and comparing with
        // what remains avoids adding a huge length to pos.
        if (length > 0x7fffffffu || length > bytes.size() - pos - 12) return false;
        if (bytes.substr(pos + 4, 4) == "IEND") return true;
        pos += 12 + length;
    }
    return false;
}

Result<RgbaPixels> PictureDecoder::Decode(std::string_view bytes, const PictureLimits& limits) {
    using R = Result<RgbaPixels>;
    if (bytes.empty()) return R::Fail("no picture bytes");
    if (bytes.size() > limits.maxBytes)
        return R::Fail("picture of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                       std::to_string(limits.maxBytes) + " bytes");
    // Only the header is read here, so an oversized picture is refused before a backend allocates
    // pixels for it.
    auto info = ReadInfo(bytes);
    if (!info.ok()) return R::Fail(info.error());
    const std::string size = std::to_string(info->width) + "x" + std::to_string(info->height);
    // Formats can carry a zero size in the header; ReadInfo passes it on and it stops here.
    if (info->width <= 0 || info->height <= 0) return R::Fail("picture of " + size + " pixels has nothing to show");
    if (info->width > limits.maxWidth || info->height > limits.maxHeight)
        return R::Fail("picture of " + size + " pixels is over the limit of " + std::to_string(limits.maxWidth) + "x" +
                       std::to_string(limits.maxHeight));
    if (!IsComplete(bytes, info->format)) return R::Fail("picture of " + size + " pixels is cut off");
    auto pixels = backend().Decode(bytes, *info);
    if (!pixels.ok()) return pixels;
    // The backend's answer is held to the header: a 2x3 picture needs exactly 2 * 3 * 4 = 24
    // bytes. The product is taken in size_t because it could overflow an int.
    if (pixels->width != info->width || pixels->height != info->height ||
        pixels->pixels.size() != static_cast<std::size_t>(info->width) * static_cast<std::size_t>(info->height) * 4)
        return R::Fail("picture decoded to " + std::to_string(pixels->width) + "x" + std::to_string(pixels->height) +
                       " pixels, its header says " + size);
    return pixels;
}

Result<SpriteRef> PictureDecoder::DecodeSprite(std::string name, std::string_view bytes, const PictureLimits& limits,
                                               Vec2 pivot) {
    auto pixels = Decode(bytes, limits);
    if (!pixels.ok()) return Result<SpriteRef>::Fail(pixels.error());
    return MakeSprite(std::move(name), std::move(*pixels), pivot);
}

// Nothing is checked here. Pixels from Decode already have a buffer that matches their size; a
// direct caller has to see to that itself.
SpriteRef PictureDecoder::MakeSprite(std::string name, RgbaPixels pixels, Vec2 pivot) {
    const int w = pixels.width, h = pixels.height;
    return Sprite::FromPixels(std::move(name), w, h, std::move(pixels.pixels), {}, pivot);
}

}  // namespace lg
