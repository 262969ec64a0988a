/*
 * Caches the object's Image in Awake, before Start applies the theme; without one, SetTheme leaves
 * the element unchanged.
 */
#include "src/theme/theme_image_behaviour.h"

#include "engine/core/log.h"

namespace lg {

void ThemeImageBehaviour::Awake() {
    image = GetComponent<Image>();
    if (!image) Log::Error("ThemeImageBehaviour", "There is no image on the object " + gameObject().name());
}

void ThemeImageBehaviour::SetTheme(const ThemeItem& item) {
    if (image) image->SetSprite(item.image);
}

}  // namespace lg
