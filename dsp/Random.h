#pragma once

namespace Morvane {

// The pseudo-random sequence the curves are built from:
// state := state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
// Each thread has its own state, as the platform's rand had, so curves come out
// identical whichever thread builds them. Never use the C library's rand here.
constexpr int kRandMax = 0x7FFF;

void Srand(unsigned int seed);
int Rand();
// The calling thread's state: Srand(RandState()) continues the sequence from here.
unsigned int RandState();

} // namespace Morvane
