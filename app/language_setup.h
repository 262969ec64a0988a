#pragma once
// LanguageSetup: the game's language, chosen from the system's on the first start, kept in the
// preferences and switched from the settings popup without a restart. A language brings its
// table of texts, its category names, its word lists and levels, its letters for the free cells
// and its blocklist (content/game.json's "languages" section); a list it lacks stays English.
// The switcher lives on the game manager's object and remembers the English content the game
// manager was loaded with, to go back to it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "src/game/category_info.h"

namespace lg {

class GameManager;
class WordDictionary;

class LanguageSwitcher : public Component {
public:
    /// The preference that keeps the player's language (a code of TextTable::Languages()).
    static constexpr const char* kLanguageKey = "LANGUAGE_KEY";

    /// The language to start in: the kept preference when it names a shipped language, else the
    /// first shipped one among the system's preferred locales (English when none), which is then
    /// kept so the choice is made once.
    static std::string Chosen();
    /// Makes a language's texts and category names current (English: the built-in texts). An
    /// unknown code, or a table that cannot be read, leaves English and is logged.
    static bool ApplyTexts(const std::string& contentDir, const std::string& code);

    /// Adds the switcher beside the game manager, remembering its English content.
    static LanguageSwitcher& Install(GameManager& gameManager, const std::string& contentDir);
    /// Switches the texts and the game's content to a language, keeps it in the preferences and
    /// refreshes the home screen; false for a code the game does not ship (nothing changes).
    /// Coins, keys, counters and the board on screen stay as they are.
    bool Use(const std::string& code);
    /// The game manager's content in a language: words, levels, letters, blocklist, bonus-word
    /// dictionary (none when the language ships none: no bonus words then). Where the
    /// language's lists come in a package of their own (the page), it is fetched and the content
    /// stays as it is until the package has arrived.
    void ApplyContent(const std::string& code);
    /// The language whose package is on its way, or empty.
    const std::string& pendingLanguage() const { return pending_; }
    /// Applies a pending language's content once its package has arrived.
    void Update() override;

    std::string contentDir;
    Ref<GameManager> gameManager;

private:
    /// The dictionary file of a language, read on first use; null when it has none or it cannot be read.
    std::shared_ptr<const WordDictionary> Dictionary(const std::string& code, const std::string& file);

    struct English {
        std::string characters;
        std::vector<std::string> blocklist;
        std::shared_ptr<const WordDictionary> bonusDictionary;
        std::vector<CategoryInfo> categories;
    };
    English english_;
    /// Each language's dictionary, read once: switching back and forth does not reparse it.
    std::map<std::string, std::shared_ptr<const WordDictionary>> dictionaries_;
    std::string pending_;
    std::string pendingProbe_;  // a file of the pending package: the last category's list
};

}  // namespace lg
