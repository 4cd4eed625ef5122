#pragma once
#include <cstdint>

namespace vel::host {

// Peak, RMS and mean of one channel, gathered block by block; notes any sample that is not
// finite.
struct ChannelLevels {
    double peak = 0.0;
    double sumSquares = 0.0;
    double sum = 0.0;
    uint64_t frames = 0;
    uint64_t nonFinite = 0;

    void add(const float* samples, uint32_t count);
    double rms() const;
    double mean() const;
};

} // namespace vel::host
