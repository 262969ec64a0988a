// The themes section of game.json as the game reads it: colour, picture and template slots, and
// the themes that are dropped (with a warning naming the slot) for a value that is missing or
// names a picture or template there is none of.
#include <gtest/gtest.h>

#include <string>

#include "app/scene_parts.h"
#include "app/theme_setup.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "src/theme/theme_manager.h"
#include "case_names.h"

namespace lg {
namespace {

/// A themes section with one slot of each kind and one theme whose values are given.
std::string Section(const std::string& picture, const std::string& templateName) {
    // An absent value still leaves the section in place, only without an entry for the slot:
    // field("picture", "<absent>") gives {}, while field("picture", "circle") gives {"picture":
    // "circle"}. The word "none" gets no special treatment here and is written like any other
    // value.
    auto field = [](const char* key, const std::string& value) {
        return value == "<absent>" ? std::string("{}") : std::string("{\"") + key + "\": \"" + value + "\"}";
    };
    // The order of the ids (colour, picture, template) fixes the indices 0, 1 and 2 that the tests
    // use on ids and themeItems. Values are pasted in without escaping, so they must not contain
    // quotes or backslashes.
    return R"({"themes": {"ids": [{"id": "ink", "type": "Color"}, {"id": "picture", "type": "Image"},
                                  {"id": "extra", "type": "Template"}],
                          "list": [{"name": "night", "colors": {"ink": "#102030FF"},
                                    "images": )" +
           field("picture", picture) + R"(, "templates": )" + field("extra", templateName) + "}]}}";
}

class ThemeSetupTest : public ::testing::Test {
protected:
    // Every call adds a new manager to the same scene, so one test can read several sections
    // without mixing their themes. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value; the JSON passed in must therefore be valid, as the result is
    // used right after.
    ThemeManager& ReadInto(const std::string& json) {
        auto parsed = JsonNode::Parse(json);
        EXPECT_TRUE(parsed.ok());
        ThemeManager& m = scene->CreateRoot("theme_manager").AddComponent<ThemeManager>();
        theme_setup::ReadThemes(*parsed, m);
        return m;
    }
    void SetUp() override {
        // The scene's builder does nothing, so the only objects present are those a test creates.
        engine.scenes().Register("themes", [](Scene&) {});
        scene = engine.scenes().LoadScene("themes");
        ASSERT_TRUE(scene);
    }
    Engine engine;
    Scene* scene = nullptr;
    LogCapture log;
};

// The shipped themes read without a word, and a typo in a theme's keys is told with its path.
TEST_F(ThemeSetupTest, TheShippedThemesReadWithoutAWordAndATypoIsTold) {
    Result<std::string> text = ReadTextFile(std::string(LUMIGRID_CONTENT_DIR) + "/game.json");
    ASSERT_TRUE(text.ok());
    ThemeManager& shipped = ReadInto(*text);
    EXPECT_FALSE(shipped.Themes().empty());
    // The log gathers over the whole test, so the count has to be taken before the misspelled
    // section below is read.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The two typos sit at different depths, one directly in the section and one inside a list
    // element, so the second path must also carry the index list[0].
    ReadInto(R"({"themes": {"enabeld": false, "ids": [], "list": [{"name": "night", "isLockd": true}]}})");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[ThemeSetup] game.json: themes.enabeld: is not a setting this game reads "
                                           "(did you mean \"enabled\"?)"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[ThemeSetup] game.json: themes.list[0].isLockd: is not a setting this game "
                                           "reads (did you mean \"isLocked\"?)"));
}

// A builder that names a colour's slot gets that slot whatever colour it designed with; a colour
// that names none and is none of the themes' stays as it was built.
struct PaintCase {
    const char* name;
    bool label;  // a label, else a picture
    theme_setup::Paint paint;
    // The test looks only at the first character, so an empty string stands for "expect no
    // ThemeColorBehaviour at all".
    const char* slot;  // the slot followed, or "" for none
};

class ThemeSetupPaintTest : public ThemeSetupTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(ThemeSetupPaintTest, ANamedSlotIsFollowedAndAPlainColourIsLeft) {
    const PaintCase& c = GetParam();
    theme_setup::AddThemeManager(*scene, LUMIGRID_CONTENT_DIR);
    GameObject& g = scene->CreateRoot("built");
    if (c.label) scene_parts::Words(g, "", 40, c.paint, "word");
    else scene_parts::Picture(g, "none", c.paint);
    // This component is what ties an object to a slot, so whether it is there tells a themed
    // object from a plain one.
    const ThemeColorBehaviour* b = g.GetComponent<ThemeColorBehaviour>();
    if (*c.slot) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->id, c.slot);
    } else {
        EXPECT_FALSE(b);
    }
}

