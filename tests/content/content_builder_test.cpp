// The level recipe: the ramp plan and the builder on a small manifest of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "tools/levels/content_builder.h"
#include "tools/levels/content_manifest.h"
#include "tools/levels/fairness_check.h"

namespace lg {
namespace {

// Builds a manifest with one category, "pets", of 12 levels and seed 7. The ramp is pasted in as
// JSON text, so it must be a complete array. A helper that returns a value cannot use ASSERT, so a
// parse failure is recorded and an empty manifest is returned.
ContentManifest Manifest(const std::string& ramp, const std::string& alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ") {
    const std::string text = R"({"root": "content", "alphabet": ")" + alphabet +
                             R"(", "attempts": 20, "tries": 40, "ramp": )" + ramp +
                             R"(, "categories": [{"saveId": "pets", "words": "w/pets.txt", "out": "l/pets", "levels": 12, "seed": 7}]})";
    auto m = ContentManifest::Parse(text, "/base");
    EXPECT_TRUE(m.ok()) << m.error();
    return m ? *m : ContentManifest{};
}

// With two points, every value runs in a straight line from the first level to the last.
const std::string kRamp = R"([{"percent": 0, "rows": 6, "cols": 6, "words": 4, "maxLength": 5},
                              {"percent": 100, "rows": 10, "cols": 10, "words": 8, "maxLength": 8}])";

TEST(ContentManifestTest, PlanRunsTheRampFromFirstToLastLevel) {
    const auto m = Manifest(kRamp);
    EXPECT_EQ(m.PathOf("w/pets.txt"), "/base/content/w/pets.txt");
    // The position runs evenly from the first level to the last. At 25 percent the rows are 6 +
    // 0.25 * 4 = 7, the words 4 + 0.25 * 4 = 5 and the length 5 + 0.25 * 3 = 5.75, which becomes
    // 6.
    const auto plans = m.Plan(5);  // at 0, 25, 50, 75 and 100 percent
    ASSERT_EQ(plans.size(), 5u);
    EXPECT_EQ(plans[0], (ContentManifest::LevelPlan{6, 6, 4, 5}));
    EXPECT_EQ(plans[1], (ContentManifest::LevelPlan{7, 7, 5, 6}));  // 5.75 rounds up, 6.0 stays
    EXPECT_EQ(plans[2], (ContentManifest::LevelPlan{8, 8, 6, 7}));  // 6.5 rounds half up
    EXPECT_EQ(plans[4], (ContentManifest::LevelPlan{10, 10, 8, 8}));
    // A single level is both first and last; it takes the values at the start of the ramp.
    EXPECT_EQ(m.Plan(1), (std::vector<ContentManifest::LevelPlan>{{6, 6, 4, 5}}));
}

// Levels are interpolated between the two neighbouring points, not between the ends. The second of
// three levels lies on the 50 percent point and gets 6 rows and 6 words, where a straight line
// from first to last would give 9 of each.
TEST(ContentManifestTest, MiddlePointsShapeTheRampAndLengthsFitTheGrid) {
    const auto m = Manifest(R"([{"percent": 0, "rows": 6, "cols": 6, "words": 4, "maxLength": 9},
                                {"percent": 50, "rows": 6, "cols": 6, "words": 6, "maxLength": 9},
                                {"percent": 100, "rows": 12, "cols": 12, "words": 14, "maxLength": 12}])");
    const auto plans = m.Plan(3);
    // The ramp asks for words of up to 9 letters, but a 6 by 6 grid holds at most 6 in a line, so
    // the plan lowers the length to the grid.
    EXPECT_EQ(plans[0], (ContentManifest::LevelPlan{6, 6, 4, 6}));
    EXPECT_EQ(plans[1], (ContentManifest::LevelPlan{6, 6, 6, 6}));
    EXPECT_EQ(plans[2], (ContentManifest::LevelPlan{12, 12, 14, 12}));
}

struct BadManifest {
    const char* name;
    std::string text;
    std::string error;
    // gtest finds this function through the argument type and prints the case name for a failing
    // parameter instead of the bytes of the object.
    friend void PrintTo(const BadManifest& b, std::ostream* os) { *os << b.name; }
};

