#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define SKARN_HAS_MXCSR 1
#endif

// Flushes denormal results and inputs to zero for as long as it lives, then
// restores the caller's floating-point mode (and status flags). The control
// register is written only when it has to change: a write stalls the
// pipeline.
class DenormalGuard {
public:
    DenormalGuard()
    {
#ifdef SKARN_HAS_MXCSR
        saved = _mm_getcsr();
        if ((saved & kFlush) != kFlush) _mm_setcsr(saved | kFlush);
#endif
    }
    ~DenormalGuard()
    {
#ifdef SKARN_HAS_MXCSR
        if (_mm_getcsr() != saved) _mm_setcsr(saved);
#endif
    }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#ifdef SKARN_HAS_MXCSR
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    static constexpr unsigned kFlush = kFlushToZero | kDenormalsAreZero;
    unsigned saved = 0;
#endif
};
