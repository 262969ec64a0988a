// What a notice picture costs to decode: the server's 640 x 480 JPEG through SDL_image, the same
// size as an uncompressed PNG through the headless decoder, and a picture whose header is over the
// size cap, which is refused before anything is decoded.
//
//   build/bench/bench_picture_sdl
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/files.h"
#include "engine/platform/headless/headless_picture_decoder.h"
#include "engine/platform/picture_decoder.h"
#include "engine/platform/sdl/sdl_image_loader.h"

namespace {

using namespace lg;

std::string NoticeJpeg() {
    auto bytes = ReadTextFile(std::string(LUMIGRID_CONTENT_DIR) + "/images/image2_notice.jpg");
    return bytes.ok() ? *bytes : std::string();
}

void Decode(benchmark::State& state, const std::string& bytes) {
    std::size_t pixels = 0;
    for (auto _ : state) {
        auto decoded = PictureDecoder::DecodeSprite("notice", bytes);
        if (!decoded.ok()) {
            state.SkipWithError(decoded.error().c_str());
            return;
        }
        pixels = static_cast<std::size_t>((*decoded)->width()) * static_cast<std::size_t>((*decoded)->height());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_NoticeJpegThroughSdlImage(benchmark::State& state) {
    PictureDecoder::SetBackend(std::make_unique<SdlPictureDecoder>());
    Decode(state, NoticeJpeg());
    PictureDecoder::ResetBackend();
}
BENCHMARK(BM_NoticeJpegThroughSdlImage)->Unit(benchmark::kMillisecond);

void BM_UncompressedPngThroughHeadless(benchmark::State& state) {
    PictureDecoder::ResetBackend();
    Decode(state, HeadlessPictureDecoder::EncodeUncompressedPng(RgbaPixels(640, 480)));
}
BENCHMARK(BM_UncompressedPngThroughHeadless)->Unit(benchmark::kMillisecond);

void BM_OverTheCapIsRefusedFromItsHeader(benchmark::State& state) {
    // A 60000 x 60000 header on a small file: refused with no pixel memory taken.
    std::string bytes = HeadlessPictureDecoder::EncodeUncompressedPng(RgbaPixels(4, 4));
    for (int at : {16, 20}) bytes[static_cast<std::size_t>(at) + 2] = static_cast<char>(0xEA),
                            bytes[static_cast<std::size_t>(at) + 3] = static_cast<char>(0x60);
    for (auto _ : state) {
        auto decoded = PictureDecoder::Decode(bytes);
        if (decoded.ok()) {
            state.SkipWithError("an over-cap picture decoded");
            return;
        }
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_OverTheCapIsRefusedFromItsHeader)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
