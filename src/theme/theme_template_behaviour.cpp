/*
 * The old copy goes before the new is made, so an item without a template leaves none.
 */
#include "src/theme/theme_template_behaviour.h"

namespace lg {

void ThemeTemplateBehaviour::SetTheme(const ThemeItem& item) {
    if (instantiatedObj) GameObject::Destroy(instantiatedObj.get());
    instantiatedObj.reset();
    if (item.objectTemplate) instantiatedObj = Ref<GameObject>(&item.objectTemplate(gameObject()));
}

}  // namespace lg
