/*
 * Keeps the active theme as an index into themes and pushes changes out: SetActiveTheme stores the
 * index, then notifies the registered components, which come back through GetThemeItem for their
 * value. Awake clears the lists, reads the save record and picks the opening theme, so components
 * must register after it has run.
 */
#include "src/theme/theme_manager.h"

#include "engine/core/log.h"
#include "src/persistence/save_manager.h"

namespace lg {

void ThemeManager::Awake() {
    if (!IsTheInstance()) return;
    if (SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr) saves->Register(*this);
    unlockedThemes_.clear();
    themeBehaviours_.clear();
    LoadSave();
    // LoadSave has put the unchecked saved index here, so it is reset before the checks. With two
    // themes, a saved 1 is restored if restoreSavedTheme is on and that theme is unlocked; a saved
    // 2 is out of range and leaves 0. LoadSave must come first because IsThemeLocked reads the
    // unlocked names.
    activeThemeIndex_ = 0;
    if (restoreSavedTheme && savedThemeIndex_ && *savedThemeIndex_ > 0 &&
        *savedThemeIndex_ < static_cast<int>(themes.size()) && !IsThemeLocked(*savedThemeIndex_))
        activeThemeIndex_ = *savedThemeIndex_;
}

bool ThemeManager::Debug_UnlockAllThemes() const {
#ifdef NDEBUG
    return false;
#else
    return debugUnlockAllThemes;
#endif
}

const Theme& ThemeManager::ActiveTheme() const {
    // The assert vanishes under NDEBUG, so callers need a valid index beforehand. With no themes
    // even the default 0 is invalid, which is why GetThemeItem tests the range itself.
    assert(activeThemeIndex_ >= 0 && activeThemeIndex_ < static_cast<int>(themes.size()) && "no active theme");
    return themes[static_cast<std::size_t>(activeThemeIndex_)];
}

void ThemeManager::Register(IThemeBehaviour& behaviour) {
    auto* object = dynamic_cast<Object*>(&behaviour);
    themeBehaviours_.push_back({&behaviour, object ? object->refBlock() : nullptr});
}

void ThemeManager::SetActiveTheme(int themeIndex) {
    if (themeIndex < 0 || themeIndex >= static_cast<int>(themes.size())) {
        Log::Error("ThemeManager", "There is no theme at index " + std::to_string(themeIndex));
        return;
    }
    // Set before the loop because the notified components read the active theme back.
    activeThemeIndex_ = themeIndex;
    // A component told may register another one; the new one applied itself when it started.
    const std::vector<Entry> snapshot = themeBehaviours_;
    for (const Entry& e : snapshot) {
        // A null target means the object is gone, so this test comes before any use of
        // e.behaviour. Entries without a life block are called unconditionally and must stay valid
        // while registered.
        if (e.life && !e.life->target) continue;
        if (e.life) {
            auto* component = dynamic_cast<Component*>(e.life->target);
            if (component && component->IsDestroyed()) continue;
        }
        e.behaviour->NotifyThemeChanged();
    }
}

void ThemeManager::SetActiveTheme(const Theme& theme) {
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (&themes[i] == &theme || themes[i].name == theme.name) {
            SetActiveTheme(static_cast<int>(i));
            return;
        }
    Log::Error("ThemeManager", "There is no theme named \"" + theme.name + "\"");
}

bool ThemeManager::GetThemeItem(const std::string& id, std::optional<ThemeItem>& item,
                                std::optional<ItemId>& itemId) const {
    item.reset();
    itemId.reset();
    if (activeThemeIndex_ < 0 || activeThemeIndex_ >= static_cast<int>(themes.size())) return false;
    const Theme& active = ActiveTheme();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].id != id) continue;
        // ids and themeItems are matched by position: the slot at ids[2] takes themeItems[2]. A
        // theme with only two items fails here, with both outputs left empty.
        if (i >= active.themeItems.size()) {
            Log::Error("ThemeManager", "Theme \"" + active.name + "\" has no value for \"" + id + "\"");
            return false;
        }
        itemId = ids[i];
        item = active.themeItems[i];
        return true;
    }
    return false;
}

bool ThemeManager::IsThemeLocked(int index) const {
    if (Debug_UnlockAllThemes()) return false;
    if (index < 0 || index >= static_cast<int>(themes.size())) return true;
    const Theme& theme = themes[static_cast<std::size_t>(index)];
    // Unlocks are kept by name, so they survive reordering themes but not renaming one.
    return theme.isLocked && !unlockedThemes_.count(theme.name);
}

void ThemeManager::UnlockTheme(const Theme& theme) { unlockedThemes_.insert(theme.name); }

const char* ThemeManager::TypeName(Type type) {
    switch (type) {
        case Type::Color: return "Color";
        case Type::Image: return "Image";
        case Type::Template: return "Template";
    }
    return "?";
}

JsonNode ThemeManager::Save() {
    JsonNode unlocked = JsonNode::Array();
    for (const std::string& name : unlockedThemes_) unlocked.Append(name);
    JsonNode record = JsonNode::Object();
    record.Set("active_theme_index", activeThemeIndex_);
    record.Set("unlocked_themes", unlocked);
    return record;
}

bool ThemeManager::LoadSave() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    if (!saves) return false;
    std::optional<JsonNode> record = saves->LoadSave(*this);
    if (!record) return false;
    savedThemeIndex_ = (*record)["active_theme_index"].AsInt();
    activeThemeIndex_ = *savedThemeIndex_;
    const JsonNode unlocked = (*record)["unlocked_themes"];
    for (int i = 0; i < unlocked.Count(); ++i) unlockedThemes_.insert(unlocked[i].AsString());
    return true;
}

}  // namespace lg
