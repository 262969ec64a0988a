// UIEvent's listeners: called in the order added, over a snapshot so that a listener may add or
// remove others; a listener bound to an owner ends with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace lg::test {
namespace {

struct Owner : Object {};

TEST(UIEvent, AnOwnersListenerEndsWithTheOwner) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    auto owner = std::make_unique<Owner>();
    event.AddListener(*owner, [&](int v) { calls.push_back("owned " + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("free " + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(event.listenerCount(), 2u);
    owner.reset();
    EXPECT_EQ(event.listenerCount(), 1u) << "a dead owner's listener no longer counts";
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"owned 1", "free 1", "free 2"}));
}

TEST(UIEvent, AnOwnerGoneDuringACallIsNotCalledAfterwards) {
    UIEvent<> event;
    std::vector<std::string> calls;
    auto second = std::make_unique<Owner>();
    event.AddListener([&] {
        calls.push_back("first");
        second.reset();  // the owner of the next listener goes while the call walks its snapshot
    });
    event.AddListener(*second, [&] { calls.push_back("second"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(UIEvent, AnOwnedListenerCanStillBeRemovedByHand) {
    UIEvent<> event;
    Owner owner;
    int calls = 0;
    const int id = event.AddListener(owner, [&] { ++calls; });
    event.RemoveListener(id);
    event.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(event.empty());
}

}  // namespace
}  // namespace lg::test
