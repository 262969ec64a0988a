/*
 * Steps an engine in frames of 0.05 s and checks that the loading animation writes its queue of
 * texts in turn and keeps its place while disabled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "src/ui/loading_text_animation.h"

namespace lg {
namespace {

TEST(LoadingTextAnimationTest, CyclesEveryTenthOfASecondAndResumesWhereItStopped) {
    Engine engine;
    GameObject& go = engine.CreateObject("loading");
    Text& text = go.AddComponent<Text>();
    text.SetText("PLEASE WAIT");
    LoadingTextAnimation& anim = go.AddComponent<LoadingTextAnimation>();
    std::vector<std::string> seen;
    for (int i = 0; i < 14; ++i) {  // 0.05 s frames: a new text every second frame
        engine.Step(0.05f);
        seen.push_back(text.text());
    }
    // Changes fall on frames 2, 4, 6 and so on. Seven of them run through the four states once and
    // through three of the next round.
    EXPECT_EQ(seen, (std::vector<std::string>{"PLEASE WAIT", "LOADING.", "LOADING.", "LOADING..", "LOADING..",
                                              "LOADING...", "LOADING...", "LOADING..", "LOADING..", "LOADING.",
                                              "LOADING.", "LOADING..", "LOADING..", "LOADING..."}));
    anim.SetEnabled(false);
    // These 0.3 s would bring three changes if the animation were enabled.
    for (int i = 0; i < 6; ++i) engine.Step(0.05f);
    EXPECT_EQ(text.text(), "LOADING...");
    anim.SetEnabled(true);
    engine.Step(0.05f);
    // Frame 14 ended on a change, so the first frame after enabling is only half an interval.
    EXPECT_EQ(text.text(), "LOADING...");
    engine.Step(0.05f);
    EXPECT_EQ(text.text(), "LOADING..") << "goes on from the queue's place";
    engine.Step(0.05f);
    engine.Step(0.05f);
    EXPECT_EQ(text.text(), "LOADING.");
}

TEST(LoadingTextAnimationTest, QueueStartsWithTheFourStates) {
    Engine engine;
    GameObject& go = engine.CreateObject("loading");
    // Nothing steps the engine here, so the queue is seen in its starting order.
    go.SetActive(false);
    LoadingTextAnimation& anim = go.AddComponent<LoadingTextAnimation>();
    EXPECT_EQ(std::vector<std::string>(anim.loadingTextStates.begin(), anim.loadingTextStates.end()),
              (std::vector<std::string>{"LOADING.", "LOADING..", "LOADING...", "LOADING.."}));
}

}  // namespace
}  // namespace lg
