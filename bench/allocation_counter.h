#pragma once
// Counts the program's heap allocations (every global operator new), so that a benchmark can report
// what a frame allocates. Linked into the benchmarks that include this header, and only those.

namespace lg::bench {

/// Allocations made since the program started; the difference over the measured frames is theirs.
long long Allocations();

}  // namespace lg::bench
