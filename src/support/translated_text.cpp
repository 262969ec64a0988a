#include "src/support/translated_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace lg {

TranslatedText& TranslatedText::Bind(Text& text, TextId id, std::vector<std::string> args) {
    TranslatedText* t = text.gameObject().GetComponent<TranslatedText>();
    if (!t) t = &text.gameObject().AddComponent<TranslatedText>();
    t->id = id;
    t->args = std::move(args);
    t->target = &text;
    t->Apply();
    return *t;
}

void TranslatedText::OnEnable() { Update(); }

void TranslatedText::Update() {
    if (shownGeneration_ == TextTable::Generation()) return;
    // A text its owner has set since (a label that starts as "Daily" and becomes the date) is
    // the owner's to keep in the language: the binding lets go.
    if (target && target->text() != shown_) id = TextId{};
    Apply();
}

void TranslatedText::Apply() {
    shownGeneration_ = TextTable::Generation();
    // An unbound text (a literal put there since) is left as it is.
    if (!target || !id.key || !*id.key) return;
    shown_ = TextTable::Format(id, args);
    target->SetText(shown_);
}

void ShowLabel(Text& text, const Label& label) {
    if (label.translated()) {
        TranslatedText::Bind(text, label.id);
        return;
    }
    if (TranslatedText* t = text.gameObject().GetComponent<TranslatedText>()) t->id = TextId{};
    text.SetText(label.literal);
}

}  // namespace lg
