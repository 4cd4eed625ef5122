#pragma once
#include <cstdint>

namespace vel::platform {

// [main-thread] One fresh 32-bit value from the operating system's random device. Should the
// device fail, a value mixed from the clock and a counter stands in, so a caller always gets one.
uint32_t randomSeed();

} // namespace vel::platform
