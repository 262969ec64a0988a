#pragma once
// The engine: one frame is Engine::Step(dt). Its order is fixed and written down only here:
//   1. time advances by dt
//   2. pending additive scene loads; input hooks (the platform feeds pointer events)
//   3. Start for components that have not started
//   4. Update
//   5. routines that are due
//   6. delayed calls (Invoke / InvokeRepeating) that are due
//   7. LateUpdate
//   8. layout hooks (UI layout rebuild)
//   9. render hooks
//  10. deferred destruction
// The SDL backend calls Step in real time; tests call it with a fixed dt and no window.
//
// Between frames the engine says when the next one can differ (SecondsUntilNextFrame): at once
// while something moves or waits a frame, at the earliest due routine, delayed call or requested
// time otherwise, never when all is still. A real-time loop sleeps until then or until input
// arrives, and moves the clock on by the time slept (AdvanceClock) so every wait stays on time.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace lg {

class Component;
class GameObject;

/// Where a hook runs within a frame.
enum class FramePhase { Input = 0, Layout = 1, Render = 2 };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine; asserts that one exists.
    static Engine& Current();
    static Engine* CurrentOrNull();

    /// Runs one frame of dt seconds.
    void Step(float dt);

    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    std::int64_t frameCount() const { return frameCount_; }

    SceneManager& scenes() { return scenes_; }
    /// A root object in the active scene (a scene named "main" is made if none is loaded).
    GameObject& CreateObject(std::string name);

    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);
    /// A platform service's poll (HTTP, social login), run in the input phase of every frame of
    /// this engine: added the first time the service asks, by its name, and once only however
    /// often it asks; it goes with the engine.
    void EnsurePollHook(std::string_view service, std::function<void()> poll);

    /// Sends OnApplicationPause(paused) to every live component of an active object.
    void SendApplicationPause(bool paused);
    /// Sends OnApplicationQuit to every live component (once per engine).
    void SendApplicationQuit();
    /// Asks the main loop to end after this frame (Application::Quit lands here).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// The next frame may differ (something moved, changed or arrived): step it without waiting.
    /// Holds for the frame after the current one; whatever keeps moving asks again each frame.
    void RequestFrame() { frameRequested_ = true; }
    /// A frame is due `seconds` of game time from now (a timer, a blinking caret, a spawner).
    void RequestFrameIn(double seconds);
    /// Seconds of game time until a frame is due: 0 when the next must be stepped at once,
    /// infinity when nothing is due and only input can change the picture.
    double SecondsUntilNextFrame() const;
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    /// Moves the game clock on by `seconds` without running a frame (the time a loop slept):
    /// routines' and delayed calls' waits count down; what falls due runs in the next Step.
    void AdvanceClock(double seconds);

    /// Requested frames per second (-1: platform default).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    /// Destroys everything now (scene teardown outside a frame, e.g. at exit).
    void DestroyAll();

    // Internal: used by GameObject / Component.
    void RegisterComponent(Component* c);
    void QueueDestroy(GameObject* g);
    void QueueDestroy(Component* c);
    RoutineId StartRoutineFor(Component* owner, Routine routine);
    void StartChildRoutine(Routine child, std::shared_ptr<bool>* doneFlagOut);
    void StopRoutine(Component* owner, RoutineId id);
    void StopAllRoutines(Component* owner);
    void AddInvoke(Component* owner, std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(Component* owner, const std::string_view* name);
    bool IsInvoking(const Component* owner, const std::string_view* name) const;
    const std::vector<Component*>& liveComponents() const { return components_; }

private:
    struct RoutineEntry;
    struct InvokeEntry;
    struct HookEntry {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };

    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunRoutines();
    void RunInvokes();
    void FlushDestroyed();
    void TearDownComponent(Component* c);
    void ResumeEntry(std::size_t index);
    void SweepDeadRoutines();

    float deltaTime_ = 0;
    double time_ = 0;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    bool frameRequested_ = true;
    std::vector<double> dueTimes_;

    SceneManager scenes_;
    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineEntry* running_ = nullptr;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    std::vector<std::unique_ptr<HookEntry>> hooks_;
    std::vector<std::string> pollHooks_;  ///< the services whose poll hook is added
    int nextHookId_ = 1;
    int hookDepth_ = 0;
    Engine* previous_ = nullptr;
};

/// Frame clock of the current engine.
struct Time {
    static float deltaTime() { return Engine::Current().deltaTime(); }
    static double time() { return Engine::Current().time(); }
    static std::int64_t frameCount() { return Engine::Current().frameCount(); }
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components_) {
        if (!c || c->IsDestroyed()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (!c || c->IsDestroyed()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace lg
