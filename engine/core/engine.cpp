/*
 * Runs the game frame by frame: Step moves the clock, walks components, coroutines and delayed
 * calls in a fixed order, and frees destroyed objects last. A coroutine runs at once when started
 * and later from RunRoutines; running_ marks the one executing, so that its frame is not freed
 * under it. Stopping or cancelling marks an entry dead, and erasing it is a separate step. Between
 * frames, SecondsUntilNextFrame and AdvanceClock let a loop sleep while waits stay on time.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cassert>
#include <exception>
#include <functional>
#include <unordered_set>

#include "engine/core/log.h"

namespace lg {

namespace {
// The innermost live engine. Each Engine keeps the one before it in previous_ and puts it back, so
// nested engines must end in reverse order.
Engine* g_current = nullptr;
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

// A started coroutine; the entry owns the frame behind handle until SweepDeadRoutines frees it.
// Test ownerRef before dereferencing owner, since the bare pointer by itself is only good for
// comparing.
struct Engine::RoutineEntry {
    RoutineId id = 0;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle handle;
    std::int64_t suspendFrame = 0;
    bool dead = false;
};

// A pending delayed call. A negative rate means it fires once, zero means again every frame, and a
// positive rate is the period in seconds.
struct Engine::InvokeEntry {
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    std::string name;
    float remaining = 0;
    float rate = -1;
    std::function<void()> fn;
    std::int64_t createdFrame = 0;
    bool dead = false;
};

// Rethrows the exception in flight to learn its type. It is logged and goes no further, so the
// other routines and the frame carry on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] A routine failed: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] A routine failed with an unknown error");
    }
}

// Runs when a routine awaits another. The child starts right here and runs to its first
// suspension. If it could not start (done stays null) or has already finished, no wait is
// recorded; otherwise the parent shares the child's flag, which outlives the child's frame.
Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& child) {
    std::shared_ptr<bool> done;
    Engine::Current().StartChildRoutine(std::move(child), &done);
    if (!done || *done) {
        state.kind = detail::WaitKind::None;
        return Suspend{true};
    }
    state.kind = detail::WaitKind::Child;
    state.childDone = done;
    return Suspend{false};
}

Engine::Engine() : previous_(g_current) { g_current = this; }

// Teardown callbacks may ask for Engine::Current(), so g_current is handed back only after
// DestroyAll.
Engine::~Engine() {
    DestroyAll();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no Engine exists");
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

GameObject& Engine::CreateObject(std::string name) {
    Scene* s = scenes_.ActiveScene();
    if (!s) {
        scenes_.scenes_.push_back(std::make_unique<Scene>("main"));
        s = scenes_.scenes_.back().get();
        s->MarkLoaded();
        scenes_.active_ = s;
    }
    return s->CreateRoot(std::move(name));
}

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back(std::make_unique<HookEntry>(HookEntry{nextHookId_, phase, std::move(hook)}));
    return nextHookId_++;
}

// The name is the key: a second call with the same name drops its poll function, even a different
// one.
void Engine::EnsurePollHook(std::string_view service, std::function<void()> poll) {
    if (std::find(pollHooks_.begin(), pollHooks_.end(), service) != pollHooks_.end()) return;
    pollHooks_.emplace_back(service);
    AddHook(FramePhase::Input, std::move(poll));
}

void Engine::RemoveHook(int id) {
    // A hook may remove hooks while hooks run: mark now, compact when no walk is under way.
    for (auto& h : hooks_)
        if (h->id == id) h->removed = true;
    if (hookDepth_ == 0)
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const auto& h) { return h->removed; }),
                     hooks_.end());
}

void Engine::RunHooks(FramePhase phase) {
    // Walk by index: hooks added during the walk wait for the next frame, nothing is copied.
    ++hookDepth_;
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n && i < hooks_.size(); ++i) {
        HookEntry* h = hooks_[i].get();  // stable even if the call adds hooks
        if (h->removed || h->phase != phase) continue;
        h->fn();
    }
    // A hook may start another walk. Only the outermost one erases removed hooks, so the indexes
    // of the walks around it stay valid.
    --hookDepth_;
    if (hookDepth_ == 0)
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const auto& h) { return h->removed; }),
                     hooks_.end());
}

void Engine::Step(float dt) {
    deltaTime_ = dt;
    time_ += dt;
    ++frameCount_;
    // Cleared before any callback runs, so a request made during this frame holds for the next.
    frameRequested_ = false;
    std::erase_if(dueTimes_, [this](double t) { return t <= time_ + kTimeEpsilon; });

    scenes_.RunPendingLoads();
    RunHooks(FramePhase::Input);
    RunStarts();

    // The count is taken up front, so components added by an Update wait a frame. Indexes survive
    // a growing list, and the second bound covers one that shrinks.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_ && c->started_ && c->isActiveAndEnabled()) c->Update();
    }

    RunRoutines();
    RunInvokes();

    const std::size_t m = components_.size();
    for (std::size_t i = 0; i < m && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_ && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }

    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Render);
    FlushDestroyed();
}


// Zero, negative and NaN all fail the test and ask for the very next frame. Due times are
// absolute: 0.5 asked at time 10 and 0.25 asked at 10.25 both give 10.5, stored once.
void Engine::RequestFrameIn(double seconds) {
    if (!(seconds > 0)) {
        frameRequested_ = true;
        return;
    }
    const double at = time_ + seconds;
    for (double t : dueTimes_)
        if (std::abs(t - at) <= kTimeEpsilon) return;  // asked again each frame: keep one
    dueTimes_.push_back(at);
}

// Takes the smallest wait: with a routine due in 0.4 s, a delayed call in 0.25 s and a requested
// time 1 s ahead, the answer is 0.25. Whatever must be looked at each frame gives 0.
double Engine::SecondsUntilNextFrame() const {
    if (frameRequested_ || scenes_.HasPendingLoads() || !destroyQueue_.empty() || !componentDestroyQueue_.empty())
        return 0;
    for (Component* c : components_)
        if (c && !c->destroyed_ && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) return 0;
    double next = kNever;
    for (double t : dueTimes_) next = std::min(next, t - time_);
    for (const auto& e : routines_) {
        if (e->dead || !e->ownerRef || !e->owner->isActiveAndEnabled()) continue;
        const auto& st = e->handle.promise().state;
        switch (st.kind) {
            case detail::WaitKind::None:
            case detail::WaitKind::Frame:
            case detail::WaitKind::Until: return 0;  // looks again next frame
            case detail::WaitKind::Seconds: next = std::min(next, static_cast<double>(st.remaining)); break;
            case detail::WaitKind::Child: break;  // the child routine has a wait of its own
        }
    }
    for (const auto& e : invokes_) {
        // Delayed calls, unlike routines, keep running while their owner is inactive. RunInvokes
        // applies the same test; if the two differed, a loop could sleep past a call.
        if (e->dead || !e->ownerRef || e->owner->IsDestroyed()) continue;
        next = std::min(next, static_cast<double>(e->remaining));
    }
    return std::max(next, 0.0);
}

// Counts waits down without resuming anything: 2 s left after a sleep of 1.9 s becomes 0.1 s,
// which the next Step's dt has to cover. dueTimes_ holds absolute times and needs no change.
void Engine::AdvanceClock(double seconds) {
    if (!(seconds > 0)) return;
    time_ += seconds;
    const auto s = static_cast<float>(seconds);
    for (auto& e : routines_) {
        if (e->dead || !e->handle) continue;
        auto& st = e->handle.promise().state;
        if (st.kind == detail::WaitKind::Seconds) st.remaining -= s;
    }
    for (auto& e : invokes_)
        if (!e->dead) e->remaining -= s;
}

// The size is read anew on each turn, so a component registered by another's Start can still start
// in this pass.
void Engine::RunStarts() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_ && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RegisterComponent(Component* c) { components_.push_back(c); }

// Takes over the handle and runs the body to its first suspension before returning, so the routine
// may already be finished when the caller gets its id. The id 0 reports an invalid routine.
RoutineId Engine::StartRoutineFor(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId_++;
    e->owner = owner;
    e->ownerRef = Ref<Component>(owner);
    e->handle = routine.Release();
    e->suspendFrame = frameCount_;
    RoutineId id = e->id;
    routines_.push_back(std::move(e));
    ResumeEntry(routines_.size() - 1);
    return id;
}

// The child gets the running routine's owner, so StopAllRoutines ends both. Outside a routine, or
// for an invalid child, the flag pointer is left untouched, which await_transform checks for.
void Engine::StartChildRoutine(Routine child, std::shared_ptr<bool>* doneFlagOut) {
    Component* owner = running_ ? running_->owner : nullptr;
    if (!owner || !child.valid()) return;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId_++;
    e->owner = owner;
    e->ownerRef = Ref<Component>(owner);
    e->handle = child.Release();
    e->suspendFrame = frameCount_;
    *doneFlagOut = e->handle.promise().state.doneFlag;
    routines_.push_back(std::move(e));
    ResumeEntry(routines_.size() - 1);
}

// Runs one routine until it suspends or ends. The body may start others and grow routines_, but e
// is a heap entry that stays put, and no sweep removes it while running_ is set.
void Engine::ResumeEntry(std::size_t index) {
    RoutineEntry* e = routines_[index].get();
    if (e->dead) return;
    RoutineEntry* previous = running_;
    running_ = e;
    Routine::Handle h = e->handle;
    auto& st = h.promise().state;
    st.kind = detail::WaitKind::None;
    st.until = nullptr;  // a finished wait keeps nothing its predicate captured
    st.childDone.reset();
    h.resume();
    running_ = previous;
    e->suspendFrame = frameCount_;
    if (h.promise().state.done) e->dead = true;
}

void Engine::RunRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->dead) continue;
        // An owner that is gone or inactive ends its routines for good; enabling it again does not
        // revive them.
        if (!e->ownerRef || !e->owner->isActiveAndEnabled()) {
            e->dead = true;
            continue;
        }
        if (e->suspendFrame >= frameCount_) continue;  // suspended this very frame
        auto& st = e->handle.promise().state;
        bool due = false;
        switch (st.kind) {
            case detail::WaitKind::None:
            case detail::WaitKind::Frame: due = true; break;
            case detail::WaitKind::Seconds:
                // A wait of 0.05 s at a dt of 0.02 goes to 0.03, 0.01 and -0.01, so it resumes in
                // the third frame.
                st.remaining -= deltaTime_;
                due = st.remaining <= kTimeEpsilon;
                break;
            case detail::WaitKind::Until: due = !st.until || st.until(); break;
            // A child's entry comes after its parent's, so a child that ends during this walk is
            // noticed by the parent next frame.
            case detail::WaitKind::Child: due = !st.childDone || *st.childDone; break;
        }
        if (due) ResumeEntry(i);
    }
    SweepDeadRoutines();
}

void Engine::SweepDeadRoutines() {
    if (running_) return;  // never free a frame that is executing
    for (auto& e : routines_) {
        if (e->dead && e->handle) {
            // The flag is reached through the promise, which lives inside the frame, so take a
            // share before destroy() frees it.
            auto done = e->handle.promise().state.doneFlag;
            e->handle.destroy();
            e->handle = {};
            *done = true;  // a parent waiting on a stopped child goes on
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->dead; }),
                    routines_.end());
}

// Called from inside a routine this only marks, as the sweep does nothing then. A routine that
// stops itself runs on to its next suspension and is not resumed after it.
void Engine::StopRoutine(Component* owner, RoutineId id) {
    for (auto& e : routines_)
        if (e->owner == owner && e->id == id) e->dead = true;
    SweepDeadRoutines();
}

void Engine::StopAllRoutines(Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner) e->dead = true;
    SweepDeadRoutines();
}

void Engine::AddInvoke(Component* owner, std::string_view name, float delay, float rate, std::function<void()> fn) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->ownerRef = Ref<Component>(owner);
    e->name = std::string(name);
    e->remaining = delay;
    e->rate = rate;
    e->fn = std::move(fn);
    e->createdFrame = frameCount_;
    invokes_.push_back(std::move(e));
}

// A null name matches all calls of the owner. Entries are only marked, so a delayed call may
// cancel others while RunInvokes is walking the list.
void Engine::CancelInvoke(Component* owner, const std::string_view* name) {
    for (auto& e : invokes_)
        if (e->owner == owner && (!name || e->name == *name)) e->dead = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string_view* name) const {
    for (auto& e : invokes_)
        if (!e->dead && e->owner == owner && (!name || e->name == *name)) return true;
    return false;
}

void Engine::RunInvokes() {
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n && i < invokes_.size(); ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->dead) continue;
        if (!e->ownerRef || e->owner->IsDestroyed()) { e->dead = true; continue; }
        if (e->createdFrame >= frameCount_) continue;
        e->remaining -= deltaTime_;
        if (e->remaining > kTimeEpsilon) continue;
        // Adding the period to what is left keeps the overshoot: at -0.03 with a rate of 0.1, the
        // next call is 0.07 s away. An entry fires at most once per frame.
        if (e->rate < 0) e->dead = true;
        else e->remaining += e->rate > 0 ? e->rate : 0.0f;
        auto fn = e->fn;  // the call may cancel or add invokes
        fn();
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& e) { return e->dead; }),
                   invokes_.end());
}

void Engine::QueueDestroy(GameObject* g) {
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.children_) mark(*c);
    };
    mark(*g);
    destroyQueue_.push_back(g);
}

void Engine::QueueDestroy(Component* c) { componentDestroyQueue_.push_back(c); }

// The first test stops a second teardown when both a component and its object are queued. Routines
// and delayed calls go last, so those started by OnDisable or OnDestroy are caught too.
void Engine::TearDownComponent(Component* c) {
    if (c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    StopAllRoutines(c);
    CancelInvoke(c, nullptr);
}

// Repeats until both queues are empty, because the callbacks may queue more. The order within a
// round matters: callbacks, then dropping bare pointers from components_, then freeing. Refs are
// tested before use since something queued twice may already be gone.
void Engine::FlushDestroyed() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();

        // Keep only the topmost queued objects; their subtrees go with them.
        std::unordered_set<GameObject*> queued(objects.begin(), objects.end());
        std::vector<Ref<GameObject>> tops;
        for (GameObject* g : objects) {
            bool nested = false;
            for (GameObject* p = g->parent(); p; p = p->parent())
                if (queued.count(p)) { nested = true; break; }
            if (!nested) tops.emplace_back(g);
        }
        std::vector<Ref<Component>> compRefs(comps.begin(), comps.end());

        // Lifecycle calls first, while everything is still in place.
        std::function<void(GameObject&)> teardown = [&](GameObject& o) {
            o.activeInHierarchy_ = false;
            std::vector<Component*> cs;
            for (auto& c : o.components_) cs.push_back(c.get());
            for (Component* c : cs) TearDownComponent(c);
            std::vector<GameObject*> kids;
            for (auto& k : o.children_) kids.push_back(k.get());
            for (GameObject* k : kids) teardown(*k);
        };
        for (auto& r : tops)
            if (r) teardown(*r);
        for (auto& r : compRefs)
            if (r) TearDownComponent(r.get());

        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [](Component* c) { return c->destroyed_; }),
                          components_.end());

        for (auto& r : compRefs) {
            if (!r) continue;
            Component* c = r.get();
            auto& list = c->gameObject_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& u) { return u.get() == c; }),
                       list.end());
        }
        for (auto& r : tops) {
            if (!r) continue;
            GameObject* g = r.get();
            auto& list = g->SiblingList();
            auto it = std::find_if(list.begin(), list.end(), [g](const auto& u) { return u.get() == g; });
            if (it != list.end()) {
                // Ownership is taken first, so the object's destructor runs after its slot has
                // left the list, not during the erase.
                std::unique_ptr<GameObject> dying = std::move(*it);
                list.erase(it);
            }
        }
    }
    scenes_.ReleaseUnloaded();
}

void Engine::SendApplicationPause(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_ && c->awoken_ && c->gameObject().activeInHierarchy()) c->OnApplicationPause(paused);
    }
}

void Engine::SendApplicationQuit() {
    if (quitSent_) return;
    // Set before the callbacks, so one that calls this again does not start a second round.
    quitSent_ = true;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_ && c->awoken_) c->OnApplicationQuit();
    }
}

void Engine::DestroyAll() {
    for (Scene* s : scenes_.LoadedScenes())
        for (auto& r : s->roots()) GameObject::Destroy(r.get());
    std::vector<std::string> names;
    for (auto& s : scenes_.scenes_) names.push_back(s->name());
    for (auto& n : names) scenes_.Unload(n);
    FlushDestroyed();
    // Routines and delayed calls of nobody.
    for (auto& e : routines_) e->dead = true;
    // The sweep below does nothing while running_ is set.
    running_ = nullptr;
    SweepDeadRoutines();
    invokes_.clear();
    scenes_.persistent_.reset();
    scenes_.unloading_.clear();
    scenes_.active_ = nullptr;
}

}  // namespace lg
