#pragma once

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define VEL_HAS_MXCSR 1
#endif

namespace vel {

// Switches on flush-to-zero and denormals-are-zero for a scope, so decaying filter
// states never reach denormal numbers, and restores the caller's mode afterwards.
class ScopedFlushToZero {
public:
    ScopedFlushToZero()
    {
#ifdef VEL_HAS_MXCSR
        saved_ = _mm_getcsr();
        _mm_setcsr(saved_ | 0x8040u); // FTZ (bit 15) and DAZ (bit 6)
#endif
    }
    ~ScopedFlushToZero()
    {
#ifdef VEL_HAS_MXCSR
        _mm_setcsr(saved_);
#endif
    }
    ScopedFlushToZero(const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;

private:
    unsigned saved_ = 0;
};

} // namespace vel
