#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    es->TextInput("X");
    EXPECT_EQ(field->text(), "") << "typing reaches only a focused field";
    Tap(540, 960);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(es->wantsTextInput());
    EXPECT_FALSE(placeholder->enabled());
    es->TextInput("Zo");
    es->TextInput("é");
    EXPECT_EQ(field->text(), "Zoé");
    EXPECT_EQ(text->text(), "Zoé|");
    es->KeyDown(UIKey::Backspace);
    EXPECT_EQ(field->text(), "Zo");
    es->KeyDown(UIKey::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(text->text(), "Zo");
    EXPECT_EQ(log, (std::vector<std::string>{"value:Zo", "value:Zoé", "value:Zo", "submit:Zo", "end:Zo"}));
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    Tap(540, 960);
    es->TextInput("ab");
    Tap(540, 300);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"value:ab", "end:ab"}));
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled()) << "an empty field shows its placeholder";
}

TEST_F(InputFieldTest, LimitAndContentType) {
    field->SetCharacterLimit(4);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    Tap(540, 960);
    es->TextInput("-1a2b345");
    EXPECT_EQ(field->text(), "-123");
    field->SetContentType(InputField::ContentType::Password);
    es->KeyDown(UIKey::Backspace);
    EXPECT_EQ(text->text(), "***|");
}

TEST_F(InputFieldTest, CaretBlinks) {
    field->SetCaretBlinkRate(1);  // one blink a second: shown for the first half
    Tap(540, 960);
    es->TextInput("a");
    EXPECT_EQ(text->text(), "a|");
    for (int i = 0; i < 30; ++i) engine.Step(0.02f);
    EXPECT_EQ(text->text(), "a");
    for (int i = 0; i < 25; ++i) engine.Step(0.02f);
    EXPECT_EQ(text->text(), "a|");
}

}  // namespace
}  // namespace lg
