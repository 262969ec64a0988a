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

void TranslatedText::OnEnable() {
    if (shownGeneration_ != TextTable::Generation()) Apply();
}

void TranslatedText::Update() {
    if (shownGeneration_ != TextTable::Generation()) Apply();
}

void TranslatedText::Apply() {
    shownGeneration_ = TextTable::Generation();
    // An unbound text (a literal put there since) is left as it is.
    if (target && id.key && *id.key) target->SetText(TextTable::Format(id, args));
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
