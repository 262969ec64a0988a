#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "ui_test_util.h"

namespace lg {
namespace {

using testing_ui::MakeCanvas;

// Offsets and lengths are bytes into displayText(), the string after rich text tags are removed,
// not into the string that was set.
std::vector<std::string> LineTexts(const Text& t) {
    std::vector<std::string> out;
    for (const TextLine& l : t.lines()) out.push_back(t.displayText().substr(l.begin, l.length));
    return out;
}

class TextTest : public ::testing::Test {
protected:
    TextTest() {
        canvas = &MakeCanvas(engine);
        GameObject& g = canvas->CreateChild("text");
        g.rect().SetSizeDelta({100, 100});
        text = &g.AddComponent<Text>();
        text->SetFontSize(20);  // headless: 10 units per letter, 24 per line
    }
    Engine engine;
    GameObject* canvas = nullptr;
    Text* text = nullptr;
};

TEST_F(TextTest, WrapsAtWordsAndBreaksLongWords) {
    text->SetText("ONE TWO THREE ABCDEFGHIJKLM\nEND");
    // Ten letters fit in the width of 100. Adding THREE to "ONE TWO" would need 13, so it wraps;
    // the 13-letter word fits on no line and is cut after ten.
    EXPECT_EQ(LineTexts(*text), (std::vector<std::string>{"ONE TWO", "THREE", "ABCDEFGHIJ", "KLM", "END"}));
    // 120 is more than the box's 100: by default lines beyond the box are kept.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 5 * 24);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 270);  // the widest paragraph, unwrapped
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    // Without wrapping a newline still starts a new line.
    EXPECT_EQ(LineTexts(*text), (std::vector<std::string>{"ONE TWO THREE ABCDEFGHIJKLM", "END"}));
}

TEST_F(TextTest, AnUnboundedLineIsCutToWhatAnyBoxCanShow) {
    // Headless letters are 10 units wide: a million of them would be a line of ten million units.
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text->SetText(std::string(1000000, 'W'));
    ASSERT_EQ(text->lines().size(), 1u);
    EXPECT_LE(text->lines()[0].width, Text::kMaxLineWidth);
    EXPECT_LE(text->lines()[0].length, Text::kMaxLineBytes);
    EXPECT_LE(text->preferredWidth(), Text::kMaxLineWidth);
    // Cut between characters, never inside one.
    std::string accents;
    // É takes two bytes, so an odd line length would mean a cut inside a character.
    for (int i = 0; i < 100000; ++i) accents += "\xC3\x89";
    text->SetText(accents);
    ASSERT_EQ(text->lines().size(), 1u);
    EXPECT_EQ(text->lines()[0].length % 2, 0u);
    // Wrapped text keeps no more than the laid-out limit.
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    std::string words;
    for (int i = 0; i < 50000; ++i) words += "WW ";
    text->SetText(words);
    std::size_t shown = 0;
    // Each wrapped line is short, so the limit shows only in the sum over the lines.
    for (const TextLine& l : text->lines()) shown += l.length;
    EXPECT_LE(shown, Text::kMaxLaidOutBytes);
}

TEST_F(TextTest, AlignmentPlacesLinesAndTruncateDropsWhatDoesNotFit) {
    text->SetText("AB\nABCD");
    text->SetAlignment(TextAnchor::LowerRight);
    ASSERT_EQ(text->lines().size(), 2u);
    // Line positions are measured from the box's top-left corner, with y downwards: AB is 20 wide,
    // so x is 100 - 20 = 80, and ABCD gives 60.
    EXPECT_FLOAT_EQ(text->lines()[0].x, 80);
    EXPECT_FLOAT_EQ(text->lines()[0].y, 100 - 48);
    EXPECT_FLOAT_EQ(text->lines()[1].x, 60);
    text->SetAlignment(TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(text->lines()[0].x, 40);
    // Two lines take 48, which leaves (100 - 48) / 2 = 26 above them.
    EXPECT_FLOAT_EQ(text->lines()[0].y, 26);
    text->SetText("A\nB\nC\nD\nE");
    text->SetVerticalOverflow(Text::VerticalWrapMode::Truncate);
    EXPECT_EQ(LineTexts(*text), (std::vector<std::string>{"A", "B", "C", "D"}));  // 4 x 24 fit in 100
}

TEST_F(TextTest, RichTextTagsAreNotShown) {
    // The lone "<" near the end opens no tag and has to survive.
    text->SetText("<color=#FF0000FF>[Ads] failed</color> a < b");
    EXPECT_EQ(text->displayText(), "[Ads] failed a < b");
    text->SetSupportRichText(false);
    EXPECT_EQ(text->displayText(), "<color=#FF0000FF>[Ads] failed</color> a < b");
}

TEST_F(TextTest, BestFitShrinksUntilItFits) {
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(8);
    text->SetResizeTextMaxSize(40);
    // Without wrapping, the width alone decides here. Best fit still respects the box, although
    // the mode would let a line run past it.
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text->SetText("ABCDEFGH");  // 8 letters in 100 units: at most 25 size
    EXPECT_EQ(text->effectiveFontSize(), 25);
}

struct TextSizeCase {
    const char* name;
    // Whether the text takes part in the global size scale at all.
    bool follows;
    float scale;
    float cap;  // 0: none set
    bool bestFit;
    const char* text;
    int drawnSize;
    // The size at scale 1; it differs from 20 only where best fit has already shrunk the text.
    int normalSize = 20;
};

class TextSizeTest : public TextTest, public ::testing::WithParamInterface<TextSizeCase> {
protected:
    // Restores the global scale after each case, even one that failed, so later tests lay out at
    // the normal size.
    ~TextSizeTest() override { Text::SetSizeScale(1); }
};

// The scaled size is reached only as far as the box and the cap allow. At 1.4 a size of 20 becomes
// 28, but eight letters would be 112 wide, so they stop at 25; a cap of 1.1 stops at 22. Twelve
// letters are 120 wide at 20 already and stay there. Best fit may go below: sixteen letters need
// 12, since 13 would make 104.
TEST_P(TextSizeTest, GrowsWithTheTextSizeAsFarAsItsBoxAllows) {
    const TextSizeCase& c = GetParam();
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text->SetFollowsTextSize(c.follows);
    if (c.cap > 0) text->SetTextSizeCap(c.cap);
    if (c.bestFit) {
        text->SetResizeTextForBestFit(true);
        text->SetResizeTextMinSize(8);
        text->SetResizeTextMaxSize(20);
    }
    text->SetText(c.text);
    // Reading the size lays the text out before the scale changes, so the next check would catch a
    // stale layout.
    EXPECT_EQ(text->effectiveFontSize(), c.normalSize) << "laid out at the normal size first";
    Text::SetSizeScale(c.scale);  // a text laid out already follows a change at once
    EXPECT_EQ(text->effectiveFontSize(), c.drawnSize);
    float widest = 0;
    for (const TextLine& l : text->lines()) widest = std::max(widest, l.width);
    // The drawn lines have to agree with the reported size. Counting bytes as letters works
    // because the cases are plain ASCII on one line.
    EXPECT_FLOAT_EQ(widest, 0.5f * static_cast<float>(c.drawnSize) * static_cast<float>(std::string(c.text).size()));
    Text::SetSizeScale(1);
    EXPECT_EQ(text->effectiveFontSize(), c.normalSize) << "and back";
}

// The box is 100 x 100; a headless letter is half its size wide, a line 1.2 x its size tall.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSizeTest,
    ::testing::Values(TextSizeCase{"NotFollowingStaysAtItsSize", false, 1.4f, 0, false, "ABC", 20},
                      TextSizeCase{"NormalIsItsOwnSize", true, 1, 0, false, "ABC", 20},
                      TextSizeCase{"LargestWithRoomGrows", true, 1.4f, 0, false, "ABC", 28},
                      TextSizeCase{"LargeWithRoomGrows", true, 1.2f, 0, false, "ABC", 24},
                      TextSizeCase{"AFullBoxKeepsItsOwnSize", true, 1.4f, 0, false, "ABCDEFGHIJ", 20},
                      TextSizeCase{"ANearlyFullBoxGrowsUntilFull", true, 1.4f, 0, false, "ABCDEFGH", 25},
                      TextSizeCase{"AnOverflowingTextNeverShrinksBelowItsSize", true, 1.4f, 0, false, "ABCDEFGHIJKL", 20},
                      TextSizeCase{"TheCapHoldsItBack", true, 1.4f, 1.1f, false, "ABC", 22},
                      TextSizeCase{"BestFitGrowsItsMostSize", true, 1.4f, 0, true, "ABC", 28},
                      TextSizeCase{"BestFitStillShrinksToItsBox", true, 1.4f, 0, true, "ABCDEFGHIJKLMNOP", 12, 12}),
    [](const ::testing::TestParamInfo<TextSizeCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, APreferredSizeIsMeasuredAtTheTextSize) {
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text->SetFollowsTextSize(true);
    text->SetText("ABCD");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 40);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24);
    Text::SetSizeScale(1.5f);
    // Size 30: four letters of 15 make 60, and a line is 30 x 1.2 = 36 tall.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 60);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 36);
    Text::SetSizeScale(0);  // refused: no size is drawn at nothing
    EXPECT_FLOAT_EQ(Text::sizeScale(), 1.5f);
    // TextTest does not restore the scale in its teardown, so the test does it here.
    Text::SetSizeScale(1);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 40);
}

