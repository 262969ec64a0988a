/*
 * Implements the parts of Component that need the engine or the game object. Routines and timed
 * calls are kept by the Engine and keyed by this component; starting them requires a current
 * engine, while stopping or querying them does nothing or returns false without one.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace lg {

RectTransform& Component::rectTransform() const { return gameObject_->rect(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive or destroyed object just the flag changes, and no hook runs here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled && !enableCalled_) {
        if (!awoken_) { awoken_ = true; Awake(); }
        // Set before the hook, so that an OnEnable which disables its own component still gets the
        // matching OnDisable.
        enableCalled_ = true;
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
        // Disabling ends the routines after OnDisable has run; pending Invoke calls are not
        // cancelled here.
        if (Engine* e = Engine::CurrentOrNull()) e->StopAllRoutines(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Error("[Routine] Cannot start a routine on " + (gameObject_ ? gameObject_->name() : std::string("?")) +
                   ": the component is not active and enabled");
        return 0;
    }
    return Engine::Current().StartRoutineFor(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (Engine* e = Engine::CurrentOrNull()) e->StopRoutine(this, id);
}
void Component::StopAllRoutines() {
    if (Engine* e = Engine::CurrentOrNull()) e->StopAllRoutines(this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    // The rate of -1 marks a call that does not repeat.
    Engine::Current().AddInvoke(this, name, delay, -1.0f, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    Engine::Current().AddInvoke(this, name, delay, rate, std::move(fn));
}
void Component::CancelInvoke() {
    // A null name means all of this component's timed calls; the overload below passes one name.
    if (Engine* e = Engine::CurrentOrNull()) e->CancelInvoke(this, nullptr);
}
void Component::CancelInvoke(std::string_view name) {
    if (Engine* e = Engine::CurrentOrNull()) e->CancelInvoke(this, &name);
}
bool Component::IsInvoking(std::string_view name) const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->IsInvoking(this, &name);
}
bool Component::IsInvoking() const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->IsInvoking(this, nullptr);
}

}  // namespace lg
