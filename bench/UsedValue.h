#pragma once

#include <benchmark/benchmark.h>

// Marks a result as used, so that the work that made it stays, and leaves the result as it was.
// DoNotOptimize of a non-const variable tells the compiler that the variable may change; g++ may then
// read a small value from one place and take the variable's new value from another stack slot, so that
// a result checked after the timed loop holds whatever that slot held (a formula that solves to 6 was
// checked as 0). A value read again goes through the read-only form.
template <class T>
void MarkUsed(const T& value) {
    benchmark::DoNotOptimize(value);
}
