/*
 * Checks the icons named in game.json against the picture files they point to. IconEntries reads
 * the id and icon path of the categories and feeds both tests: the parameterised one looks at a
 * single picture, the plain one compares the pictures with each other. The list is also read while
 * the tests are registered, so game.json has to parse before the first test starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content_files.h"
#include "engine/platform/sdl/sdl_image_loader.h"

namespace lg {
namespace {

using content_test::ContentPath;

struct IconEntry {
    std::string saveId;
    std::string icon;
    friend void PrintTo(const IconEntry& e, std::ostream* os) { *os << e.saveId; }
};

// The parsed document is const, so operator[] cannot add a missing key: game_manager,
// categoryInfos, saveId and icon must be present, and the last two must be strings.
std::vector<IconEntry> IconEntries() {
    std::ifstream in(ContentPath("game.json"));
    const nlohmann::json game = nlohmann::json::parse(in);
    std::vector<IconEntry> out;
    for (const auto& c : game["game_manager"]["categoryInfos"])
        out.push_back({c["saveId"].get<std::string>(), c["icon"].get<std::string>()});
    return out;
}

class CategoryIconTest : public ::testing::TestWithParam<IconEntry> {};

// The rows tint the icon with the category's icon colour: a white shape on transparent, 128 pixels.
TEST_P(CategoryIconTest, TheIconFileExistsDecodesAndIsAWhiteShape) {
    const IconEntry& e = GetParam();
    ASSERT_FALSE(e.icon.empty()) << "no icon for " << e.saveId;
    const std::string path = ContentPath(e.icon);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    auto image = SdlImageLoader::LoadFile(path);
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(image->width, 128);
    EXPECT_EQ(image->height, 128);
    int opaque = 0, clear = 0, tinted = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = image->At(x, y);
            if (p[3] == 255) ++opaque;
            if (p[3] == 0) ++clear;
            // Colour counts where alpha is above 0. A soft edge pixel (255, 255, 255, 128) passes,
            // (254, 255, 255, 128) is tinted, and a fully clear pixel may hold any colour.
            if (p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) ++tinted;
        }
    EXPECT_GT(opaque, 0) << "the icon is empty";
    EXPECT_GT(clear, 0) << "the icon has no transparent background";
    EXPECT_EQ(tinted, 0) << "every visible pixel is white, so the row's colour shows";
    // The border row stays clear: a shape cut off at the edge of the picture looks broken.
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(image->At(i, 0)[3], 0);
        EXPECT_EQ(image->At(i, 127)[3], 0);
        EXPECT_EQ(image->At(0, i)[3], 0);
        EXPECT_EQ(image->At(127, i)[3], 0);
    }
}

// The saveId becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Categories, CategoryIconTest, ::testing::ValuesIn(IconEntries()),
                         [](const auto& info) { return info.param.saveId; });

TEST(CategoryIconsTest, EveryCategoryHasAnIconOfItsOwn) {
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const IconEntry& e : IconEntries()) {
        auto image = SdlImageLoader::LoadFile(ContentPath(e.icon));
        ASSERT_TRUE(image.ok()) << e.saveId;
        // The decoded pixels are the key, so two files that differ in compression but show the
        // same picture still collide. On a collision the iterator points at the earlier category,
        // which the message names.
        auto [it, fresh] = seen.emplace(image->pixels, e.saveId);
        EXPECT_TRUE(fresh) << e.saveId << " draws the same picture as " << it->second;
    }
    // A repeated picture adds no entry, so this also fixes the number of categories at 38; adding
    // a category means changing it.
    EXPECT_EQ(seen.size(), 38u);
}

}  // namespace
}  // namespace lg
