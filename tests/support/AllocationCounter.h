#pragma once

// Counts the heap allocations of the whole test program, a loaded module's
// included: linking this in replaces the global operator new. Tests count
// over a call that must not allocate (audio-thread paths).
namespace SkarnTest {

long AllocationCount();
// Allocations between the two calls.
void StartCountingAllocations();
long StopCountingAllocations();
// Allocations the calling thread has made, for a path that must not
// allocate while other threads may.
long ThreadAllocationCount();

} // namespace SkarnTest
