#pragma once
#include <cstdint>

namespace hox {

// How long Ivra's output goes on once its input has stopped: the filters in the signal ring
// out from the states the input left. Each tail runs until the filter's response has fallen
// 120 dB below the level it held when the input stopped, and stays below.
struct Tails {
    uint32_t dcFilter = 0;  // the 5 Hz DC filter
    uint32_t crossover = 0; // bass mono's crossover, at its lowest frequency
    uint32_t both = 0;      // the DC filter's ringing through the crossover
};

// [main-thread] The tails at a rate; the crossover's at `lowestCrossover` Hz, the longest it
// rings, so that moving Mono Below never changes what a host is told.
Tails tailsAt(double sampleRate, double lowestCrossover);

} // namespace hox
