// Downloaded pictures through the decoder facade, on both backends: a picture is whole or an
// error, and a size over the cap is refused from its header before anything is decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/files.h"
#include "engine/platform/headless/headless_picture_decoder.h"
#include "engine/platform/picture_decoder.h"
#include "engine/platform/sdl/sdl_image_loader.h"

namespace lg {
namespace {

// Each channel follows its own formula, so swapped channels, rows or columns show up in a
// comparison. At 5 x 3 nothing wraps: the largest red is 4 * 40 = 160, and alpha runs from 255
// down to 215.
RgbaPixels TestPicture(int w, int h) {
    RgbaPixels p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.At(x, y);
            px[0] = static_cast<std::uint8_t>(x * 40);
            px[1] = static_cast<std::uint8_t>(y * 60);
            px[2] = static_cast<std::uint8_t>((x + y) * 25);
            px[3] = static_cast<std::uint8_t>(255 - x * 10);
        }
    return p;
}

std::string UncompressedPng() { return HeadlessPictureDecoder::EncodeUncompressedPng(TestPicture(5, 3)); }

// Gives an empty string when the file can't be read, so a test that needs the real picture has to
// check for that first.
std::string ContentJpeg() {
    auto bytes = ReadTextFile(std::string(LUMIGRID_CONTENT_DIR) + "/images/image2_notice.jpg");
    return bytes.ok() ? *bytes : std::string();
}

// A PNG as libpng writes it (deflate-compressed): the kind a real server sends.
std::string CompressedPng() {
    // The process id keeps test processes running side by side from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lumigrid_" + std::to_string(::getpid()) + "_compressed.png")).string();
    if (!SdlImageLoader::SavePng(path, TestPicture(5, 3)).ok()) return "";
    auto bytes = ReadTextFile(path);
    // Removed before the read result is looked at, so a failed read leaves no file behind.
    std::filesystem::remove(path);
    return bytes.ok() ? *bytes : std::string();
}

// Overwrites four bytes in place, highest first: 100000 is 0x000186A0 and becomes 00 01 86 A0. The
// string must already reach at + 4 bytes.
void PutBe32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// The PNG with its header claiming another size (width, height at bytes 16 and 20).
std::string PngClaiming(std::uint32_t w, std::uint32_t h) {
    // Only the eight size bytes change. The chunk's checksum stays as encoded, so the reason a
    // test expects has to come from the size check.
    std::string s = UncompressedPng();
    PutBe32(s, 16, w);
    PutBe32(s, 20, h);
    return s;
}

// The JPEG with its frame header claiming another size.
std::string JpegClaiming(unsigned w, unsigned h) {
    std::string s = ContentJpeg();
    // Starts after the two-byte start marker and looks for a frame header (FF C0, C1 or C2).
    // Height sits five bytes on and width seven, each as two bytes with the high one first: 60000
    // becomes EA 60. The loop bound keeps the writes inside the string.
    for (std::size_t i = 2; i + 9 < s.size(); ++i) {
        const auto m = static_cast<unsigned char>(s[i + 1]);
        if (static_cast<unsigned char>(s[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
            s[i + 5] = static_cast<char>(h >> 8), s[i + 6] = static_cast<char>(h & 0xFF);
            s[i + 7] = static_cast<char>(w >> 8), s[i + 8] = static_cast<char>(w & 0xFF);
            return s;
        }
    }
    // No frame header found. The refusal cases then fail on their reason, since empty input is
    // refused as "no picture bytes".
    return "";
}

enum class Backend { Headless, Sdl };

std::string Name(Backend b) { return b == Backend::Headless ? "Headless" : "Sdl"; }

class PictureDecoderTest : public ::testing::TestWithParam<Backend> {
protected:
    // The backend is shared by the whole process, so each test picks its own; resetting is what
    // selects the headless decoder.
    void SetUp() override {
        if (GetParam() == Backend::Sdl) PictureDecoder::SetBackend(std::make_unique<SdlPictureDecoder>());
        else PictureDecoder::ResetBackend();
    }
    // Keeps the SDL decoder from leaking into tests that expect the default backend.
    void TearDown() override { PictureDecoder::ResetBackend(); }
};

TEST_P(PictureDecoderTest, DecodesAWholePngToItsPixels) {
    auto decoded = PictureDecoder::Decode(UncompressedPng());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    // Alpha is below 255 in all columns but the first, so a decoder that multiplied colour by
    // alpha would fail here.
    EXPECT_EQ(decoded->pixels, TestPicture(5, 3).pixels);

    auto sprite = PictureDecoder::DecodeSprite("notice", UncompressedPng());
    ASSERT_TRUE(sprite.ok()) << sprite.error();
    EXPECT_EQ((*sprite)->name(), "notice");
    EXPECT_EQ((*sprite)->width(), 5);
    EXPECT_EQ((*sprite)->height(), 3);
    EXPECT_EQ((*sprite)->pixels(), TestPicture(5, 3).pixels);
}

// What every backend must refuse, and with which reason; none of these reaches a decoder.
struct RefusedCase {
    const char* name;
    // A function rather than a string, so the picture is built and the content file read when the
    // test runs, not during static initialisation.
    std::function<std::string()> bytes;
    PictureLimits limits;
    // Searched for inside the error text, so a fragment is enough.
    const char* reason;
};

// Empty braces take the default limits. The truncated PNG loses its last 20 bytes, which covers
// the 12-byte end chunk. In the width case 5 is over the cap of 4 while the height of 3 is well
// inside 4096, so one side alone is enough to refuse.
const RefusedCase kRefused[] = {
    {"Empty", [] { return std::string(); }, {}, "no picture bytes"},
    {"Garbage", [] { return std::string("<html>502 Bad Gateway</html>"); }, {}, "not a PNG or JPEG picture"},
    {"PngSignatureOnly", [] { return UncompressedPng().substr(0, 8); }, {}, "PNG picture without its header"},
    {"TruncatedPng", [] { const std::string s = UncompressedPng(); return s.substr(0, s.size() - 20); }, {}, "cut off"},
    {"TruncatedJpeg", [] { const std::string s = ContentJpeg(); return s.substr(0, s.size() / 2); }, {}, "cut off"},
    {"JpegHeaderOnly", [] { return ContentJpeg().substr(0, 2); }, {}, "not a PNG or JPEG picture"},
    {"ZeroWidthPng", [] { return PngClaiming(0, 3); }, {}, "0x3 pixels has nothing to show"},
    {"ZeroHeightJpeg", [] { return JpegClaiming(64, 0); }, {}, "64x0 pixels has nothing to show"},
    {"HugePngHeader", [] { return PngClaiming(100000, 100000); }, {}, "100000x100000 pixels is over the limit of 4096x4096"},
    {"HugeJpegHeader", [] { return JpegClaiming(60000, 60000); }, {}, "60000x60000 pixels is over the limit"},
    {"WiderThanTheCap", [] { return UncompressedPng(); }, PictureLimits{4, 4096, 1 << 20}, "5x3 pixels is over the limit of 4x4096"},
    {"MoreBytesThanTheCap", [] { return UncompressedPng(); }, PictureLimits{4096, 4096, 16}, "bytes is over the limit of 16 bytes"},
};

TEST_P(PictureDecoderTest, RefusesBrokenOrOversizedPicturesWithAReason) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        auto decoded = PictureDecoder::Decode(c.bytes(), c.limits);
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().find(c.reason), std::string::npos) << decoded.error();
        // The sprite path has to refuse the same bytes under the same limits.
        EXPECT_FALSE(PictureDecoder::DecodeSprite("x", c.bytes(), c.limits).ok());
    }
}

