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
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/coroutine.h"

namespace lg {

/// Resume on the next frame.
struct NextFrame {};
/// Resume once this many seconds of frame time have passed, counted from the next frame.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
};
/// Resume on the first frame (from the next one) on which the predicate holds.
///
/// The predicate must own nothing: capture the routine's own locals by reference (`[&grid]`; they
/// live in the routine's frame for the whole wait) or plain values, never a `Ref`, `shared_ptr` or
/// string by value. GCC 12 destroys a lambda (or any aggregate) built inside a `co_await` operand
/// twice, once from a stale copy, so an owning capture gives back its share twice. The constraint
/// makes that a compile error instead of a heap corruption some levels later.
template <class F>
    requires std::is_trivially_destructible_v<F> && std::is_invocable_r_v<bool, F&>
struct WaitUntil {
    F predicate;
    explicit WaitUntil(F p) : predicate(p) {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

class Routine;

namespace detail {

enum class WaitKind { None, Frame, Seconds, Until, Child };

struct RoutineState {
    WaitKind kind = WaitKind::None;
    float remaining = 0;
    std::function<bool()> until;
    std::shared_ptr<void> held;  // the poll awaitable being waited on
    std::shared_ptr<bool> childDone;
    bool done = false;
    std::shared_ptr<bool> doneFlag = std::make_shared<bool>(false);
};

// An awaitable with `Ready()` and `Take()`. It has to be built by a constructor or handed back by a
// function (`co_await http.Get(url)`), never brace-initialised in the operand: an aggregate
// temporary there is destroyed twice (see WaitUntil).
template <class A>
concept PollAwaitable = !std::is_aggregate_v<std::remove_cvref_t<A>> && requires(A& a) {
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
        // What a wait needs is kept here, in the promise, and every awaiter handed back owns
        // nothing (trivially destructible), so no temporary of a `co_await` can own a share of
        // anything: GCC 12 may destroy such a temporary twice.
        Suspend await_transform(NextFrame) {
            state.kind = detail::WaitKind::Frame;
            return {};
        }
        Suspend await_transform(WaitSeconds w) {
            state.kind = detail::WaitKind::Seconds;
            state.remaining = w.seconds;
            return {};
        }
        template <class F>
        Suspend await_transform(const WaitUntil<F>& w) {
            state.kind = detail::WaitKind::Until;
            state.until = w.predicate;
            return {};
        }
        Suspend await_transform(Routine&& child);

        template <detail::PollAwaitable A>
        auto await_transform(A&& a) {
            using T = std::decay_t<A>;
            using R = std::decay_t<decltype(std::declval<T&>().Take())>;
            auto held = std::make_shared<T>(std::forward<A>(a));
            T* inner = held.get();
            state.held = std::move(held);
            struct Awaiter {
                T* inner;
                promise_type* p;
                bool await_ready() { return inner->Ready(); }
                void await_suspend(std::coroutine_handle<>) {
                    p->state.kind = detail::WaitKind::Until;
                    T* self = inner;
                    p->state.until = [self] { return static_cast<bool>(self->Ready()); };
                }
                R await_resume() {
                    p->state.until = nullptr;
                    auto keep = std::move(p->state.held);  // released when the result is out
                    if constexpr (std::is_void_v<R>) {
                        inner->Take();
                    } else {
                        return inner->Take();
                    }
                }
            };
            static_assert(std::is_trivially_destructible_v<Awaiter>);
            return Awaiter{inner, this};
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
