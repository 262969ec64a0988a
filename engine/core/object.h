#pragma once
// Base of scene objects and components, and `Ref<T>`, the weak handle everyone but the owner holds.
// A Ref reads empty once its target is destroyed, so "if it still exists" is `if (ref)`.
#include <cassert>
#include <memory>
#include <type_traits>

namespace lg {

class Object;

/// Shared cell that outlives the object; it points back at the object until the object dies.
struct RefBlock {
    Object* target = nullptr;
};

/// Anything a Ref can point at.
class Object {
public:
    Object() : block_(std::make_shared<RefBlock>(RefBlock{this})) {}
    virtual ~Object() { block_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<RefBlock>& refBlock() const { return block_; }

private:
    std::shared_ptr<RefBlock> block_;
};

/// Weak handle to an Object-derived T; empty after the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : block_(target ? static_cast<const Object*>(target)->refBlock() : nullptr), ptr_(target) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : block_(other.block()), ptr_(other.get()) {}

    /// The target, or nullptr once it was destroyed.
    T* get() const { return block_ && block_->target ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { block_.reset(); ptr_ = nullptr; }
    const std::shared_ptr<RefBlock>& block() const { return block_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    std::shared_ptr<RefBlock> block_;
    T* ptr_ = nullptr;
};

}  // namespace lg
