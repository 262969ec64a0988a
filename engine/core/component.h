#pragma once
// Component: behaviour attached to a GameObject, with the engine's lifecycle:
// Awake when added (or when its object is first active), OnEnable, Start before its first Update,
// Update and LateUpdate each frame, OnDisable, OnDestroy, OnApplicationPause(bool), OnApplicationQuit.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace lg {

class GameObject;
class RectTransform;
class Engine;

/// Base class of all behaviours. Owned by its GameObject; others hold Ref<T>.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    RectTransform& rectTransform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    /// Logs an error and does nothing when this component is not active and enabled.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls fn once after `delay` seconds of frame time (counted from the next frame).
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    /// Calls fn after `delay`, then every `rate` seconds, until cancelled.
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

}  // namespace lg

// GameObject completes the templates above.
#include "engine/core/game_object.h"
