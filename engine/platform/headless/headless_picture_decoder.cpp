/*
 * Reads and writes PNG pictures whose data is stored rather than compressed, without an image
 * library. Decode walks the chunks and checks each checksum, joins the picture data, unpacks it
 * with InflateStored, then undoes the row filters and widens each pixel to RGBA. The encoders go
 * the other way with the same checksum helpers, so their output for matching rows can be read back
 * by Decode. Failures come back as error texts, and no partly decoded picture is returned.
 */
#include "engine/platform/headless/headless_picture_decoder.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lg {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Entry n is what eight single-bit CRC steps make of byte n, so Crc32 needs one lookup per byte.
// Entry 128 is shifted seven times down to 1, and the eighth step turns it into 0xEDB88320.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The register starts as all ones and is inverted at the end, as PNG requires; empty input gives
// 0.
std::uint32_t Crc32(std::string_view data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = CrcTable()[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// a is 1 plus the sum of the bytes, b the sum of all values a has taken, both modulo 65521. Bytes
// 1, 2 give a = 4 and b = 2 + 4 = 6, so 0x00060004.
std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// The caller must make sure that four bytes exist at this offset. The casts to unsigned char
// matter: where char is signed, a byte such as 0x89 would otherwise fill the higher bits with
// ones.
std::uint32_t Be32(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

void PutBe32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, but the checksum covers type and data. IEND thus has length 0
// and a checksum over its four letters.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body.append(data);
    out.append(body);
    PutBe32(out, Crc32(body));
}

// The zlib stream of stored deflate blocks, inflated; an error text when it holds anything else.
Result<Bytes> InflateStored(const Bytes& z) {
    using R = Result<Bytes>;
    // The low four bits must name deflate (8), the two bytes read as one number must divide by 31,
    // and a preset dictionary (0x20) is refused. 0x78 0x01 passes: 0x7801 is 30721, or 31 * 991.
    if (z.size() < 2 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20))
        return R::Fail("PNG picture data is not a zlib stream");
    Bytes out;
    std::size_t pos = 2;
    for (bool last = false; !last;) {
        if (pos >= z.size()) return R::Fail("PNG picture data ends early");
        const std::uint8_t header = z[pos++];
        // Bit 0 marks the last block and the next two bits give its type, 0 for stored. A stored
        // block's length starts on the next whole byte, so the other bits are ignored.
        last = header & 1;
        if (((header >> 1) & 3) != 0)
            return R::Fail("the headless decoder reads only uncompressed PNG pictures");
        if (pos + 4 > z.size()) return R::Fail("PNG picture data ends early");
        // Block lengths are little-endian, unlike the other numbers here, and are followed by
        // their complement: 5 is stored as 05 00 FA FF.
        const unsigned len = z[pos] | (z[pos + 1] << 8);
        const unsigned nlen = z[pos + 2] | (z[pos + 3] << 8);
        pos += 4;
        if ((len ^ 0xFFFFu) != nlen) return R::Fail("PNG picture data is broken");
        if (pos + len > z.size()) return R::Fail("PNG picture data ends early");
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(pos), z.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    }
    if (pos + 4 > z.size()) return R::Fail("PNG picture data ends early");
    // The checksum after the last block is big-endian and covers the unpacked bytes.
    const std::uint32_t stored = (static_cast<std::uint32_t>(z[pos]) << 24) | (z[pos + 1] << 16) | (z[pos + 2] << 8) | z[pos + 3];
    if (stored != Adler32(out)) return R::Fail("PNG picture data fails its checksum");
    return out;
}

// Picks the neighbour nearest to a + b - c. The order on ties (a, then b, then c) is part of the
// format. For a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

}  // namespace

