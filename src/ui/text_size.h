#pragma once
// TextSize: the player's text size (normal, large or largest), kept in the preferences and applied
// at once to every text that follows it: the grid's letters, the word list and the menus.
#include <string>

namespace lg {

class TextSize {
public:
    enum class Level { Normal = 0, Large = 1, Largest = 2 };
    static constexpr int kLevelCount = 3;
    /// The preference (0, 1 or 2) holding the level; missing means normal, today's look.
    static constexpr const char* kPreferenceKey = "text_size";
    /// The three sizes' names, smallest first (for logs and tests; the settings draw an "A" at each size).
    static constexpr const char* kNames[kLevelCount] = {"Normal", "Large", "Largest"};

    static float ScaleOf(Level level);
    /// The stored level; a value out of range reads as normal.
    static Level Saved();
    /// Makes the level the game's text size and keeps it (written at once).
    static void Choose(Level level);
    /// Applies the stored level (at start, before the first frame is laid out).
    static void ApplySaved();
};

}  // namespace lg
