#pragma once
// Shared by the whole-program tests: where build/lumigrid and the content are, a fresh data folder
// per test case, the xvfb display search and colour counts over a screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/sdl/sdl_image_loader.h"

namespace lg::testing_e2e {

inline const std::string kProgram = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid";
inline const std::string kContent = LUMIGRID_CONTENT_DIR;

/// An empty folder named after the process and the running test case.
inline std::string TempDir(const std::string& prefix) {
    const auto dir = std::filesystem::temp_directory_path() /
                     (prefix + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

/// ctest runs the cases in parallel: each starts its display search at its own number (each test
/// file from its own base), so two xvfb-run calls do not race for the same one.
///
/// Every xvfb-run here passes -noreset: xvfb-run asks Xvfb to send it SIGUSR1 when ready, and Xvfb
/// sends that again to the same process id each time its last client leaves and it resets. The
/// last such reset comes as the program under test ends, often after xvfb-run has already gone;
/// once that id has been handed to another process (any test running as root), SIGUSR1 kills it.
inline std::string DisplaySearchStart(int base) { return std::to_string(base + ::getpid() % 800); }

struct Rgb {
    int r, g, b;
};

inline Rgb ToRgb(const Color& c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

inline bool Near(const std::uint8_t* p, const Rgb& c, int tolerance) {
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

/// Share of the pixels in the box (fractions of the picture) near any of the colours.
inline double Share(const RgbaPixels& img, const std::vector<Rgb>& colours, double x0, double y0, double x1,
                    double y1, int tolerance = 8) {
    long hits = 0, n = 0;
    for (int y = static_cast<int>(img.height * y0); y < static_cast<int>(img.height * y1); ++y)
        for (int x = static_cast<int>(img.width * x0); x < static_cast<int>(img.width * x1); ++x) {
            ++n;
            const std::uint8_t* p = img.At(x, y);
            for (const Rgb& c : colours)
                if (Near(p, c, tolerance)) {
                    ++hits;
                    break;
                }
        }
    return n ? static_cast<double>(hits) / n : 0;
}

}  // namespace lg::testing_e2e
