#pragma once
// UIEvent: a list of listeners a widget calls (button clicks, value changes). Listeners may add or
// remove listeners while being called; the call walks a snapshot. A listener added with its owner
// ends with the owner: once the owner is destroyed it is never called again and its entry goes.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace lg {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener that lives as long as the event; returns an id for RemoveListener.
    int AddListener(Listener fn) { return Add(nullptr, std::move(fn)); }
    /// Adds a listener owned by `owner`: it may use the owner freely (a raw `this` included),
    /// since it is dropped when the owner is destroyed. Returns an id for RemoveListener.
    int AddListener(const Object& owner, Listener fn) { return Add(owner.refBlock(), std::move(fn)); }
    void RemoveListener(int id) {
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].id == id) {
                listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Whether a listener whose owner still lives is left.
    bool empty() const { return listenerCount() == 0; }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const Entry& e : listeners_) n += e.Alive() ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) const {
        std::erase_if(listeners_, [](const Entry& e) { return !e.Alive(); });
        if (listeners_.empty()) return;
        if (listeners_.size() == 1) {  // the common case: no snapshot needed
            Entry entry = listeners_.front();
            entry.fn(args...);
            return;
        }
        auto snapshot = listeners_;
        // An owner that an earlier listener of this call destroyed is not called after it.
        for (auto& l : snapshot)
            if (l.Alive()) l.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
        std::shared_ptr<RefBlock> owner;  ///< null: no owner, lives with the event
        bool Alive() const { return !owner || owner->target; }
    };
    int Add(std::shared_ptr<RefBlock> owner, Listener fn) {
        // Entries of owners that died are dropped here too, so a long-lived event does not gather them.
        std::erase_if(listeners_, [](const Entry& e) { return !e.Alive(); });
        listeners_.push_back({nextId_, std::move(fn), std::move(owner)});
        return nextId_++;
    }
    mutable std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace lg
