#pragma once
// TranslatedText: keeps a text element showing one text of the table in the current language.
// It sets the text when it is bound, when its object comes back on screen and when the language
// changes, so a label built once follows a language switch without a restart. Once the element's
// owner sets another text, the binding lets go. Label is what the
// scene builders take for a text: a table text (followed) or a string shown as it is (a number,
// a player's name, a word of the board).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "src/support/text_table.h"

namespace lg {

class Text;

class TranslatedText : public Component {
public:
    /// Shows id (with its parameters) on text and keeps it current; binding again replaces the
    /// text and parameters of the earlier binding on the same object.
    static TranslatedText& Bind(Text& text, TextId id, std::vector<std::string> args = {});

    TextId id;
    std::vector<std::string> args;
    Ref<Text> target;

    void OnEnable() override;
    void Update() override;
    /// Sets the text now, whatever the language was.
    void Apply();

private:
    unsigned shownGeneration_ = 0;
    std::string shown_;  // what Apply last put there
};

/// A text as scene builders take it: a table text or a literal string.
struct Label {
    Label() = default;
    Label(TextId i) : id(i) {}
    Label(std::string s) : literal(std::move(s)) {}
    Label(const char* s) : literal(s) {}
    bool translated() const { return id.key && *id.key; }

    TextId id;
    std::string literal;
};

/// Puts a label on a text element: a table text is bound, a literal set as it is (and any
/// earlier binding of the element let go).
void ShowLabel(Text& text, const Label& label);

}  // namespace lg