TEST_P(PictureDecoderTest, ACorruptedPictureBodyIsAnErrorNotAHalfPicture) {
    // Right header, right length, IEND in place, but the data inside broken.
    std::string s = UncompressedPng();
    // Bytes 50 to 69 lie past the 33 bytes of signature and header, and the last 12 are spared for
    // the end chunk. XOR with a non-zero value changes each byte it touches, so the lengths stay
    // right and only the content is wrong.
    for (std::size_t i = 50; i < 70 && i < s.size() - 12; ++i) s[i] = static_cast<char>(s[i] ^ 0x5A);
    EXPECT_FALSE(PictureDecoder::Decode(s).ok());
}

INSTANTIATE_TEST_SUITE_P(Backends, PictureDecoderTest, ::testing::Values(Backend::Headless, Backend::Sdl),
                         [](const auto& info) { return Name(info.param); });

// Every colour type and row filter the headless decoder reads gives the pixels libpng gives.
TEST(PictureDecoderSdlTest, HeadlessAgreesWithSdlImageOnEveryColourTypeAndFilter) {
    // Channels per pixel, indexed by PNG colour type: grey 1, RGB 3, grey with alpha 2, RGBA 4.
    // The zeros fill types the loop does not visit.
    const int kChannels[7] = {1, 0, 3, 0, 2, 0, 4};
    for (int colour : {0, 2, 4, 6}) {
        for (int filter = 0; filter <= 4; ++filter) {
            SCOPED_TRACE("colour type " + std::to_string(colour) + ", filter " + std::to_string(filter));
            const int w = 4, h = 3, n = kChannels[colour];
            std::string rows;
            // A row is its filter byte and then w * n data bytes; RGB gives 1 + 12 = 13 bytes a
            // row, 39 in all. The data is arbitrary and taken as already filtered, so both
            // decoders must undo the filter, including on the first row, which has no row above
            // it.
            for (int y = 0; y < h; ++y) {
                rows.push_back(static_cast<char>(filter));
                for (int i = 0; i < w * n; ++i) rows.push_back(static_cast<char>((i * 37 + y * 91 + filter * 13) & 0xFF));
            }
            const std::string png = HeadlessPictureDecoder::EncodeUncompressedPng(w, h, colour, rows);
            PictureDecoder::ResetBackend();
            auto headless = PictureDecoder::Decode(png);
            PictureDecoder::SetBackend(std::make_unique<SdlPictureDecoder>());
            auto sdl = PictureDecoder::Decode(png);
            // Reset before the assertions: a failed ASSERT leaves the test at once, and a plain
            // TEST has no TearDown to restore the backend.
            PictureDecoder::ResetBackend();
            ASSERT_TRUE(headless.ok()) << headless.error();
            ASSERT_TRUE(sdl.ok()) << sdl.error();
            EXPECT_EQ(headless->pixels, sdl->pixels);
        }
    }
}

