// The colours of the found-word bars and the selection: each bar takes the next colour of the
// palette, so each colour must stand apart from the next one for everyone. Colour blindness is
// simulated with the matrices of Machado, Oliveira and Fernandes (2009) at full severity, applied
// in linear RGB; the difference is CIEDE2000 in CIELAB (D65), which must be at least 20 between
// neighbours under normal vision, protanopia, deuteranopia and tritanopia. The letters drawn on a
// bar (the same in every theme) must stand out from it by the WCAG ratio 4.5 : 1.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/math.h"

namespace lg {
namespace {

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Vision {
    const char* name;
    Matrix m;
};

const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

// CIELAB (D65) of a colour as seen with the vision's matrix.
Vec LabAsSeen(Color c, const Matrix& m) {
    const Vec lin{Linear(c.r), Linear(c.g), Linear(c.b)};
    Vec seen{};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        for (int j = 0; j < 3; ++j) v += m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * lin[static_cast<std::size_t>(j)];
        seen[static_cast<std::size_t>(i)] = std::clamp(v, 0.0, 1.0);
    }
    const double x = (0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2]) / 0.95047;
    const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
    const double z = (0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2]) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180.0 / M_PI; }
double Radians(double degrees) { return degrees * M_PI / 180.0; }

// CIEDE2000 colour difference (kL = kC = kH = 1).
double DeltaE2000(const Vec& lab1, const Vec& lab2) {
    const double c1 = std::hypot(lab1[1], lab1[2]), c2 = std::hypot(lab2[1], lab2[2]);
    const double cBar7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * lab1[1], a2 = (1 + g) * lab2[1];
    const double cp1 = std::hypot(a1, lab1[2]), cp2 = std::hypot(a2, lab2[2]);
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double hp1 = hue(lab1[2], a1), hp2 = hue(lab2[2], a2);
    const double dL = lab2[0] - lab1[0], dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));
    const double lBar = (lab1[0] + lab2[0]) / 2, cBarP = (cp1 + cp2) / 2;
    double hBar = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180) hBar = (hp1 + hp2) / 2;
        else hBar = hp1 + hp2 < 360 ? (hp1 + hp2 + 360) / 2 : (hp1 + hp2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hBar - 30)) + 0.24 * std::cos(Radians(2 * hBar)) +
                     0.32 * std::cos(Radians(3 * hBar + 6)) - 0.20 * std::cos(Radians(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cBarP7 = std::pow(cBarP, 7);
    const double rC = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * t;
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

struct DeltaECase {
    Vec a, b;
    double expected;
};

// Rows of the published CIEDE2000 test data (Sharma, Wu and Dalal, 2005).
TEST(MarkPalette, TheColourDifferenceMatchesThePublishedTestData) {
    const DeltaECase cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {50, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    };
    for (const auto& c : cases) EXPECT_NEAR(DeltaE2000(c.a, c.b), c.expected, 5e-4);
}

JsonNode GridSettings() {
    auto text = ReadTextFile(std::string(LUMIGRID_CONTENT_DIR) + "/game.json");
    EXPECT_TRUE(text.ok());
    auto json = JsonNode::Parse(text.ok() ? *text : "{}");
    EXPECT_TRUE(json.ok());
    return json.ok() ? (*json)["game_screen"]["grid"] : JsonNode();
}

std::vector<Color> Palette() {
    std::vector<Color> colors;
    const JsonNode list = GridSettings()["highlightColors"];
    for (int i = 0; i < list.Count(); ++i) {
        Color c;
        EXPECT_TRUE(Color::Parse(list[i].AsString(), &c)) << list[i].AsString();
        colors.push_back(c);
    }
    return colors;
}

TEST(MarkPalette, EachBarColourStandsApartFromTheNextForEveryone) {
    const std::vector<Color> palette = Palette();
    ASSERT_GE(palette.size(), 2u);
    const JsonNode list = GridSettings()["highlightColors"];
    for (const Vision& vision : kVisions)
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const std::size_t next = (i + 1) % palette.size();  // the palette starts again after its last colour
            const double d = DeltaE2000(LabAsSeen(palette[i], vision.m), LabAsSeen(palette[next], vision.m));
            EXPECT_GE(d, 20.0) << vision.name << ": " << list[static_cast<int>(i)].AsString() << " then "
                               << list[static_cast<int>(next)].AsString() << " differ by " << d;
        }
}

TEST(MarkPalette, TheLettersOnEveryBarReadAtTheWcagRatio) {
    Color letters;
    ASSERT_TRUE(Color::Parse(GridSettings()["letterHighlightedColor"].AsString(), &letters));
    for (const Color& bar : Palette()) EXPECT_GE(ContrastRatio(letters, bar), 4.5) << bar.ToHex();
}

}  // namespace
}  // namespace lg