// Width and height come from info, not from the header chunk, so info must describe these same
// bytes; the size test before the row loop catches a different byte count.
Result<RgbaPixels> HeadlessPictureDecoder::Decode(std::string_view bytes, const PictureInfo& info) {
    using R = Result<RgbaPixels>;
    if (info.format != PictureFormat::Png) return R::Fail("the headless decoder reads only uncompressed PNG pictures");
    int channels = 0;
    Bytes compressed;
    bool sawHeader = false;
    // Starts after the eight signature bytes. A chunk takes 12 bytes besides its data (length,
    // type, checksum), and this condition keeps the subtraction below from wrapping around.
    for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
        const std::uint32_t length = Be32(bytes, pos);
        if (length > bytes.size() - pos - 12) return R::Fail("PNG picture is cut off");
        const std::string_view type = bytes.substr(pos + 4, 4);
        const std::string_view data = bytes.substr(pos + 8, length);
        if (Be32(bytes, pos + 8 + length) != Crc32(bytes.substr(pos + 4, 4 + length)))
            return R::Fail("PNG picture fails its checksum");
        // Chunks of types not handled below are stepped over, but their checksum has had to match
        // too.
        pos += 12 + length;
        if (type == "IHDR") {
            if (length != 13) return R::Fail("PNG picture with a broken header");
            const auto depth = static_cast<unsigned char>(data[8]), colour = static_cast<unsigned char>(data[9]);
            if (depth != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return R::Fail("the headless decoder reads only 8-bit, non-interlaced PNG pictures");
            // Samples per pixel: grey 1, RGB 3, grey with alpha 2, RGBA 4.
            switch (colour) {
                case 0: channels = 1; break;
                case 2: channels = 3; break;
                case 4: channels = 2; break;
                case 6: channels = 4; break;
                default: return R::Fail("the headless decoder reads no palette PNG pictures");
            }
            sawHeader = true;
        } else if (type == "IDAT") {
            // One zlib stream may be split across several IDAT chunks at any byte, so the pieces
            // are joined before unpacking.
            compressed.insert(compressed.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            break;
        }
    }
    if (!sawHeader) return R::Fail("PNG picture without its header");
    auto raw = InflateStored(compressed);
    if (!raw.ok()) return R::Fail(raw.error());
    const std::size_t w = static_cast<std::size_t>(info.width), h = static_cast<std::size_t>(info.height);
    const std::size_t stride = w * static_cast<std::size_t>(channels);
    // Each row has one filter byte before its samples: a 2 by 3 RGB picture needs 3 * (6 + 1) = 21
    // bytes. The row loop relies on this to stay inside raw.
    if (raw->size() != h * (stride + 1)) return R::Fail("PNG picture data does not match its size");

    RgbaPixels out(info.width, info.height);
    // The row above the first one counts as zeros.
    Bytes previous(stride, 0), row(stride, 0);
    const std::size_t bpp = static_cast<std::size_t>(channels);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* in = raw->data() + y * (stride + 1);
        const std::uint8_t filter = in[0];
        for (std::size_t x = 0; x < stride; ++x) {
            // a is the same sample one pixel to the left, b the one above, c the one above left.
            // In RGB, sample 4 takes a from sample 1; the first pixel has no left neighbour and
            // uses 0.
            const int a = x >= bpp ? row[x - bpp] : 0, b = previous[x], c = x >= bpp ? previous[x - bpp] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = Paeth(a, b, c); break;
                default: return R::Fail("PNG picture with an unknown row filter");
            }
            // The sum wraps modulo 256, as the filters require: 200 + 100 gives 44. The restored
            // value is kept because later samples are predicted from it.
            row[x] = static_cast<std::uint8_t>(in[1 + x] + predicted);
        }
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* p = &row[x * bpp];
            std::uint8_t* o = out.At(static_cast<int>(x), static_cast<int>(y));
            switch (channels) {
                case 1: o[0] = o[1] = o[2] = p[0]; o[3] = 255; break;
                case 2: o[0] = o[1] = o[2] = p[0]; o[3] = p[1]; break;
                case 3: o[0] = p[0]; o[1] = p[1]; o[2] = p[2]; o[3] = 255; break;
                default: o[0] = p[0]; o[1] = p[1]; o[2] = p[2]; o[3] = p[3]; break;
            }
        }
        // The finished row becomes the one above; the old buffer is overwritten in full by the
        // next pass.
        previous.swap(row);
    }
    return out;
}

// Puts filter byte 0 (none) before each row of RGBA samples and encodes as colour type 6. Pixels
// must be packed without gaps between rows.
std::string HeadlessPictureDecoder::EncodeUncompressedPng(const RgbaPixels& picture) {
    std::string rows;
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        rows.append(reinterpret_cast<const char*>(picture.pixels.data()) + static_cast<std::size_t>(y) * stride, stride);
    }
    return EncodeUncompressedPng(picture.width, picture.height, 6, rows);
}

// The rows must already carry their filter bytes and fit the given size and colour type; nothing
// here checks that. This lets a caller build rows with any filter.
std::string HeadlessPictureDecoder::EncodeUncompressedPng(int width, int height, int colourType,
                                                          std::string_view filteredRows) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);  // bits per sample
    header.push_back(static_cast<char>(colourType));
    header += std::string("\x00\x00\x00", 3);  // deflate, filter set 0, no interlace
    PutChunk(out, "IHDR", header);

    const Bytes raw(filteredRows.begin(), filteredRows.end());
    std::string z("\x78\x01", 2);
    std::size_t pos = 0;
    // The body runs at least once, so empty input still gets a block marked last, without which
    // InflateStored would report an early end.
    do {
        // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465,
        // with only the second marked last.
        const std::size_t len = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        const bool last = pos + len == raw.size();
        z.push_back(static_cast<char>(last ? 1 : 0));
        z.push_back(static_cast<char>(len & 0xFF));
        z.push_back(static_cast<char>(len >> 8));
        z.push_back(static_cast<char>(~len & 0xFF));
        z.push_back(static_cast<char>((~len >> 8) & 0xFF));
        z.append(filteredRows.data() + pos, len);
        pos += len;
    } while (pos < raw.size());
    PutBe32(z, Adler32(raw));
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", "");
    return out;
}

}  // namespace lg