TEST(PictureDecoderInfoTest, ReadsFormatAndSizeFromTheHeaderAlone) {
    // 33 bytes are the 8-byte signature and the 25-byte header chunk (length 4, type 4, data 13,
    // checksum 4), with no picture data.
    auto png = PictureDecoder::ReadInfo(UncompressedPng().substr(0, 33));
    ASSERT_TRUE(png.ok()) << png.error();
    EXPECT_EQ(png->format, PictureFormat::Png);
    EXPECT_EQ(png->width, 5);
    EXPECT_EQ(png->height, 3);

    const std::string jpeg = ContentJpeg();
    ASSERT_FALSE(jpeg.empty());
    auto info = PictureDecoder::ReadInfo(jpeg);
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->format, PictureFormat::Jpeg);
    // A full decode supplies the true size to hold the header's answer against.
    auto full = SdlImageLoader::LoadBytes(jpeg);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(info->width, full->width);
    EXPECT_EQ(info->height, full->height);
    EXPECT_TRUE(PictureDecoder::IsComplete(jpeg, PictureFormat::Jpeg));
    // The last two bytes are the end-of-image marker; without it the JPEG counts as cut off.
    EXPECT_FALSE(PictureDecoder::IsComplete(jpeg.substr(0, jpeg.size() - 2), PictureFormat::Jpeg));
}

TEST(PictureDecoderSdlTest, DecodesJpegAndCompressedPngTheHeadlessOneRefuses) {
    const std::string jpeg = ContentJpeg();
    const std::string png = CompressedPng();
    ASSERT_FALSE(png.empty());

    PictureDecoder::ResetBackend();
    auto headlessJpeg = PictureDecoder::Decode(jpeg);
    ASSERT_FALSE(headlessJpeg.ok());
    // The exact text shows that the whole JPEG got past the shared checks and was turned down by
    // the headless decoder itself.
    EXPECT_EQ(headlessJpeg.error(), "the headless decoder reads only uncompressed PNG pictures");
    EXPECT_FALSE(PictureDecoder::Decode(png).ok());

    PictureDecoder::SetBackend(std::make_unique<SdlPictureDecoder>());
    auto sdlJpeg = PictureDecoder::Decode(jpeg);
    ASSERT_TRUE(sdlJpeg.ok()) << sdlJpeg.error();
    EXPECT_GT(sdlJpeg->width, 0);
    auto sdlPng = PictureDecoder::Decode(png);
    ASSERT_TRUE(sdlPng.ok()) << sdlPng.error();
    EXPECT_EQ(sdlPng->pixels, TestPicture(5, 3).pixels);
    // Only PNG and JPEG, on every platform: a BMP that SDL_image could read is still refused.
    EXPECT_FALSE(PictureDecoder::Decode(std::string("BM") + std::string(60, '\0')).ok());
    PictureDecoder::ResetBackend();
}

}  // namespace
}  // namespace lg