// Twice as wide as the headless metrics, with one full font size per character, so a layout
// measured with the wrong ones shows up at once.
class WideMetrics : public IFontMetrics {
public:
    float MeasureWidth(std::string_view, int size, std::string_view t) override {
        return static_cast<float>(size) * static_cast<float>(Utf8Length(t));
    }
    float LineHeight(std::string_view, int size) override { return static_cast<float>(size); }
};

TEST_F(TextTest, InstalledMetricsReplaceTheHeadlessOnesAndRelayOut) {
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text->SetText("ABC");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 30);
    FontMetrics::Install(std::make_shared<WideMetrics>());
    // The text itself has not changed: 3 x 20 = 60 comes out only if the earlier layout is dropped
    // when metrics are installed.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 60);
    EXPECT_FLOAT_EQ(text->lines()[0].width, 60);
    // Null brings the headless metrics back, for this text and for later tests.
    FontMetrics::Install(nullptr);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 30);
}

TEST_F(TextTest, TurnedTextLinesFollowTheQuad) {
    // Anchored to the canvas's lower-left corner, the 100 x 100 box is centred on (500, 500) and
    // covers 450 to 550 each way.
    text->gameObject().rect().SetAnchors({0, 0}, {0, 0});
    text->gameObject().rect().SetAnchoredPosition({500, 500});
    text->gameObject().rect().SetLocalRotation(90);
    text->SetText("AB\nCD");
    const DrawList list = BuildDrawList(*canvas->GetComponent<Canvas>());
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& c = list.commands[0];
    // Turned a quarter counter-clockwise: the text's top-left corner is at the lower-left on screen,
    // and its lines run upwards.
    EXPECT_NEAR(c.quad.corners[0].x, 450, 1e-3);
    // The draw list counts y downwards from the top, hence 1920 - 450.
    EXPECT_NEAR(c.quad.corners[0].y, 1920 - 450, 1e-3);
    const Vec2 second = c.TextLineOrigin((*c.lines)[1]);
    // One line further down in the text is 24 units to the right on screen once it is turned.
    EXPECT_NEAR(second.x, 450 + 24, 1e-3);
    EXPECT_NEAR(second.y, 1920 - 450, 1e-3);
}

