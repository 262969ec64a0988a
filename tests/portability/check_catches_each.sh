#!/usr/bin/env bash
# Each line below, alone in a source file, must fail the portability check; the allowed ones pass.
set -uo pipefail
check="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0
while IFS= read -r line; do
  printf '%s\n' "$line" >"$dir/case.cpp"
  if bash "$check" "$dir" >/dev/null; then echo "not caught: $line"; failures=$((failures + 1)); fi
done <<'CASES'
#include <format>
std::string s = std::format("{}", 1);
#include <ranges>
std::ranges::sort(v);
auto odd = v | std::views::filter(f);
std::jthread worker(f);
auto here = std::source_location::current();
std::to_chars(p, e, 1.5, std::chars_format::fixed);
std::to_chars(p, e, static_cast<double>(x));
float f = std::bit_cast<float>(bits);
auto a = std::make_unique_for_overwrite<int[]>(8);
#include <coroutine>
CASES
while IFS= read -r line; do
  printf '%s\n' "$line" >"$dir/case.cpp"
  if ! bash "$check" "$dir" >/dev/null; then echo "wrongly refused: $line"; failures=$((failures + 1)); fi
done <<'CASES'
// std::format is missing in the browser build, so this uses snprintf
auto [end, ec] = std::to_chars(p, e, 42);
std::sort(v.begin(), v.end());
#include "engine/core/coroutine.h"
CASES
[ $failures -eq 0 ] && echo "every construct caught, the allowed ones pass"
exit $((failures > 0))
