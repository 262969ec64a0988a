#pragma once
// <coroutine> for every toolchain we build with. The C++ library of the browser build (Debian's
// emscripten) predates it and still keeps coroutines under <experimental/coroutine>; the names
// the engine uses are brought into std there, so routine code reads the same everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
