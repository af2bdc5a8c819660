#pragma once

// Counts the heap allocations of the whole test program: linking this in
// replaces the global operator new. Tests take the count before and after a
// call that must not allocate (audio-thread paths).
namespace SkarnTest {

long AllocationCount();

} // namespace SkarnTest
