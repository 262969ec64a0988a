/*
 * Drives the word list through its life on a board: Setup fills it with labels and starts a fade,
 * SetWordFound marks a label by its word, and Clear takes the labels away again. The list tests
 * share a fixture whose list draws on pooled labels, so hidden children stay under the container
 * and have to be told apart from those in use. The layout group and the single label are then
 * tested on a bare engine, with their objects wired by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "playfield_fixture.h"
#include "src/support/object_pool.h"

namespace lg {
namespace {

using testing_playfield::MakeBoard;
using testing_playfield::PlayfieldFixture;

class WordListTest : public PlayfieldFixture {
protected:
    // One row of fifteen letters holds the words end to end; the second number of an entry is its
    // starting column, so OWL at 9 covers columns 9 to 11. The entries are neither in grid order
    // nor alphabetical, so a list that sorted them would fail the order check.
    std::shared_ptr<Board> FiveWords() {
        return MakeBoard({"CATDOGEMUOWLBEE"}, {{"OWL", 0, 9, 1, 0},
                                               {"CAT", 0, 0, 1, 0},
                                               {"BEE", 0, 12, 1, 0},
                                               {"DOG", 0, 3, 1, 0},
                                               {"EMU", 0, 6, 1, 0}});
    }
    // Reads the labels in child order, which is the order the layout places them in, and skips
    // inactive ones. Each active child must carry a WordListItem, as the result of GetComponent is
    // used unchecked.
    std::vector<std::string> ShownWords() const {
        std::vector<std::string> out;
        for (const auto& c : list->wordListContainer->children())
            if (c->activeSelf()) out.push_back(c->GetComponent<WordListItem>()->wordText->text());
        return out;
    }
};

TEST_F(WordListTest, SetupShowsOneLabelPerWordInBoardOrderAndFadesIn) {
    list->Setup(FiveWords());
    EXPECT_EQ(ShownWords(), (std::vector<std::string>{"OWL", "CAT", "BEE", "DOG", "EMU"}));
    EXPECT_EQ(list->wordListItems().size(), 5u);
    // The labels in use come first under the container, the parked ones after them.
    for (int i = 0; i < list->wordListContainer->childCount(); ++i)
        EXPECT_EQ(list->wordListContainer->GetChild(i)->activeSelf(), i < 5) << i;
    for (const auto& [word, item] : list->wordListItems()) EXPECT_FALSE(item->IsFound()) << word;
    // No frame has run since Setup, so the fade still stands at its start.
    EXPECT_EQ(list->wordListOpacityGroup->alpha(), 0);
    Run(0.25f);
    const float half = list->wordListOpacityGroup->alpha();
    EXPECT_GT(half, 0.8f);  // easing out: 1 - (1 - 0.5)^3 = 0.875
    EXPECT_LT(half, 0.95f);
    // 0.25 + 0.26 = 0.51 s, just past the half second the fade lasts, so alpha must be exactly 1.
    Run(0.26f);
    EXPECT_EQ(list->wordListOpacityGroup->alpha(), 1);
}

TEST_F(WordListTest, DuplicateWordGetsOneLabelAndAWarning) {
    LogCapture log;
    list->Setup(MakeBoard({"CATCAT"}, {{"CAT", 0, 0, 1, 0}, {"CAT", 0, 3, 1, 0}}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[WordList] Board contains duplicate words. Word: CAT"));
    EXPECT_EQ(ShownWords(), (std::vector<std::string>{"CAT"}));
    // Labels are keyed by word, so both CAT entries share this one and a single call marks it.
    list->SetWordFound("CAT");
    EXPECT_TRUE(list->wordListItems().at("CAT")->IsFound());
}

TEST_F(WordListTest, MarkingAWordTheListDoesNotHoldIsAnError) {
    LogCapture log;
    list->Setup(FiveWords());
    list->SetWordFound("YAK");
    EXPECT_TRUE(log.Has(LogLevel::Error, "[WordList] Word does not exist in the word list: YAK"));
    for (const auto& [word, item] : list->wordListItems()) EXPECT_FALSE(item->IsFound()) << word;
    list->SetWordFound("EMU");
    list->SetWordFound("EMU");  // twice changes nothing further
    EXPECT_TRUE(list->wordListItems().at("EMU")->IsFound());
}

TEST_F(WordListTest, ClearReturnsTheLabelsAndHidesTheList) {
    list->Setup(FiveWords());
    // Lets the fade finish first, so that the zero alpha below comes from Clear and not from a
    // fade that had barely begun.
    Run(0.6f);
    list->Clear();
    EXPECT_TRUE(list->wordListItems().empty());
    EXPECT_TRUE(ShownWords().empty());
    EXPECT_EQ(list->wordListContainer->rect().size().y, 0);
    EXPECT_EQ(list->wordListOpacityGroup->alpha(), 0);
    list->Setup(FiveWords());
    EXPECT_EQ(list->wordListItemPool()->poolObjects().size(), 10u);  // the ten made at start-up
    EXPECT_EQ(ShownWords().size(), 5u);
}

/// Top-left corner of a child placed by a layout group, measured from the container's top-left.
Vec2 TopLeft(const RectTransform& child) {
    // Anchored y grows upwards, hence the negation. A 60 x 40 label with a centred pivot at (140,
    // -20) gives x = 140 - 30 = 110 and y = -(-20 + 20) = 0.
    const Vec2 size = child.sizeDelta();
    return {child.anchoredPosition().x - size.x * child.pivot().x,
            -(child.anchoredPosition().y + size.y * (1 - child.pivot().y))};
}

TEST(WordListLayoutGroupTest, ThreeLabelsWrapAfterTheOneThatReachesTheRowWidth) {
    Engine engine;
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>();
    GameObject& container = root.CreateChild("word_list_container");
    WordListLayoutGroup& layout = container.AddComponent<WordListLayoutGroup>();
    layout.spacing = 10;
    layout.rows = 2;
    std::vector<RectTransform*> labels;
    for (float w : {100.0f, 60.0f, 80.0f}) {
        GameObject& g = container.CreateChild("label");
        LayoutElement& e = g.AddComponent<LayoutElement>();
        e.SetPreferredWidth(w);
        e.SetPreferredHeight(40);
        labels.push_back(&g.rect());
    }
    // No frame is stepped here, so the rebuild has to be forced before positions can be read.
    LayoutRebuilder::ForceRebuildLayoutImmediate(container.rect());
    EXPECT_EQ(TopLeft(*labels[0]), (Vec2{0, 0}));
    EXPECT_EQ(TopLeft(*labels[1]), (Vec2{110, 0}));
    EXPECT_EQ(TopLeft(*labels[2]), (Vec2{0, 50}));
    EXPECT_FLOAT_EQ(labels[1]->sizeDelta().x, 60);
    // The spacing after the last label of a row counts too: 100 + 10 + 60 + 10 = 180.
    EXPECT_FLOAT_EQ(layout.preferredWidth(), 180);
    EXPECT_FLOAT_EQ(layout.preferredHeight(), 90);

    // A parked label has no size but still adds its spacing: W = (240 + 30) / 2 = 135.
    GameObject& parked = container.CreateChild("label");
    // The large width would show if it were counted: W would be (740 + 30) / 2 = 385 and all three
    // visible labels would fit in the first row. With 135 the row still ends after the second
    // label, as 110 < 135 <= 180.
    parked.AddComponent<LayoutElement>().SetPreferredWidth(500);
    parked.SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(container.rect());
    EXPECT_EQ(TopLeft(*labels[2]), (Vec2{0, 50}));
    EXPECT_FLOAT_EQ(layout.preferredWidth(), 180);
}

TEST(WordListItemTest, AFoundWordStepsBackAndANewBoardBringsItForward) {
    Engine engine;
    GameObject& g = engine.CreateObject("word_list_item");
    WordListItem& item = g.AddComponent<WordListItem>();
    item.wordText = &g.CreateChild("word_text").AddComponent<Text>();
    GameObject& mark = g.CreateChild("found");
    item.foundIndicator = &mark;
    CanvasGroup& group = g.AddComponent<CanvasGroup>();
    item.fadeGroup = &group;
    item.Setup("PRAIRIE DOG");
    engine.Step(0.01f);
    EXPECT_EQ(item.wordText->text(), "PRAIRIE DOG") << "shown as written, with its space";
    item.SetWordFound();
    // Gives the dimming 0.4 s to settle at foundAlpha.
    for (int i = 0; i < 40; ++i) engine.Step(0.01f);
    EXPECT_TRUE(item.IsFound());
    EXPECT_NEAR(group.alpha(), item.foundAlpha, 1e-3);
    // Reusing a label must restore full alpha at once; no frame runs before the checks.
    item.Setup("OWL");
    EXPECT_FALSE(item.IsFound());
    EXPECT_FLOAT_EQ(group.alpha(), 1);
}

}  // namespace
}  // namespace lg