// All three cases use the same colour, so only the slot's name can explain why two of them follow
// the theme and the third does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeSetupPaintTest,
    ::testing::Values(PaintCase{"LabelNamingInk", true, {"ink", Color::FromBytes(1, 2, 3)}, "ink"},
                      PaintCase{"PictureNamingBackground", false, {"background", Color::FromBytes(1, 2, 3)}, "background"},
                      PaintCase{"PlainColour", true, Color::FromBytes(1, 2, 3), ""}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST_F(ThemeSetupTest, PalettesAreReadByNameSkippingWhatIsNoColour) {
    std::string json = Section("circle", "night_sky");
    const std::string colors = R"("colors": {"ink": "#102030FF"})";
    // Swaps the colours entry for itself plus the palettes. The searched text must match what
    // Section writes to the character, spaces included; otherwise find returns npos and replace
    // throws.
    json.replace(json.find(colors), colors.size(),
                 colors + R"(, "palettes": {"wordCover": ["#5E2430FF", "crimson", "#24306AFF"], "spare": [7, "x"]})");
    ThemeManager& m = ReadInto(json);
    ASSERT_EQ(m.Themes().size(), 1u) << "a faulty palette entry does not drop the theme";
    const auto& palettes = m.Themes()[0].palettes;
    ASSERT_EQ(palettes.count("wordCover"), 1u);
    // The first and third entries survive in their order, while "crimson" between them is dropped.
    // In "spare" neither the number 7 nor "x" is a colour, so nothing is left of that palette.
    const std::vector<Color> expected = {Color::FromBytes(0x5E, 0x24, 0x30), Color::FromBytes(0x24, 0x30, 0x6A)};
    EXPECT_EQ(palettes.at("wordCover"), expected);
    EXPECT_EQ(palettes.count("spare"), 0u) << "a palette with no colour is left out";
    EXPECT_TRUE(log.Contains(R"(Theme "night" has a palette "wordCover" entry that is no colour; it is skipped)"));
}

TEST_F(ThemeSetupTest, EachSlotKindIsReadFromItsOwnSection) {
    ThemeManager& m = ReadInto(Section("circle", "night_sky"));
    ASSERT_EQ(m.ids.size(), 3u);
    EXPECT_EQ(m.ids[1].type, ThemeManager::Type::Image);
    EXPECT_EQ(m.ids[2].type, ThemeManager::Type::Template);
    ASSERT_EQ(m.Themes().size(), 1u);
    const Theme& t = m.Themes()[0];
    // The items run parallel to the ids: 0 is the ink colour, 1 the picture and 2 the template.
    ASSERT_EQ(t.themeItems.size(), 3u);
    EXPECT_EQ(t.themeItems[0].color, Color::FromBytes(0x10, 0x20, 0x30));
    ASSERT_TRUE(t.themeItems[1].image);
    EXPECT_EQ(t.themeItems[1].image->name(), "circle");
    ASSERT_TRUE(t.themeItems[2].objectTemplate);
    // The template builds its copy under the element it is given.
    GameObject& parent = scene->CreateRoot("element");
    // The template is a callable that builds on demand, so it has to be run before there is an
    // object to inspect.
    GameObject& copy = t.themeItems[2].objectTemplate(parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.name(), "night_sky");
    EXPECT_GT(copy.children().size(), 0u);
    EXPECT_FALSE(log.Contains("[ThemeSetup]"));
}

TEST_F(ThemeSetupTest, NoneIsAPlainPictureAndNoTemplate) {
    ThemeManager& m = ReadInto(Section("none", "none"));
    ASSERT_EQ(m.Themes().size(), 1u);
    // The word "none" is a valid choice, unlike a missing value: the slot keeps its place in the
    // theme with nothing in it, and no warning is logged.
    EXPECT_FALSE(m.Themes()[0].themeItems[1].image);
    EXPECT_FALSE(m.Themes()[0].themeItems[2].objectTemplate);
    EXPECT_FALSE(log.Contains("[ThemeSetup]"));
}

struct BadValue {
    std::string picture;
    std::string templateName;
    std::string warning;
};

class ThemeSetupBadValueTest : public ThemeSetupTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(ThemeSetupBadValueTest, LeavesTheThemeOutAndSaysWhichSlot) {
    ThemeManager& m = ReadInto(Section(GetParam().picture, GetParam().templateName));
    // The section holds a single theme, so one bad slot must leave the list empty, even though the
    // theme's other values are good.
    EXPECT_TRUE(m.Themes().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, GetParam().warning)) << GetParam().warning;
}

// Each case spoils one slot and gives the other "none", which is valid, so the warning can only be
// about the spoiled one.
INSTANTIATE_TEST_SUITE_P(
    Values, ThemeSetupBadValueTest,
    ::testing::Values(
        BadValue{"<absent>", "none", "[ThemeSetup] Theme \"night\" has no picture for \"picture\"; it is left out"},
        BadValue{"moon", "none",
                 "[ThemeSetup] Theme \"night\" has an unknown picture \"moon\" for \"picture\"; it is left out"},
        BadValue{"none", "<absent>", "[ThemeSetup] Theme \"night\" has no template for \"extra\"; it is left out"},
        BadValue{"none", "fireworks",
                 "[ThemeSetup] Theme \"night\" has an unknown template \"fireworks\" for \"extra\"; it is left out"}),
                         [](const auto& info) {
        // Values such as "<absent>" hold characters a test name may not contain, so they are
        // converted first. Both values go into the name because "none" alone appears in several
        // cases and names must be unique.
        return "Picture" + case_names::FromText(info.param.picture) + "Template" + case_names::FromText(info.param.templateName);
    });

}  // namespace
}  // namespace lg
