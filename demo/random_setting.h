#pragma once
#include <cstdint>

namespace vel {
class Params;
}

namespace hox {

// A small generator of its own, so a seed gives the same setting on every system and build.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // A whole number in [lo, hi], both included.
    int64_t between(int64_t lo, int64_t hi);

private:
    uint64_t state_;
};

// A new setting from the seed: gain in whole decibels from -18 to +6, balance and width in
// steps of 5 and 10, and now and then the phase flipped.
void diceDemoSetting(vel::Params& params, uint64_t seed);

// Nudges gain, balance and width a little from where they are. At least one of them always
// moves, so a mutate is never a step that changes nothing.
void mutateDemoSetting(vel::Params& params, uint64_t seed);

} // namespace hox
