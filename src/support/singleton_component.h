#pragma once
// Single-instance components. Every manager that exists once derives from SingletonComponent and
// names its lookup rule in its declaration, so the rule is read where the class is declared:
//
//     class GameManager : public SingletonComponent<GameManager> ...                      first wins
//     class CommonMgr : public SingletonComponent<CommonMgr, InstanceRule::CreateOnFirstUse> ...
//     class DataMgr : public SingletonComponent<DataMgr, InstanceRule::SetOnCreation> ...
//
// The instance is kept as a Ref to the component and read as T only once T is built, so taking
// it in the base's constructor never treats a half-made object as a T.
#include <cassert>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "src/support/type_name.h"

namespace lg {

/// How a single-instance component becomes the instance and how it is found.
enum class InstanceRule {
    /// The first one created is the instance; a later one logs "[SingletonComponent] Instance
    /// already set for type T" and stays out. Instance() falls back to a search of the loaded
    /// scenes, else logs "[SingletonComponent] Returning null instance for component of type T."
    /// and returns nullptr.
    FirstInstanceWins,
    /// Instance() returns the stored one if it still exists, else one found in the loaded scenes
    /// (stored, not initialised), else a new object named after T with the component, stored and
    /// initialised with its Init(). Creating one by hand does not make it the instance; a
    /// component that should claim the slot when it is made calls TakeInstanceSlot().
    CreateOnFirstUse,
    /// Every one created becomes the instance, replacing the one before; the instance is the
    /// public static field `instance`, which reads empty once its component is gone.
    SetOnCreation,
};

/// A component handle read as T; stored as the component so that it can be taken while T is still
/// being built.
template <class T>
class InstanceRef {
public:
    T* get() const { return static_cast<T*>(ref_.get()); }
    explicit operator bool() const { return ref_.get() != nullptr; }
    T* operator->() const {
        assert(get() && "instance used after its component was destroyed");
        return get();
    }
    T& operator*() const { return *operator->(); }
    operator Ref<T>() const { return Ref<T>(get()); }
    bool operator==(const T* other) const { return get() == other; }

    void Set(Component* component) { ref_ = Ref<Component>(component); }
    void reset() { ref_.reset(); }
    /// Stored and not yet marked for destruction.
    bool Live() const { return ref_ && !ref_->IsDestroyed(); }

private:
    Ref<Component> ref_;
};

namespace detail {

/// What the rules that keep their instance in a slot share.
template <class T>
class SlottedInstance : public Component {
public:
    /// True when an instance is stored and still exists (nothing is searched, made or logged).
    static bool Exists() { return Slot().Live(); }

protected:
    bool IsTheInstance() const { return Slot().get() == static_cast<const Component*>(this); }

    static InstanceRef<T>& Slot() {
        static InstanceRef<T> slot;
        return slot;
    }
    /// One found in the loaded scenes (inactive ones too), now stored as the instance; or nullptr.
    static T* AdoptFromScenes() {
        Engine* engine = Engine::CurrentOrNull();
        T* found = engine ? engine->FindObjectOfType<T>(true) : nullptr;
        if (found) Slot().Set(found);
        return found;
    }
};

}  // namespace detail

template <class T, InstanceRule Rule = InstanceRule::FirstInstanceWins>
class SingletonComponent;

template <class T>
class SingletonComponent<T, InstanceRule::FirstInstanceWins> : public detail::SlottedInstance<T> {
    using Base = detail::SlottedInstance<T>;

public:
    SingletonComponent() {
        if (Base::Slot().Live()) {
            Log::Warning("SingletonComponent", "Instance already set for type " + TypeName<T>());
            return;
        }
        Base::Slot().Set(this);
    }

    /// The registered instance, else one found in the loaded scenes, else nullptr (logged).
    static T* Instance() {
        if (Base::Slot().Live()) return Base::Slot().get();
        if (T* found = Base::AdoptFromScenes()) return found;
        Log::Warning("SingletonComponent", "Returning null instance for component of type " + TypeName<T>() + ".");
        return nullptr;
    }
};

template <class T>
class SingletonComponent<T, InstanceRule::CreateOnFirstUse> : public detail::SlottedInstance<T> {
    using Base = detail::SlottedInstance<T>;

public:
    /// The one instance, found or made on first use (see InstanceRule::CreateOnFirstUse).
    static T* Instance() {
        if (Base::Slot().Live()) return Base::Slot().get();
        if (T* found = Base::AdoptFromScenes()) return found;
        T& created = Engine::Current().CreateObject(TypeName<T>()).template AddComponent<T>();
        Base::Slot().Set(&created);
        if constexpr (requires { created.Init(); }) created.Init();
        return &created;
    }

protected:
    /// Makes this component the instance unless another one still is; true when it now is.
    bool TakeInstanceSlot() {
        if (Base::Slot().Live()) return Base::IsTheInstance();
        Base::Slot().Set(this);
        return true;
    }
};

template <class T>
class SingletonComponent<T, InstanceRule::SetOnCreation> : public Component {
public:
    SingletonComponent() { instance.Set(this); }

    /// The latest one created; empty once it is gone.
    static inline InstanceRef<T> instance;
};

}  // namespace lg
