// The first level of the first category played to its end by --autoplay, offscreen, in each of
// the game's languages: the German, Spanish ... board comes from that language's levels, is
// found word by word and completes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

struct LanguageCase {
    const char* code;
    const char* name;
};

class LanguageAutoplay : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageAutoplay, PlaysTheFirstLevelToItsEnd) {
    const std::string dir = TempDir(std::string("lumigrid_autoplay_") + GetParam().code + "_");
    const std::string log = dir + "/log.txt";
    // Level 1 has four words: two seconds of the menus, then a word a second, then the popup.
    const std::string command = "SDL_AUDIODRIVER=dummy '" + kProgram + "' --offscreen --mute --window 540x960 --data-dir '" +
                                dir + "/data' --language " + GetParam().code + " --autoplay --screenshot '" + dir +
                                "/end.png' --frames 720 2> '" + log + "'";
    auto r = ProcessLauncher::Run({"sh", "-c", command});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, 0);
    auto text = ReadTextFile(log);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_NE(text->find(std::string("[LanguageSwitcher] The game plays in ") + GetParam().name), std::string::npos) << *text;
    EXPECT_NE(text->find("[LevelCompletedPopup] Level 1 complete"), std::string::npos) << *text;
}

// The code names files: only the game's own languages are taken.
TEST(LanguageOption, TakesOnlyTheGamesLanguages) {
    const char* german[] = {"lumigrid", "--language", "de"};
    auto o = ParseOptions(3, german);
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_EQ(o->language, "de");
    for (const char* bad : {"xx", "../en", "DE", ""}) {
        const char* argv[] = {"lumigrid", "--language", bad};
        EXPECT_FALSE(ParseOptions(3, argv).ok()) << bad;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageAutoplay,
                         ::testing::Values(LanguageCase{"en", "English"}, LanguageCase{"de", "Deutsch"},
                                           LanguageCase{"es", "Español"}, LanguageCase{"fr", "Français"},
                                           LanguageCase{"pl", "Polski"}, LanguageCase{"ru", "Русский"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.code); });

}  // namespace
}  // namespace lg
