#pragma once
// TextTable: every text a player reads comes from here. Each text has a key and its English
// wording (a TextId, listed in src/support/texts.h); a language's table (content/text/<code>.json)
// gives its own wording per key, and a key it lacks reads in English. "{0}", "{1}" ... in a text
// are its parameters, filled in by Format. Switching the language bumps Generation(), which the
// texts on screen (TranslatedText) watch to redraw themselves without a restart.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// A player-visible text: its key in the language tables and its English wording.
struct TextId {
    const char* key = "";
    const char* english = "";
};

/// A language the game ships: its code ("de"), its name in itself ("Deutsch") and how it writes
/// numbers: the separator between groups of three digits and the decimal mark.
struct LanguageInfo {
    const char* code;
    const char* name;
    const char* groupSeparator;
    const char* decimalMark;
};

class TextTable {
public:
    /// The shipped languages, English first. A language code from a file, a preference or the
    /// system is used only when it is one of these (it names files).
    static const std::vector<LanguageInfo>& Languages();
    /// The entry of a code, or nullptr for a code the game does not ship.
    static const LanguageInfo* Find(std::string_view code);
    /// The first shipped language among the system's preferred locales ("de-AT", "pt_BR",
    /// "fr"), matched on the part before '-' or '_', case aside; "en" when none matches.
    static std::string FromLocales(const std::vector<std::string>& locales);

    /// Reads a language table: a JSON object from key to text. Keys must be strings and texts
    /// strings; anything else is an error naming the key.
    static Result<std::map<std::string, std::string>> Parse(std::string_view json);
    /// Makes a language current with its texts (English needs none). An unknown code is refused
    /// and changes nothing.
    static bool SetLanguage(std::string_view code, std::map<std::string, std::string> texts);
    /// Adds texts to the current language (the category names that come with its word lists).
    static void AddTexts(const std::map<std::string, std::string>& texts);
    static const std::string& Language();
    static const LanguageInfo& Current();
    /// Bumped by every SetLanguage and AddTexts.
    static unsigned Generation();

    /// The current language's text of an id, else its English wording.
    static std::string Get(TextId id);
    /// The text of a key made at run time ("category.animals"), else the given English.
    static std::string Get(std::string_view key, std::string_view english);
    /// Get with "{0}", "{1}" ... replaced by the arguments; a parameter with no argument stays
    /// as written, so a mistake shows instead of vanishing.
    static std::string Format(TextId id, const std::vector<std::string>& args);
    static std::string Fill(std::string_view text, const std::vector<std::string>& args);
    /// The parameter numbers a text uses ("{0} of {1}" -> {0, 1}), each once, in order.
    static std::vector<int> Parameters(std::string_view text);

    /// An ordinal number in the current language's writing: "2nd", "2.", "2.º", "2e", "2-й".
    static std::string Ordinal(int n);
    /// A whole number in the current language's writing: digits in groups of three.
    static std::string Number(std::int64_t value);
};

}  // namespace lg
