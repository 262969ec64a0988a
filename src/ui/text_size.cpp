/*
 * Maps a text size level to the factor handed to Text::SetSizeScale; Choose stores the level and
 * applies it, ApplySaved applies the one already stored.
 */
#include "src/ui/text_size.h"

#include "engine/platform/preferences.h"
#include "engine/ui/text.h"

namespace lg {

float TextSize::ScaleOf(Level level) {
    switch (level) {
        case Level::Normal: return 1.0f;
        case Level::Large: return 1.2f;
        case Level::Largest: return 1.4f;
    }
    return 1.0f;
}

TextSize::Level TextSize::Saved() {
    const int v = Preferences::GetInt(kPreferenceKey, 0);
    // Checked before the cast, so a stored 3 or -1 becomes Normal instead of an unnamed Level.
    return v >= 0 && v < kLevelCount ? static_cast<Level>(v) : Level::Normal;
}

void TextSize::Choose(Level level) {
    Preferences::SetInt(kPreferenceKey, static_cast<int>(level));
    (void)Preferences::Save();
    Text::SetSizeScale(ScaleOf(level));
}

void TextSize::ApplySaved() { Text::SetSizeScale(ScaleOf(Saved())); }

}  // namespace lg
