#pragma once
// Frame-stepped routines: C++20 coroutines owned by a component and resumed by the engine once per
// frame, after Update. They stop when their owner is disabled or destroyed.
//
//   Routine Blink(Ref<Image> img) {
//       while (img) { img->SetEnabled(!img->enabled()); co_await WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink(image));
//
// Awaitables: NextFrame, WaitSeconds, WaitUntil(predicate), another Routine (runs it to its end),
// and any type with `bool Ready()` and `Take()` (an HTTP request, a scene load).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace lg {

/// Resume on the next frame.
struct NextFrame {};
/// Resume once this many seconds of frame time have passed, counted from the next frame.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
};
/// Resume on the first frame (from the next one) on which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};

class Routine;

namespace detail {

enum class WaitKind { None, Frame, Seconds, Until, Child };

struct RoutineState {
    WaitKind kind = WaitKind::None;
    float remaining = 0;
    std::function<bool()> until;
    std::shared_ptr<bool> childDone;
    bool done = false;
    std::shared_ptr<bool> doneFlag = std::make_shared<bool>(false);
};

template <class A>
concept PollAwaitable = requires(A& a) {
    { a.Ready() } -> std::convertible_to<bool>;
    a.Take();
};

}  // namespace detail

/// A frame-stepped coroutine. Move-only; hand it to Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        detail::RoutineState state;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state.done = true;
            *state.doneFlag = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame) {
            state.kind = detail::WaitKind::Frame;
            return {};
        }
        Suspend await_transform(WaitSeconds w) {
            state.kind = detail::WaitKind::Seconds;
            state.remaining = w.seconds;
            return {};
        }
        Suspend await_transform(WaitUntil w) {
            state.kind = detail::WaitKind::Until;
            state.until = std::move(w.predicate);
            return {};
        }
        Suspend await_transform(Routine&& child);

        template <detail::PollAwaitable A>
        auto await_transform(A&& a) {
            struct Awaiter {
                std::decay_t<A> inner;
                promise_type* p;
                bool await_ready() { return inner.Ready(); }
                void await_suspend(std::coroutine_handle<>) {
                    p->state.kind = detail::WaitKind::Until;
                    auto* self = &inner;
                    p->state.until = [self] { return static_cast<bool>(self->Ready()); };
                }
                decltype(auto) await_resume() { return inner.Take(); }
            };
            return Awaiter{std::forward<A>(a), this};
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

/// Identifies a started routine, for StopRoutine; 0 is "none".
using RoutineId = std::uint64_t;

}  // namespace lg
