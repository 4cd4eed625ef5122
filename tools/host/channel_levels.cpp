/*
 * Folds blocks of samples into running totals held as doubles, from which the RMS and the mean can
 * be worked out at any point, giving 0 before the first frame.
 */
#include "tools/host/channel_levels.h"

#include <cmath>

namespace vel::host {

void ChannelLevels::add(const float* samples, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        double x = samples[i];
        // A single NaN or infinity would spoil both sums for good.
        if (!std::isfinite(x)) {
            ++nonFinite;
            continue;
        }
        peak = std::fmax(peak, std::fabs(x));
        sumSquares += x * x;
        sum += x;
    }
    frames += count;
}

double ChannelLevels::rms() const { return frames ? std::sqrt(sumSquares / static_cast<double>(frames)) : 0.0; }

double ChannelLevels::mean() const { return frames ? sum / static_cast<double>(frames) : 0.0; }

} // namespace vel::host
