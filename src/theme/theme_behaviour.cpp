/*
 * Pulls the slot's value from the manager at start and on each theme change, and passes it to the
 * subclass's SetTheme once its type matches. A failed lookup or mismatch is logged and leaves the
 * element as it was.
 */
#include "src/theme/theme_behaviour.h"

#include "engine/core/log.h"

namespace lg {

void ThemeBehaviour::Start() {
    ThemeManager* manager = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
    // Leaving here also skips registration, so turning themes on later does not reach this
    // element.
    if (!manager || !manager->Enabled()) return;
    manager->Register(*this);
    Apply();
}

void ThemeBehaviour::NotifyThemeChanged() { Apply(); }

void ThemeBehaviour::Apply() {
    ThemeManager* manager = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
    if (!manager || !manager->Enabled()) return;
    std::optional<ThemeItem> item;
    std::optional<ThemeManager::ItemId> itemId;
    if (!manager->GetThemeItem(id, item, itemId)) {
        Log::Error("ThemeBehaviour", "Could not find the theme id \"" + id + "\" for the object " + gameObject().name());
        return;
    }
    // A true result from GetThemeItem means both optionals are filled, so they can be
    // dereferenced.
    if (itemId->type != ItemType()) {
        Log::Error("ThemeBehaviour", std::string("The theme id \"") + id + "\" is set to type \"" +
                   ThemeManager::TypeName(itemId->type) + "\" but we were expecting it to be \"" +
                   ThemeManager::TypeName(ItemType()) + "\"");
        return;
    }
    SetTheme(*item);
}

}  // namespace lg
