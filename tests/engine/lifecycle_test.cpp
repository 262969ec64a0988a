/*
 * Runs an Engine by hand, one Step at a time, and compares what its components and hooks were
 * called with against exact lists. Recorder components write tag:callback strings through a global
 * pointer into the fixture's vector, so the events of several objects form one sequence. The
 * lookup, sibling and scene persistence tests read the object tree or Ref handles instead, and the
 * two hook tests make engines of their own and count calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace lg {
namespace {

// Set only between SetUp and TearDown. The fixture's engine is destroyed after TearDown, so any
// callback it sends then finds null here and is dropped.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
public:
    // On an active object Awake and OnEnable run inside AddComponent, so a tag set on the returned
    // reference is too late for them and they are logged as "r".
    std::string tag = "r";
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Add("Quit"); }
    void Add(const char* e) { if (g_events) g_events->push_back(tag + ":" + e); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> events;
    Engine engine;
};

TEST_F(LifecycleTest, FullOrderAcrossFramesAndDestruction) {
    GameObject& go = engine.CreateObject("a");
    Recorder& r = go.AddComponent<Recorder>();
    // No step has run yet: AddComponent itself woke and enabled the component. Start waits for the
    // first Step, where it comes just before the first Update.
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    engine.Step(0.1f);
    engine.Step(0.1f);
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationQuit();
    engine.SendApplicationQuit();  // only once
    Ref<Recorder> ref(r);
    // Destroy only marks the object. The next Step still gives it Update and LateUpdate, then
    // OnDisable and OnDestroy, and only after that does the Ref turn false.
    GameObject::Destroy(&go);
    EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
    engine.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                                "r:Update", "r:LateUpdate", "r:Pause(true)", "r:Pause(false)",
                                                "r:Quit", "r:Update", "r:LateUpdate", "r:OnDisable",
                                                "r:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectSleepsUntilActivated) {
    GameObject& parent = engine.CreateObject("p");
    parent.SetActive(false);
    // The child is active itself but sits under an inactive parent, which holds back even Awake.
    // Activating the parent brings Awake and OnEnable, and the step after it brings Start.
    GameObject& child = parent.CreateChild("c");
    child.AddComponent<Recorder>();
    engine.Step(0.1f);
    EXPECT_TRUE(events.empty());
    parent.SetActive(true);
    engine.Step(0.1f);
    // OnDisable is sent within this call: the list is compared with no step in between.
    parent.SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                                "r:OnDisable"}));
}

TEST_F(LifecycleTest, SceneBuildWiresBeforeAnyAwake) {
    // While the builder runs, Awake is held back, so tags and references set after AddComponent
    // are in place before any component wakes. That is why "built-a" comes ahead of a:Awake.
    // Afterwards the objects wake in creation order, each with its Awake and OnEnable together.
    engine.scenes().Register("s", [&](Scene& s) {
        Recorder& a = s.CreateRoot("a").AddComponent<Recorder>();
        a.tag = "a";
        events.push_back("built-a");
        Recorder& b = s.CreateRoot("b").AddComponent<Recorder>();
        b.tag = "b";
    });
    engine.scenes().LoadScene("s");
    EXPECT_EQ(events, (std::vector<std::string>{"built-a", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(LifecycleTest, FindReturnsActiveObjectsOnly) {
    GameObject& a = engine.CreateObject("target");
    GameObject& box = engine.CreateObject("box");
    box.CreateChild("nested");
    EXPECT_EQ(GameObject::Find("target"), &a);
    EXPECT_NE(GameObject::Find("nested"), nullptr);
    a.SetActive(false);
    box.SetActive(false);
    EXPECT_EQ(GameObject::Find("target"), nullptr);
    EXPECT_EQ(GameObject::Find("nested"), nullptr);
    // FindChild still reaches the child of an inactive object, unlike Find.
    EXPECT_EQ(box.FindChild("nested")->name(), "nested");
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoads) {
    engine.scenes().Register("one", [](Scene& s) { s.CreateRoot("level-object"); });
    engine.scenes().Register("two", [](Scene& s) { s.CreateRoot("other"); });
    engine.scenes().LoadScene("one");
    GameObject& keeper = engine.CreateObject("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper), gone(GameObject::Find("level-object"));
    engine.scenes().LoadScene("two");
    // Destruction waits for the end of a frame, so a step has to pass before the refs are read.
    engine.Step(0.1f);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
    EXPECT_NE(GameObject::Find("other"), nullptr);
}

TEST_F(LifecycleTest, DestroyDuringUpdateLetsOthersFinishTheFrame) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override { GameObject::Destroy(victim.get()); }
    };
    GameObject& k = engine.CreateObject("k");
    GameObject& v = engine.CreateObject("v");
    v.AddComponent<Recorder>().tag = "v";
    k.AddComponent<Killer>().victim = &v;
    // The kill happens in the middle of this step's Update walk, and v:OnDestroy as the last event
    // shows that the destruction was carried out before the same Step returned.
    engine.Step(0.1f);
    EXPECT_EQ(GameObject::Find("v"), nullptr);
    // The victim had already been walked (creation order): it finished the frame, then died.
    EXPECT_EQ(events.back(), "v:OnDestroy");
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdates) {
    GameObject& go = engine.CreateObject("a");
    Recorder& r = go.AddComponent<Recorder>();
    // Disabled before its first frame, the component has had Awake and OnEnable but no Start. The
    // first step skips it, and Start comes in the second, once it is enabled again.
    r.SetEnabled(false);
    engine.Step(0.1f);
    r.SetEnabled(true);
    engine.Step(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "r:Start",
                                                "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
    GameObject& root = engine.CreateObject("root");
    GameObject& a = root.CreateChild("a");
    GameObject& b = root.CreateChild("b");
    GameObject& c = root.CreateChild("c");
    // The order is now c, a, b, which puts b at index 2. Moving b under a then leaves root with
    // two children, and IsChildOf still holds because it looks past the direct parent.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    b.SetParent(&a);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(a.GetChild(0), &b);
    EXPECT_TRUE(b.IsChildOf(root));
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

TEST(EngineHooksTest, HooksRunInPhaseOrderAndMayAddOrRemoveHooks) {
    Engine engine;
    std::vector<std::string> calls;
    int late = 0;
    int selfId = 0;
    engine.AddHook(FramePhase::Render, [&] { calls.push_back("render"); });
    // The id is known only once AddHook has returned, so the lambda captures selfId by reference
    // and reads it later, during the step.
    selfId = engine.AddHook(FramePhase::Layout, [&] {
        calls.push_back("layout");
        engine.AddHook(FramePhase::Layout, [&] { ++late; });
        engine.RemoveHook(selfId);
    });
    engine.AddHook(FramePhase::Input, [&] { calls.push_back("input"); });
    engine.Step(0.1f);
    engine.Step(0.1f);
    // Render was added first yet runs last, so the phase decides the order. Layout is missing from
    // the second frame because its hook removed itself in the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "layout", "render", "input", "render"}));
    EXPECT_EQ(late, 1) << "a hook added during a walk first runs on the next frame";
}

TEST(EngineHooks, AServicePollIsHookedOncePerEngineHoweverOftenItAsks) {
    int polls = 0;
    {
        Engine engine;
        for (int i = 0; i < 3; ++i) engine.EnsurePollHook("http", [&] { ++polls; });
        engine.EnsurePollHook("social", [&] { polls += 10; });
        engine.Step(0.1f);
        // Three requests under "http" make one hook, which adds 1, and "social" adds 10.
        EXPECT_EQ(polls, 11);
    }
    // A later engine (perhaps at the same address) gets a hook of its own.
    Engine again;
    again.EnsurePollHook("http", [&] { ++polls; });
    again.Step(0.1f);
    // 11 + 1: the new engine hooked "http" again, and the first engine's "social" hook did not
    // run.
    EXPECT_EQ(polls, 12);
}

}  // namespace
}  // namespace lg
