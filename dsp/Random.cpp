/*
 * Per-thread 32-bit state: Srand sets it, RandState reads it, and Rand advances it and returns
 * bits 16 to 30.
 */
#include "dsp/Random.h"

#include <cstdint>

namespace Morvane {

namespace {
thread_local std::uint32_t randState = 1;
}

void Srand(unsigned int seed)
{
    randState = static_cast<std::uint32_t>(seed);
}

unsigned int RandState()
{
    return randState;
}

int Rand()
{
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFFu);
}

} // namespace Morvane