TEST(DrawListMoreTest, MirroredImagesRawImageUvAndCanvasOrder) {
    Engine engine;
    GameObject& back = MakeCanvas(engine, "back");
    GameObject& front = engine.CreateObject("front");
    // Created second but given the higher order, so the sorting order and not the age of the
    // canvas puts it last.
    front.AddComponent<Canvas>().SetSortingOrder(5);
    back.GetComponent<Canvas>()->SetSortingOrder(1);
    GameObject& m = front.CreateChild("mirrored");
    m.rect().SetLocalScale(Vec3{-1, 1, 1});
    m.AddComponent<Image>();
    GameObject& r = back.CreateChild("raw");
    RawImage& raw = r.AddComponent<RawImage>();
    raw.SetUvRect({0, 0, 1, 0.25f});  // the bottom quarter of the picture
    GameObject& clear = back.CreateChild("clear");
    clear.AddComponent<Image>().SetColor(Color(1, 1, 1, 0));
    DrawList list;
    BuildDrawListAll(list);
    // Three graphics exist, but the one with alpha 0 yields no command. The assertion also guards
    // the two indexed reads that follow.
    ASSERT_EQ(list.commands.size(), 2u) << "fully transparent graphics are left out";
    EXPECT_EQ(list.commands[0].source, &r) << "lower sorting order first";
    // RawImage counts v from the bottom and the draw list from the top, so the bottom quarter
    // starts at 1 - 0.25 = 0.75.
    EXPECT_EQ(list.commands[0].uv, Rect(0, 0.75f, 1, 0.25f));
    const DrawCommand& mc = list.commands[1];
    // A left-right mirror is expressed as a half turn plus a top-bottom flip, which keeps the
    // quad's size positive: (x, y) becomes (-x, -y) and then (-x, y).
    EXPECT_FLOAT_EQ(mc.quad.angle, 180);
    EXPECT_TRUE(mc.quad.flipVertical);
    EXPECT_EQ(mc.quad.size, Vec2(100, 100));
    // The canvas's centre is at 540 and the image is 100 wide, so the mirrored left edge lands at
    // 540 + 50.
    EXPECT_FLOAT_EQ(mc.quad.corners[0].x, 590);  // its own left edge drawn on the right
}

}  // namespace
}  // namespace lg
