// The menus' look and motion as content/game.json states them: every screen's transitions, the
// popups' animation and the defaults for what a file leaves out or gets wrong.
#include <gtest/gtest.h>

#include "app/ads_setup.h"
#include "app/game_screen_settings.h"
#include "app/menu_settings.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace lg {
namespace {

// The tests load menu settings from the shipped content or from a small JSON text and check both
// the values and the warnings logged on the way. A LogCapture has to exist before the load, since
// the warnings are part of the result. Bad input does not stop a load: a wrong value is named in
// the log by its full path and the default or a limit takes its place, while its neighbours are
// still read.
TEST(MenuSettingsTest, TheShippedContentAnimatesEveryScreenAndZoomsThePopups) {
    LogCapture log;
    const MenuSettings m = MenuSettings::Load(LUMIGRID_CONTENT_DIR);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "every key of the section is one the menus read";
    for (const char* id : {"main", "levels", "game"}) {
        SCOPED_TRACE(id);
        // TransitionsOf also answers for a screen the file does not name, so the map itself is
        // checked; otherwise a missing entry would pass on its defaults.
        ASSERT_EQ(m.transitions.count(id), 1u);
        const MenuSettings::ScreenTransitions t = m.TransitionsOf(id);
        EXPECT_TRUE(t.show.animate);
        EXPECT_GT(t.show.duration, 0.0f);
        EXPECT_LE(t.show.duration, 0.6f) << "a transition a player does not wait for";
    }
    EXPECT_EQ(m.popupAnimType, Popup::AnimType::Zoom);
    EXPECT_GT(m.popupAnimDuration, 0.0f);
    EXPECT_FALSE(m.developerPageUrl.empty());
    EXPECT_EQ(m.levelColumns, 3);
}

TEST(MenuSettingsTest, ReadsWhatIsGivenKeepsTheDefaultsAndNamesWhatIsWrong) {
    LogCapture log;
    // Good and bad values are mixed within the same sections, so the checks show that one wrong
    // key does not spoil those beside it.
    auto json = JsonNode::Parse(R"({"menus": {
        "accent": "#FF000080", "ink": "not a colour",
        "topBar": {"height": 300, "title": "Words"},
        "levelList": {"columns": 0},
        "popups": {"animType": "Spin", "animDuration": 0.5},
        "transitions": {"levels": {"show": {"type": "Fade", "duration": 0.2, "style": "Linear"},
                                   "hide": {"animate": false, "type": "Slide", "duraton": 1}}}}})");
    ASSERT_TRUE(json.ok());
    const MenuSettings m = MenuSettings::FromJson(*json);
    // A default-built object serves as the reference, so the test need not repeat the default
    // values and follows them if they change.
    const MenuSettings defaults;
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_EQ(m.accent, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(m.ink, defaults.ink);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[MenuSettings] game.json: menus.ink: should be a colour, not \"not a colour\""));
    EXPECT_EQ(m.topBarHeight, 300.0f);
    EXPECT_EQ(m.title, "Words");
    // The file's 0 is a number but too small, so it is raised to 1.
    EXPECT_EQ(m.levelColumns, 1) << "at least one column";
    EXPECT_EQ(m.popupAnimType, defaults.popupAnimType);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[MenuSettings] game.json: menus.popups.animType: should be Fade or Zoom, not \"Spin\""));
    // The bad "Spin" next to it costs only the animation type; the duration from the file still
    // counts.
    EXPECT_EQ(m.popupAnimDuration, 0.5f);
    const MenuSettings::ScreenTransitions levels = m.TransitionsOf("levels");
    EXPECT_EQ(levels.show.type, TransitionInfo::Type::Fade);
    EXPECT_EQ(levels.show.duration, 0.2f);
    EXPECT_EQ(levels.show.style, UIAnimation::Style::Linear);
    EXPECT_FALSE(levels.hide.animate);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[MenuSettings] game.json: menus.transitions.levels.hide.type: should be Fade or Swipe, not \"Slide\""));
    // An unknown key is compared with the known ones, and the close match "duration" is offered in
    // the warning.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[MenuSettings] game.json: menus.transitions.levels.hide.duraton: is not a "
                                           "setting this game reads (did you mean \"duration\"?)"));
    // A screen the file does not name gets the default slide.
    EXPECT_EQ(m.TransitionsOf("rankscreen").show.type, TransitionInfo::Type::Swipe);

    // A second capture is used for the second load, so the missing-section warning is looked for
    // apart from those of the first.
    LogCapture none;
    const MenuSettings bare = MenuSettings::FromJson(JsonNode());
    EXPECT_TRUE(none.Has(LogLevel::Warning, "[MenuSettings] game.json has no \"menus\" section; using the defaults"));
    EXPECT_EQ(bare.title, "Lumigrid");
}

}  // namespace
}  // namespace lg


namespace lg {
namespace {

// Every section the scene builders read through a table takes the shipped content without a word:
// nothing unknown, nothing of the wrong kind, nothing out of range.
TEST(ShippedSettingsTest, EveryTableReadsTheShippedContentWithoutAWord) {
    // One capture spans all three loads, so the counts below are totals and a single warning from
    // any of them fails the test.
    LogCapture log;
    MenuSettings::Load(LUMIGRID_CONTENT_DIR);
    GameScreenSettings::Load(LUMIGRID_CONTENT_DIR);
    AdsSetup::Load(LUMIGRID_CONTENT_DIR);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace lg