class ContentManifestErrorTest : public ::testing::TestWithParam<BadManifest> {};

// The message is compared as a whole, so each text has to pass every check made before the one it
// is about; otherwise a different error would be reported first.
TEST_P(ContentManifestErrorTest, NamesWhatIsWrong) {
    auto m = ContentManifest::Parse(GetParam().text, ".");
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error(), GetParam().error);
}

// The fragments are joined into one JSON object: this one opens it and ends with a comma, the ramp
// brings no comma of its own, and each case closes the category list and the object with "]}".
const std::string kHead = R"({"alphabet": "AB", "attempts": 1, "tries": 1, )";
const std::string kCat = R"({"saveId": "a", "words": "a.txt", "out": "a", "levels": 2, "seed": 1})";
// A flat ramp still needs both points, because it has to start at 0 and end at 100 percent.
const std::string kGoodRamp = R"("ramp": [{"percent": 0, "rows": 5, "cols": 5, "words": 2, "maxLength": 4},
                                          {"percent": 100, "rows": 5, "cols": 5, "words": 2, "maxLength": 4}])";

// Ramp points and direction stages are counted from 0 in the messages, so "ramp point 1" is the
// second point. NoAttempts writes its own opening because the shared one already sets "attempts"
// to 1.
INSTANTIATE_TEST_SUITE_P(
    Manifests, ContentManifestErrorTest,
    ::testing::Values(
        BadManifest{"RampNotTo100", kHead + R"("ramp": [{"percent": 0, "rows": 5, "cols": 5, "words": 2, "maxLength": 4}], "categories": [)" + kCat + "]}",
                    "\"ramp\" must run from percent 0 to percent 100"},
        BadManifest{"RampGoesBack", kHead + R"("ramp": [{"percent": 0, "rows": 5, "cols": 5, "words": 2, "maxLength": 4},
                     {"percent": 0, "rows": 5, "cols": 5, "words": 2, "maxLength": 4}], "categories": [)" + kCat + "]}",
                    "ramp point 1: \"percent\" must grow from 0 to 100"},
        BadManifest{"CategoryTwice", kHead + kGoodRamp + R"(, "categories": [)" + kCat + "," + kCat + "]}",
                    "category \"a\" is listed twice"},
        BadManifest{"UnknownDirection", kHead + kGoodRamp + R"(, "directionRamp": [{"stage": "s", "fromLevel": 1, "directions": ["Sideways"]}], "categories": [)" + kCat + "]}",
                    "direction stage 0: \"Sideways\" is not a word direction (Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft)"},
        BadManifest{"NoDirection", kHead + kGoodRamp + R"(, "directionRamp": [{"stage": "s", "fromLevel": 1, "directions": []}], "categories": [)" + kCat + "]}",
                    "direction stage 0: no word direction is allowed"},
        BadManifest{"StagesNotFromLevelOne", kHead + kGoodRamp + R"(, "directionRamp": [{"stage": "s", "fromLevel": 3, "directions": ["Right"]}], "categories": [)" + kCat + "]}",
                    "direction stage 0: \"fromLevel\" must start at 1 and grow"},
        BadManifest{"StagesGoBack", kHead + kGoodRamp + R"(, "directionRamp": [{"stage": "a", "fromLevel": 1, "directions": ["Right"]},
                     {"stage": "b", "fromLevel": 1, "directions": ["Down"]}], "categories": [)" + kCat + "]}",
                    "direction stage 1: \"fromLevel\" must start at 1 and grow"},
        BadManifest{"NoAttempts", R"({"alphabet": "AB", "attempts": 0, "tries": 1, )" + kGoodRamp + R"(, "categories": [)" + kCat + "]}",
                    "\"attempts\" and \"tries\" must be at least 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A JSON syntax error names its position; the start of the message is what matters here.
TEST(ContentManifestErrorTextTest, SyntaxErrorsSayNotValidJson) {
    auto m = ContentManifest::Parse("{", ".");
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error().rfind("not valid JSON: ", 0), 0u);
}

