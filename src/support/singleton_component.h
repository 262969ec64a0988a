#pragma once
// Single-instance components: the first one created becomes the instance of its type; a second one
// logs a warning and leaves the first in place. Instance() falls back to a search of the loaded scenes.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/support/type_name.h"

namespace lg {

template <class T>
class SingletonComponent : public Component {
public:
    SingletonComponent() {
        Ref<Component>& slot = Slot();
        if (slot) {
            Log::Warning("[SingletonComponent] Instance already set for type " + TypeName<T>());
            return;
        }
        slot = Ref<Component>(static_cast<Component*>(this));
    }

    /// The registered instance, else one found in the loaded scenes, else nullptr (logged).
    static T* Instance() {
        Ref<Component>& slot = Slot();
        if (slot && !slot->IsDestroyed()) return static_cast<T*>(slot.get());
        if (Engine* e = Engine::CurrentOrNull()) {
            if (T* found = e->FindObjectOfType<T>(true)) {
                slot = Ref<Component>(static_cast<Component*>(found));
                return found;
            }
        }
        Log::Warning("[SingletonComponent] Returning null instance for component of type " + TypeName<T>() + ".");
        return nullptr;
    }

    /// True when an instance is registered (no search, no log).
    static bool Exists() {
        Ref<Component>& slot = Slot();
        return slot && !slot->IsDestroyed();
    }

protected:
    bool IsTheInstance() const { return Slot().get() == static_cast<const Component*>(this); }

private:
    static Ref<Component>& Slot() {
        static Ref<Component> slot;
        return slot;
    }
};

}  // namespace lg
