#pragma once
// UIEvent: a list of listeners a widget calls (button clicks, value changes). Listeners may add or
// remove listeners while being called; the call walks a snapshot.
#include <functional>
#include <utility>
#include <vector>

namespace lg {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].id == id) {
                listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        if (listeners_.size() == 1) {  // the common case: no snapshot needed
            Listener fn = listeners_.front().fn;
            fn(args...);
            return;
        }
        auto snapshot = listeners_;
        for (auto& l : snapshot) l.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace lg
