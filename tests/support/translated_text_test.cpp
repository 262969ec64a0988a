// A label bound to a text of the table follows the language without a restart, with its
// parameters, also while it was off screen; once its owner writes something else into it, the
// binding lets go, so a language switch never puts the old label back over the owner's text.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "src/support/text_table.h"
#include "src/support/translated_text.h"

namespace lg {
namespace {

constexpr TextId kLevel{"test.level", "LEVEL {0}"};
constexpr TextId kDaily{"test.daily", "Daily"};

class TranslatedTextTest : public ::testing::Test {
protected:
    void TearDown() override { TextTable::SetLanguage("en", {}); }
    Engine engine;
};

TEST_F(TranslatedTextTest, FollowsTheLanguageWithItsParametersAndWhileHidden) {
    GameObject& g = engine.CreateObject("label");
    Text& t = g.AddComponent<Text>();
    TranslatedText::Bind(t, kLevel, {"3"});
    EXPECT_EQ(t.text(), "LEVEL 3");
    TextTable::SetLanguage("de", {{"test.level", "LEVEL {0}"}, {"test.daily", "Täglich"}});
    g.SetActive(false);
    TextTable::SetLanguage("ru", {{"test.level", "УРОВЕНЬ {0}"}});
    engine.Step(0.016f);
    g.SetActive(true);
    EXPECT_EQ(t.text(), "УРОВЕНЬ 3") << "set again when it comes back on screen";
    TextTable::SetLanguage("en", {});
    engine.Step(0.016f);
    EXPECT_EQ(t.text(), "LEVEL 3");
}

TEST_F(TranslatedTextTest, LetsGoOnceItsOwnerWritesAnotherText) {
    GameObject& g = engine.CreateObject("date");
    Text& t = g.AddComponent<Text>();
    TranslatedText::Bind(t, kDaily);
    engine.Step(0.016f);
    t.SetText("Mon 4 Jan");
    TextTable::SetLanguage("de", {{"test.daily", "Täglich"}});
    engine.Step(0.016f);
    EXPECT_EQ(t.text(), "Mon 4 Jan");
    ShowLabel(t, Label(kDaily));
    EXPECT_EQ(t.text(), "Täglich") << "bound again by name";
}

}  // namespace
}  // namespace lg
