/*
 * Checks how a theme change reaches the elements on screen and how the player's choice and unlocks
 * are saved and read back. Elements carry a behaviour with a slot id; it takes effect on the first
 * engine step, and after that each SetActiveTheme call applies the new theme's item for that slot.
 * Errors are observed through captured log messages, and saves through the exact text of a file in
 * a test data folder. Tests that need a saved record write it before creating the manager.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/data_folder.h"
#include "src/persistence/save_manager.h"
#include "src/theme/theme_color_behaviour.h"
#include "src/theme/theme_image_behaviour.h"
#include "src/theme/theme_manager.h"
#include "src/theme/theme_template_behaviour.h"
#include "case_names.h"

namespace lg {
namespace {

constexpr Color kPaper = Color::FromBytes(250, 246, 238);
constexpr Color kNight = Color::FromBytes(24, 26, 36);

// Two themes over a colour slot and a template slot; the second theme is locked.
void Declare(ThemeManager& m, Prefab lightDecor, Prefab darkDecor) {
    m.ids = {{"background", ThemeManager::Type::Color}, {"decor", ThemeManager::Type::Template}};
    Theme light{"light", false, {}, {}};
    light.themeItems = {ThemeItem{kPaper, {}, {}}, ThemeItem{Color::White(), {}, std::move(lightDecor)}};
    Theme dark{"dark", true, {}, {}};
    dark.themeItems = {ThemeItem{kNight, {}, {}}, ThemeItem{Color::White(), {}, std::move(darkDecor)}};
    m.themes = {light, dark};
}

// The name is captured by value, because the prefab is called long after the argument is gone. The
// child's name is how a test tells which theme's template was used.
Prefab Named(std::string name) {
    return [name](GameObject& parent) -> GameObject& { return parent.CreateChild(name); };
}

class ThemeManagerTest : public ::testing::Test {
protected:
    // Call this before the manager is created: the tests look at the loaded record straight away,
    // without a step in between.
    void WriteSave(const std::string& json) {
        std::FILE* f = std::fopen(data.File("save.json").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs(json.c_str(), f);
        std::fclose(f);
    }
    // The themes are declared after the component has been added to an active object. That suits
    // tests that start on the first theme; restoring a saved choice needs them declared earlier,
    // as ThemeRestoreTest does.
    ThemeManager& MakeManager(bool enabled = true) {
        auto& m = engine.CreateObject("ThemeManager").AddComponent<ThemeManager>();
        m.themesEnabled = enabled;
        Declare(m, Named("Leaves"), Named("Stars"));
        return m;
    }
    GameObject& Element(const std::string& name) {
        GameObject& o = engine.CreateObject(name);
        o.AddComponent<Image>();
        return o;
    }

    // The order matters: the data folder and the log capture exist before the engine and the save
    // manager are built, and, as members are destroyed in reverse, they outlast both.
    test::DataFolder data;
    LogCapture logs;
    Engine engine;
    SaveManager& saves = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
};

TEST_F(ThemeManagerTest, ColourSlotRecoloursItsGraphicAndFollowsThemeChanges) {
    ThemeManager& m = MakeManager();
    GameObject& panel = Element("Panel");
    // The id can be set after the component is added, because the slot is not looked up until the
    // first step.
    panel.AddComponent<ThemeColorBehaviour>().id = "background";
    engine.Step(0.02f);
    EXPECT_EQ(panel.GetComponent<Image>()->color(), kPaper);
    // No step follows the change: registered elements are recoloured within the call itself.
    m.SetActiveTheme(1);
    EXPECT_EQ(panel.GetComponent<Image>()->color(), kNight);
    m.SetActiveTheme(m.Themes()[0]);
    EXPECT_EQ(panel.GetComponent<Image>()->color(), kPaper);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

TEST_F(ThemeManagerTest, DisabledThemesRegisterNothingAndLogNothingEvenForUndeclaredIds) {
    ThemeManager& m = MakeManager(false);
    GameObject& panel = Element("Panel");
    // Black belongs to neither theme, so any colour applied by mistake would show.
    panel.GetComponent<Image>()->SetColor(Color::Black());
    panel.AddComponent<ThemeColorBehaviour>().id = "background";
    Element("Stray").AddComponent<ThemeColorBehaviour>().id = "not_declared";
    engine.Step(0.02f);
    m.SetActiveTheme(1);
    EXPECT_EQ(panel.GetComponent<Image>()->color(), Color::Black());
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

TEST_F(ThemeManagerTest, UndeclaredIdIsLoggedAtStartAndOnEveryThemeChange) {
    ThemeManager& m = MakeManager();
    Element("Stray").AddComponent<ThemeColorBehaviour>().id = "not_declared";
    engine.Step(0.02f);
    const std::string message = "[ThemeBehaviour] Could not find the theme id \"not_declared\" for the object Stray";
    EXPECT_TRUE(logs.Has(LogLevel::Error, message));
    // One error at the start and one for each of the two changes below make 3. The failed lookup
    // is repeated each time, not remembered.
    EXPECT_EQ(logs.Count(LogLevel::Error), 1);
    m.SetActiveTheme(1);
    m.SetActiveTheme(0);
    EXPECT_EQ(logs.Count(LogLevel::Error), 3);
}

TEST_F(ThemeManagerTest, SlotOfAnotherTypeIsLoggedAndLeavesTheElementAsBuilt) {
    MakeManager();
    GameObject& panel = Element("Panel");
    panel.GetComponent<Image>()->SetSprite(nullptr);
    // The id is declared, so the lookup succeeds and it is the type that does not fit: a Color
    // slot on a component that wants an Image.
    panel.AddComponent<ThemeImageBehaviour>().id = "background";
    engine.Step(0.02f);
    EXPECT_TRUE(logs.Has(LogLevel::Error,
                         "[ThemeBehaviour] The theme id \"background\" is set to type \"Color\" but we were "
                         "expecting it to be \"Image\""));
}

TEST_F(ThemeManagerTest, ComponentWithoutItsTargetSaysSoAndSkipsApplying) {
    MakeManager();
    GameObject& bare = engine.CreateObject("Bare");
    bare.AddComponent<ThemeColorBehaviour>().id = "background";
    GameObject& bare2 = engine.CreateObject("Bare2");
    // This slot is also of the wrong type for an image component, yet the missing image must still
    // be reported.
    bare2.AddComponent<ThemeImageBehaviour>().id = "background";
    engine.Step(0.02f);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "[ThemeColorBehaviour] There is no graphic on the object Bare"));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "[ThemeImageBehaviour] There is no image on the object Bare2"));
}

TEST_F(ThemeManagerTest, SavedRecordRestoresUnlocksButStartsOnTheFirstTheme) {
    // Index 2 is past the end, as only themes 0 and 1 are declared. It is still reported as the
    // saved index, while the active theme stays at 0.
    WriteSave(R"({"theme_manager":{"active_theme_index":2,"unlocked_themes":["dark"]}})");
    ThemeManager& m = MakeManager();
    EXPECT_EQ(m.ActiveThemeIndex(), 0);
    EXPECT_EQ(m.SavedThemeIndex(), 2);
    EXPECT_EQ(m.UnlockedThemes(), (std::set<std::string>{"dark"}));
    // The dark theme keeps its own lock flag; it is the saved unlock that opens it.
    EXPECT_FALSE(m.IsThemeLocked(1));
    ASSERT_TRUE(saves.Save().ok());
    // Saving writes the active index, so the old 2 is replaced by 0. The text is compared whole,
    // which also fixes the order of the keys.
    EXPECT_EQ(data.Read("save.json"), R"({"theme_manager":{"active_theme_index":0,"unlocked_themes":["dark"]}})");
    m.SetActiveTheme(1);
    ASSERT_TRUE(saves.Save().ok());
    EXPECT_EQ(data.Read("save.json"), R"({"theme_manager":{"active_theme_index":1,"unlocked_themes":["dark"]}})");
}

// The game asks for the player's last choice back; a theme that is gone or locked again is not restored.
struct RestoreCase {
    std::string record;
    int expected;
};
class ThemeRestoreTest : public ThemeManagerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(ThemeRestoreTest, SavedChoiceIsRestoredWhenAskedFor) {
    WriteSave(GetParam().record);
    GameObject& host = engine.CreateObject("ThemeManager");
    host.SetActive(false);  // set up before it wakes, as the scene builder does
    auto& m = host.AddComponent<ThemeManager>();
    Declare(m, Named("Leaves"), Named("Stars"));
    // This must be set while the host is still inactive, since the saved choice is taken up when
    // the object wakes, before any step.
    m.restoreSavedTheme = true;
    host.SetActive(true);
    EXPECT_EQ(m.ActiveThemeIndex(), GetParam().expected);
}

// Only the first record names a theme that exists and is unlocked. The others fall back to theme
// 0: still locked, past the end, negative, and no record at all.
INSTANTIATE_TEST_SUITE_P(
    Records, ThemeRestoreTest,
    ::testing::Values(RestoreCase{R"({"theme_manager":{"active_theme_index":1,"unlocked_themes":["dark"]}})", 1},
                      RestoreCase{R"({"theme_manager":{"active_theme_index":1,"unlocked_themes":[]}})", 0},
                      RestoreCase{R"({"theme_manager":{"active_theme_index":7,"unlocked_themes":["dark"]}})", 0},
                      RestoreCase{R"({"theme_manager":{"active_theme_index":-3,"unlocked_themes":[]}})", 0},
                      RestoreCase{R"({"other":{}})", 0}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.record, info.index); });

TEST_F(ThemeManagerTest, MissingRecordLeavesNothingUnlockedAndTheFirstThemeActive) {
    ThemeManager& m = MakeManager();
    EXPECT_FALSE(m.LoadSave());
    EXPECT_EQ(m.ActiveThemeIndex(), 0);
    // An absent record is kept apart from a saved index of 0, so a caller can tell a first start
    // from a player who chose the first theme.
    EXPECT_FALSE(m.SavedThemeIndex().has_value());
    EXPECT_TRUE(m.UnlockedThemes().empty());
}

TEST_F(ThemeManagerTest, LockingFollowsTheThemeFlagAndThePlayersUnlocks) {
    ThemeManager& m = MakeManager();
    m.themes[0].isLocked = false;
    EXPECT_FALSE(m.IsThemeLocked(0));  // never locked, though it is not in the unlocked set
    EXPECT_TRUE(m.IsThemeLocked(1));
    m.UnlockTheme(m.Themes()[1]);
    // Unlocking twice is allowed and leaves a single entry, as the ids are kept in a set.
    m.UnlockTheme(m.Themes()[1]);
    EXPECT_FALSE(m.IsThemeLocked(1));
    EXPECT_EQ(m.UnlockedThemes().size(), 1u);
}

TEST_F(ThemeManagerTest, IndexOutsideTheListIsRefused) {
    ThemeManager& m = MakeManager();
    // Valid indices are 0 and 1. A bad one is logged and the current theme stays as it was.
    m.SetActiveTheme(5);
    EXPECT_EQ(m.ActiveThemeIndex(), 0);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "[ThemeManager] There is no theme at index 5"));
}

TEST_F(ThemeManagerTest, TemplateIsReplacedOnEveryChangeAndAnEmptyOneLeavesNothing) {
    ThemeManager& m = MakeManager();
    GameObject& host = engine.CreateObject("Host");
    auto& decor = host.AddComponent<ThemeTemplateBehaviour>();
    decor.id = "decor";
    engine.Step(0.02f);
    ASSERT_TRUE(decor.instantiatedObj);
    EXPECT_EQ(decor.instantiatedObj->name(), "Leaves");
    m.SetActiveTheme(1);
    // The step gives the old copy time to leave the hierarchy, so that the child count sees only
    // the new one.
    engine.Step(0.02f);
    ASSERT_EQ(host.childCount(), 1);
    EXPECT_EQ(host.GetChild(0)->name(), "Stars");
    EXPECT_EQ(decor.instantiatedObj.get(), host.GetChild(0));

    // Item 1 is the "decor" slot. Without a template the change must still remove the previous
    // copy, and the reference to it then reads as empty.
    m.themes[0].themeItems[1].objectTemplate = nullptr;
    m.SetActiveTheme(0);
    engine.Step(0.02f);
    EXPECT_EQ(host.childCount(), 0);
    EXPECT_FALSE(decor.instantiatedObj);
}

TEST_F(ThemeManagerTest, DestroyedComponentsAreNotToldOfLaterChanges) {
    ThemeManager& m = MakeManager();
    GameObject& label = engine.CreateObject("Label");
    // A colour slot works on text as it does on an image.
    label.AddComponent<Text>();
    label.AddComponent<ThemeColorBehaviour>().id = "background";
    engine.Step(0.02f);
    EXPECT_EQ(label.GetComponent<Text>()->color(), kPaper);
    GameObject::Destroy(&label);
    // Destruction has to be completed by a step before the theme changes, or the label could still
    // be among the listeners.
    engine.Step(0.02f);
    m.SetActiveTheme(1);  // must not reach the destroyed label
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace lg
