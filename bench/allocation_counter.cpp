#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// GCC cannot tell that these replace the global pair and warns about malloc/free behind new/delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lg::bench {

long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace lg::bench
