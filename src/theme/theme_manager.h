#pragma once
// ThemeManager: the declared theme slots, the available themes, the active one and the player's
// unlocked themes (kept in the save file under "theme_manager"). Theme components on interface
// elements look their slot up in the active theme and are told when it changes.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "src/persistence/i_saveable.h"
#include "src/support/singleton_component.h"
#include "src/theme/i_theme_behaviour.h"
#include "src/theme/theme.h"

namespace lg {

class ThemeManager : public SingletonComponent<ThemeManager>, public ISaveable {
public:
    /// Kind of value a slot holds.
    enum class Type { Color = 0, Image = 1, Template = 2 };
    /// One declared slot.
    struct ItemId {
        std::string id;
        Type type = Type::Color;
    };

    /// When false, theme components do nothing at all.
    bool themesEnabled = true;
    /// Development builds only: every theme counts as unlocked.
    bool debugUnlockAllThemes = false;
    /// Off: every launch opens on the first theme. On: it opens on the theme saved last time, when
    /// that one still exists and is unlocked (the game turns this on so the player's choice sticks).
    bool restoreSavedTheme = false;
    /// Declared slots, in lookup order.
    std::vector<ItemId> ids;
    /// Every theme has at least as many items as there are ids.
    std::vector<Theme> themes;

    bool Enabled() const { return themesEnabled; }
    bool Debug_UnlockAllThemes() const;
    const std::vector<Theme>& Themes() const { return themes; }
    int ActiveThemeIndex() const { return activeThemeIndex_; }
    const Theme& ActiveTheme() const;
    /// The index the save file held when this manager was created; nullopt without a record.
    std::optional<int> SavedThemeIndex() const { return savedThemeIndex_; }
    const std::set<std::string>& UnlockedThemes() const { return unlockedThemes_; }

    /// Appends a component to be told of theme changes (no duplicate check). A component that is
    /// an engine Object and has been destroyed is skipped.
    void Register(IThemeBehaviour& behaviour);
    /// Makes themes[themeIndex] active and tells every registered component, in registration
    /// order. An index outside the list is refused with an error.
    void SetActiveTheme(int themeIndex);
    /// Same with the index of theme (found by name) in the list.
    void SetActiveTheme(const Theme& theme);
    /// Looks id up in the active theme: the first declared slot with exactly this id.
    bool GetThemeItem(const std::string& id, std::optional<ThemeItem>& item, std::optional<ItemId>& itemId) const;
    bool IsThemeLocked(int index) const;
    /// Opens a theme for good; saved with the save file.
    void UnlockTheme(const Theme& theme);

    static const char* TypeName(Type type);

    std::string SaveId() const override { return "theme_manager"; }
    JsonNode Save() override;
    /// Reads this manager's record from the save file; false when there is none.
    bool LoadSave();

    void Awake() override;

private:
    struct Entry {
        IThemeBehaviour* behaviour;
        std::shared_ptr<RefBlock> life;  // empty when the behaviour is not an engine Object
    };
    int activeThemeIndex_ = 0;
    std::optional<int> savedThemeIndex_;
    std::set<std::string> unlockedThemes_;
    std::vector<Entry> themeBehaviours_;
};

}  // namespace lg