// The list has to be long enough for neighbouring levels to share no word. Levels 1 and 2 of 12
// both plan 4 words of at most 5 letters, so they need 8 different short ones; without the
// palindrome RADAR there are 13. CAT and TOMCAT are both present to test that they are kept apart.
const std::vector<std::string> kPets = {"CAT", "DOG", "FISH", "BIRD", "MOUSE", "HORSE", "PONY", "RABBIT", "FERRET",
                                        "GERBIL", "HAMSTER", "PARROT", "TURTLE", "GOAT", "LAMB", "DUCK", "HEN",
                                        "GOOSE", "KITTEN", "PUPPY", "TOMCAT", "GUINEA PIG", "CANARY", "LIZARD", "RADAR"};

TEST(ContentBuilderTest, SameManifestSameBytes) {
    const auto m = Manifest(kRamp);
    const ContentBuilder builder(m, {"ZZZ"});
    // The same builder runs twice, so any random state carried over from the first call would show
    // up as different files.
    auto first = builder.BuildCategory(m.categories[0], kPets);
    auto second = builder.BuildCategory(m.categories[0], kPets);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->size(), 12u);
    // The index counts from 0 and the file name from 1, padded to three digits.
    EXPECT_EQ(ContentBuilder::FileName(0), "001.json");
    EXPECT_EQ(ContentBuilder::FileName(11), "012.json");
}

// Filler drawn from X, Y and Z spells the blocked XYZ all the time: the builder must redraw it.
TEST(ContentBuilderTest, EveryBoardIsPlaceableFairAndFollowsThePlan) {
    const auto m = Manifest(kRamp, "XYZ");
    // Both spellings are listed and both can be made from the three filler letters, so the check
    // covers a blocked word in either reading direction.
    const std::vector<std::string> blocklist{"XYZ", "ZYX"};
    auto files = ContentBuilder(m, blocklist).BuildCategory(m.categories[0], kPets);
    ASSERT_TRUE(files.ok()) << files.error();
    // The count must equal the 12 levels of the category in Manifest, since plans[i] is compared
    // with file i.
    const auto plans = m.Plan(12);
    std::set<std::string> previous;
    for (std::size_t i = 0; i < files->size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        auto board = Board::FromText((*files)[i]);
        ASSERT_TRUE(board.ok()) << board.error();
        EXPECT_TRUE(BoardChecker::CheckBoard(*board).empty());
        EXPECT_TRUE(FairnessCheck::Problems(*board, blocklist).empty());
        EXPECT_EQ(board->rows, plans[i].rows);
        EXPECT_EQ(board->cols, plans[i].cols);
        ASSERT_EQ(static_cast<int>(board->words.size()), plans[i].words);
        // A set drops repeats, so a size smaller than the board's list reveals a word used twice.
        // It also serves the lookups below.
        std::set<std::string> words(board->words.begin(), board->words.end());
        EXPECT_EQ(words.size(), board->words.size()) << "a word repeated on one board";
        for (const auto& w : words) {
            // The length is measured on the letters that go into the grid, not on the entry as
            // written.
            EXPECT_LE(static_cast<int>(Board::LettersOf(w).size()), plans[i].maxLength) << w;
            EXPECT_FALSE(previous.count(w)) << w << " is on two consecutive levels";
            EXPECT_NE(w, "RADAR") << "a palindrome reads twice";
        }
        // The word list keeps the entry as written; the grid holds it without its space.
        if (words.count("GUINEA PIG")) {
            EXPECT_TRUE(FairnessCheck::FindReadings(*board, U"GUINEAPIG").size() == 1);
        }
        EXPECT_FALSE(words.count("CAT") && words.count("TOMCAT")) << "CAT hides inside TOMCAT";
        // Only the level just before is remembered, so a word may come back after a gap of one
        // level.
        previous = words;
    }
}

TEST(ContentBuilderTest, TooFewWordsForThePlanIsAnError) {
    const auto m = Manifest(kRamp);
    // All three words are short enough for level 1, which needs 4, so the shortage is purely one
    // of number. The builder has to report it with category, level and counts instead of making a
    // smaller board.
    auto files = ContentBuilder(m, {}).BuildCategory(m.categories[0], {"CAT", "DOG", "COW"});
    ASSERT_FALSE(files.ok());
    EXPECT_EQ(files.error(), "category pets: level 1 needs 4 words of at most 5 letters, the word file offers 3");
}

}  // namespace
}  // namespace lg
