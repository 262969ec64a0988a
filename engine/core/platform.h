#pragma once
// Platform: the one owner of the platform services' state (the HTTP, application, social,
// analytics, preference store, picture decoder and audio backends, with what each keeps). Each
// service keeps its state here rather than in a static of its own, so the whole platform can be
// put back to its start in one place (a test, a second engine in one process).
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace lg {

class Platform {
public:
    /// The platform of this process.
    static Platform& Current();

    /// The state a service keeps, of its own type (private to the service); made on first use.
    template <class T>
    T& Get() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        for (Slot& slot : slots_)
            if (slot.type == std::type_index(typeid(T))) return *static_cast<T*>(slot.state.get());
        // Made before it is filed: making it may ask for another service's state first, which is
        // then filed first and so outlives it, as statics made in that order would.
        std::shared_ptr<void> state = std::make_shared<T>();
        T& made = *static_cast<T*>(state.get());
        slots_.push_back(Slot{std::type_index(typeid(T)), std::move(state)});
        return made;
    }

    /// Every service back to its start: backends dropped, settings forgotten, in the reverse of
    /// the order they were made.
    void Reset();

    Platform() = default;
    ~Platform() { Reset(); }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> state;
    };
    std::recursive_mutex mutex_;
    std::vector<Slot> slots_;
};

}  // namespace lg
