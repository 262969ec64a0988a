// The themes of content/game.json: every theme declares every slot, the light one is the menus'
// own look, and every text colour stands out from what is behind it by at least 4.5 : 1 (the
// WCAG AA ratio for body text), computed from the colours in the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/math.h"

namespace lg {
namespace {

// Reads and parses the file afresh on each call. A failure is recorded with EXPECT because ASSERT
// can't be used in a function that returns a value, so the caller carries on with a default node.
JsonNode GameJson() {
    auto text = ReadTextFile(std::string(LUMIGRID_CONTENT_DIR) + "/game.json");
    EXPECT_TRUE(text.ok());
    // An unreadable file is parsed as an empty object, so the failed result is never dereferenced.
    auto json = JsonNode::Parse(text.ok() ? *text : "{}");
    EXPECT_TRUE(json.ok());
    return json.ok() ? *json : JsonNode();
}

// Undoes the sRGB curve for a channel in 0..1, since luminance must be summed over linear light.
// Near black the curve is a straight line, above that a power: 118/255 = 0.463 becomes about
// 0.181.
double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha plays no part.
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A slot that does not parse fails the test by name, and the caller still gets a colour to go on
// with.
Color ColorIn(const JsonNode& colors, const std::string& slot) {
    Color c;
    EXPECT_TRUE(Color::Parse(colors[slot].AsString(), &c)) << slot << " is not a colour";
    return c;
}

TEST(ThemeContrastTest, RatioOfTheWcagExamples) {
    EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::White()), 1.0, 1e-9);
    // #767676 on white is the lightest grey that passes AA.
    EXPECT_NEAR(ContrastRatio(Color::FromBytes(118, 118, 118), Color::White()), 4.54, 0.01);
}

TEST(ThemeContrastTest, EveryTextColourStandsOutInEveryTheme) {
    const JsonNode themes = GameJson()["themes"];
    const JsonNode pairs = themes["contrast"];
    // Without these two checks an empty list would skip the loops and pass with nothing compared.
    ASSERT_GT(pairs.Count(), 0);
    ASSERT_GE(themes["list"].Count(), 2);
    for (int t = 0; t < themes["list"].Count(); ++t) {
        const JsonNode theme = themes["list"][t];
        for (int p = 0; p < pairs.Count(); ++p) {
            // Each pair holds slot names, text first and surface second, which are looked up anew
            // in each theme's own colours.
            const std::string text = pairs[p][0].AsString(), behind = pairs[p][1].AsString();
            const double ratio = ContrastRatio(ColorIn(theme["colors"], text), ColorIn(theme["colors"], behind));
            EXPECT_GE(ratio, 4.5) << theme["name"].AsString() << ": " << text << " on " << behind;
        }
    }
}

// The ratio test sees only the pairs the file lists, so a pair dropped from there would go
// unnoticed without this one.
TEST(ThemeContrastTest, EveryTextSlotIsCheckedOnEverySurfaceItSitsOn) {
    const JsonNode pairs = GameJson()["themes"]["contrast"];
    // Order counts: a pair listed with the surface first does not match.
    auto checked = [&](const std::string& text, const std::string& behind) {
        for (int p = 0; p < pairs.Count(); ++p)
            if (pairs[p][0].AsString() == text && pairs[p][1].AsString() == behind) return true;
        return false;
    };
    // Labels in ink sit on the screens, the cards and panels, the light buttons and the tiles.
    for (const char* surface : {"background", "card", "button", "tileCompleted", "tileLocked"})
        EXPECT_TRUE(checked("ink", surface)) << surface;
    EXPECT_TRUE(checked("title", "background"));
    EXPECT_TRUE(checked("letter", "card"));
}

TEST(ThemeContrastTest, EveryThemeColoursEverySlotAndTheFirstIsTheMenusLook) {
    const JsonNode root = GameJson();
    const JsonNode themes = root["themes"];
    const JsonNode ids = themes["ids"];
    ASSERT_GT(ids.Count(), 0);
    for (int t = 0; t < themes["list"].Count(); ++t)
        for (int i = 0; i < ids.Count(); ++i) {
            const JsonNode theme = themes["list"][t];
            // A slot without a type is taken as a colour.
            const std::string id = ids[i]["id"].AsString(), type = ids[i]["type"].AsString("Color");
            if (type == "Color") {
                Color c;
                EXPECT_TRUE(Color::Parse(theme["colors"][id].AsString(), &c)) << theme["name"].AsString() << " lacks " << id;
            } else {
                // A picture or template slot names one (or "none").
                const char* section = type == "Image" ? "images" : "templates";
                EXPECT_FALSE(theme[section][id].AsString().empty()) << theme["name"].AsString() << " lacks " << id;
            }
        }
    // Position matters here: the light theme must be entry 0 and the dark one entry 1.
    const JsonNode first = themes["list"][0];
    EXPECT_EQ(first["name"].AsString(), "light");
    EXPECT_EQ(themes["list"][1]["name"].AsString(), "dark");
    const JsonNode menus = root["menus"];
    // The menus keep their own copies of these colours, some under other names, so a change to one
    // side must be made on the other too.
    EXPECT_EQ(ColorIn(first["colors"], "background"), ColorIn(menus, "background"));
    EXPECT_EQ(ColorIn(first["colors"], "ink"), ColorIn(menus, "ink"));
    EXPECT_EQ(ColorIn(first["colors"], "shadow"), ColorIn(menus, "shadow"));
    EXPECT_EQ(ColorIn(first["colors"], "tileCompleted"), ColorIn(menus["levelList"], "completedColor"));
    EXPECT_EQ(ColorIn(first["colors"], "tileLocked"), ColorIn(menus["levelList"], "lockedColor"));
    EXPECT_EQ(ColorIn(first["colors"], "card"), ColorIn(menus["levelList"], "playableColor"));
}

}  // namespace
}  // namespace lg
