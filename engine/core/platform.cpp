#include "engine/core/platform.h"

namespace lg {

Platform& Platform::Current() {
    static Platform platform;
    return platform;
}

void Platform::Reset() {
    std::vector<Slot> slots;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        slots.swap(slots_);
    }
    // A state going may still ask for another (a backend that logs on its way out): those are
    // made afresh and dropped with the next reset.
    while (!slots.empty()) slots.pop_back();
}

}  // namespace lg
