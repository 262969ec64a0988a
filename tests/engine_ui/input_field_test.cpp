/*
 * Drives a text field through the event system as a user would, with taps, typed pieces, keys and
 * input-method compositions, and checks both the stored string and what its Text child draws. Each
 * test gets a fresh engine, and the fixture's listeners append every notification to one log, so
 * tests can compare order as well as content. Typed text counts only once the field has focus,
 * through Tap or ActivateInputField. Two parameterised suites run one body over many sequences:
 * one for filtering characters, one for edits that begin with everything selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_test_util.h"

namespace lg {
namespace {

using testing_ui::MakeBox;
using testing_ui::MakeCanvas;
using testing_ui::W;

class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest() {
        GameObject& canvas = MakeCanvas(engine);
        GameObject& f = MakeBox(canvas, "field", {540, 960}, {600, 100});
        field = &f.AddComponent<InputField>();
        GameObject& t = f.CreateChild("text");
        text = &t.AddComponent<Text>();
        // Neither child takes raycasts, so a tap on the field hits the box that holds the
        // InputField.
        text->SetRaycastTarget(false);
        GameObject& p = f.CreateChild("placeholder");
        placeholder = &p.AddComponent<Text>();
        placeholder->SetText("Enter a name");
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->SetCaretBlinkRate(0);  // caret always on while focused
        field->onValueChanged().AddListener([this](const std::string& s) { log.push_back("value:" + s); });
        field->onEndEdit().AddListener([this](const std::string& s) { log.push_back("end:" + s); });
        field->onSubmit().AddListener([this](const std::string& s) { log.push_back("submit:" + s); });
        MakeBox(canvas, "elsewhere", {540, 300}, {200, 200});
        es = &EventSystem::Get();
        engine.Step(0.02f);
    }
    // Press and release at one point with the same pointer id, which makes it a tap and not a
    // drag.
    void Tap(float x, float y) {
        es->PointerDown(0, W(x, y));
        es->PointerUp(0, W(x, y));
    }
    std::vector<std::string> log;  // outlives the engine: a field still focused ends its edit at teardown
    Engine engine;
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    EventSystem* es = nullptr;
};

TEST_F(InputFieldTest, FocusTypeEraseAndSubmit) {
    EXPECT_FALSE(es->wantsTextInput());
    // This X must leave no trace in the log either: the comparison at the end starts with
    // "value:Zo".
    es->TextInput("X");
    EXPECT_EQ(field->text(), "") << "typing reaches only a focused field";
    Tap(540, 960);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(es->wantsTextInput());
    EXPECT_FALSE(placeholder->enabled());
    es->TextInput("Zo");
    es->TextInput("é");
    EXPECT_EQ(field->text(), "Zoé");
    // The caret is a character added to the drawn string only; field->text() never contains it.
    EXPECT_EQ(text->text(), "Zoé|");
    // Backspace removes é as a whole, although it takes two bytes in UTF-8.
    es->KeyDown(UIKey::Backspace);
    EXPECT_EQ(field->text(), "Zo");
    es->KeyDown(UIKey::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(text->text(), "Zo");
    // One notification per typed piece, not per letter, and the submit comes before the end of the
    // edit.
    EXPECT_EQ(log, (std::vector<std::string>{"value:Zo", "value:Zoé", "value:Zo", "submit:Zo", "end:Zo"}));
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    Tap(540, 960);
    es->TextInput("ab");
    Tap(540, 300);
    EXPECT_FALSE(field->isFocused());
    // Losing focus to a press elsewhere ends the edit without a submit.
    EXPECT_EQ(log, (std::vector<std::string>{"value:ab", "end:ab"}));
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled()) << "an empty field shows its placeholder";
}

TEST_F(InputFieldTest, LimitAndContentType) {
    field->SetCharacterLimit(4);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    Tap(540, 960);
    // Refused letters do not use up the limit: "-", 1, 2 and 3 fill the four places, a and b are
    // dropped, and 4 and 5 come too late.
    es->TextInput("-1a2b345");
    EXPECT_EQ(field->text(), "-123");
    // Changing the type in mid-edit keeps the text. Backspace turns "-123" into "-12", drawn as
    // three stars and the caret.
    field->SetContentType(InputField::ContentType::Password);
    es->KeyDown(UIKey::Backspace);
    EXPECT_EQ(text->text(), "***|");
}

TEST_F(InputFieldTest, CaretBlinks) {
    field->SetCaretBlinkRate(1);  // one blink a second: shown for the first half
    Tap(540, 960);
    es->TextInput("a");
    EXPECT_EQ(text->text(), "a|");
    // 30 steps of 0.02 s make 0.6 s, in the hidden half of the blink; 25 more make 1.1 s, which is
    // 0.1 s into the next shown half.
    for (int i = 0; i < 30; ++i) engine.Step(0.02f);
    EXPECT_EQ(text->text(), "a");
    for (int i = 0; i < 25; ++i) engine.Step(0.02f);
    EXPECT_EQ(text->text(), "a|");
}

struct TypedCase {
    const char* name;
    // 0 sets no limit.
    int limit;
    // Each element goes in as its own TextInput call.
    std::vector<std::string> typed;
    std::string text;
};

class InputFieldTypingTest : public InputFieldTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(InputFieldTypingTest, KeepsWholeCharactersAndNoControls) {
    field->SetCharacterLimit(GetParam().limit);
    Tap(540, 960);
    // Pieces are sent separately so that a case can break a UTF-8 sequence between two calls.
    for (const std::string& piece : GetParam().typed) es->TextInput(piece);
    EXPECT_EQ(field->text(), GetParam().text);
    EXPECT_TRUE(utf8::IsValid(field->text()));
}

// In BrokenBytes the bytes C3 and 80 would form one character if joined, but they arrive in
// different pieces and both are dropped. LimitInCharacters keeps two é and the emoji: three
// characters in 2 + 2 + 4 = 8 bytes. Literals such as "\x01" "c" are split because a hex escape
// would otherwise take the following c as another digit.
INSTANTIATE_TEST_SUITE_P(
    Typed, InputFieldTypingTest,
    ::testing::Values(
        TypedCase{"Controls", 0, {"a\tb\x01" "c\x7F", "d\xC2\x85", "\x1B" "e"}, "abcde"},
        TypedCase{"GreekAndEmoji", 0, {"\xCE\xB1\xCE\xB2", "\xF0\x9F\x98\x80"}, "\xCE\xB1\xCE\xB2\xF0\x9F\x98\x80"},
        // A broken sequence is dropped; what follows it still arrives.
        TypedCase{"BrokenBytes", 0, {"a\xC3", "\x80" "b", "\xFF" "c"}, "abc"},
        // The limit counts characters, not bytes, and stops in the middle of a piece.
        TypedCase{"LimitInCharacters", 3, {"\xC3\xA9\xC3\xA9", "\xF0\x9F\x98\x80\xC3\xA9"}, "\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80"},
        TypedCase{"LimitReached", 2, {"ab", "c"}, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, AnInputMethodsCompositionShowsUntilItIsTyped) {
    es->TextComposition("ni");
    EXPECT_EQ(field->composition(), "") << "a field that is not focused composes nothing";
    Tap(540, 960);
    es->TextInput("A");
    // The composition is drawn between the typed text and the caret, but stays out of text().
    es->TextComposition("\xE3\x81\xAB");
    EXPECT_EQ(field->text(), "A") << "a composition is not typed text";
    EXPECT_EQ(text->text(), "A\xE3\x81\xAB|");
    // Committing replaces the composition by itself; no empty composition has to be sent first.
    es->TextInput("\xE4\xBA\x8C");  // the input method commits its choice
    EXPECT_EQ(field->text(), "A\xE4\xBA\x8C");
    EXPECT_EQ(text->text(), "A\xE4\xBA\x8C|");
    es->TextComposition("x");
    es->TextComposition("");
    EXPECT_EQ(text->text(), "A\xE4\xBA\x8C|") << "an empty composition clears it";
    es->TextComposition("y");
    es->KeyDown(UIKey::Return);
    EXPECT_EQ(field->composition(), "") << "the end of the edit drops an unfinished composition";
    EXPECT_EQ(text->text(), "A\xE4\xBA\x8C");
    EXPECT_EQ(log.back(), "end:A\xE4\xBA\x8C");
}

// An edit that starts with the whole text selected: what comes first decides what is left.
struct SelectedEditCase {
    const char* name;
    std::vector<std::string> steps;  // "key:Backspace", "key:Left", "compose:..." or typed text
    std::string result;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const SelectedEditCase& c, std::ostream* os) { *os << c.name; }

class InputFieldSelectAllTest : public InputFieldTest, public ::testing::WithParamInterface<SelectedEditCase> {};

TEST_P(InputFieldSelectAllTest, TheFirstKeyDecidesWhatBecomesOfTheSelection) {
    field->SetTextWithoutNotify("PLAYER");
    // SelectAll works only during an edit, so the field is activated first.
    field->ActivateInputField();
    field->SelectAll();
    EXPECT_TRUE(field->allSelected());
    EXPECT_EQ(text->text(), "PLAYER") << "no caret inside a selection";
    for (const std::string& step : GetParam().steps) {
        // A step that matches none of these forms is typed as it stands, so a misspelt key name
        // would end up in the text.
        if (step == "key:Backspace") es->KeyDown(UIKey::Backspace);
        else if (step == "key:Delete") es->KeyDown(UIKey::Delete);
        else if (step == "key:Left") es->KeyDown(UIKey::Left);
        else if (step.rfind("compose:", 0) == 0) es->TextComposition(step.substr(8));
        else es->TextInput(step);
    }
    EXPECT_FALSE(field->allSelected());
    EXPECT_EQ(field->text(), GetParam().result);
}

// In AComposedLetterReplacesIt the composition comes first, then the committed letter, and
// "PLAYER" is gone. In the last case Left drops the selection but not the text, so S lands at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldSelectAllTest,
    ::testing::Values(SelectedEditCase{"TypingReplacesIt", {"Zo\xC3\xAB 42"}, "Zo\xC3\xAB 42"},
                      SelectedEditCase{"LetterByLetter", {"Z", "o", "\xC3\xAB", " ", "4", "2"}, "Zo\xC3\xAB 42"},
                      SelectedEditCase{"AComposedLetterReplacesIt", {"compose:\xC2\xA8", "\xC3\xAB", "l"}, "\xC3\xABl"},
                      SelectedEditCase{"BackspaceClearsIt", {"key:Backspace"}, ""},
                      SelectedEditCase{"DeleteClearsIt", {"key:Delete"}, ""},
                      SelectedEditCase{"ACaretKeyKeepsItAndTypingAdds", {"key:Left", "S"}, "PLAYERS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, TheSelectionEndsWithTheEdit) {
    field->SetTextWithoutNotify("PLAYER");
    field->SelectAll();
    EXPECT_FALSE(field->allSelected()) << "nothing is selected in a field not being edited";
    field->ActivateInputField();
    field->SelectAll();
    field->DeactivateInputField();
    EXPECT_FALSE(field->allSelected());
    // Editing again does not bring the old selection back: S is added to "PLAYER" instead of
    // replacing it.
    field->ActivateInputField();
    es->TextInput("S");
    EXPECT_EQ(field->text(), "PLAYERS");
}

}  // namespace
}  // namespace lg
