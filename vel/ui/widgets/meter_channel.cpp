#include "vel/ui/widgets/meter_channel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace vel::ui {

namespace {

// A cell that is not a number says nothing about the level; an infinite one is read as the
// largest finite magnitude, so the bar still falls back instead of staying at infinity forever.
float peakDb(float p)
{
    if (!(p > 0.0f))
        return -std::numeric_limits<float>::infinity();
    return 20.0f * std::log10(std::min(p, FLT_MAX));
}

} // namespace

void MeterChannel::tick(double dt)
{
    // A clock that jumps back or is not a number must not make the bar rise.
    if (!(dt > 0.0))
        dt = 0.0;
    const float p = source ? source->exchange(0.0f) : 0.0f;
    const float d = peakDb(p);
    const float fall = static_cast<float>(fallDbPerSecond * dt);
    level = std::max({d, level - fall, floorDb});
    if (d >= hold) {
        hold = d;
        holdTime = 0.0;
    } else {
        holdTime += dt;
        if (holdTime > holdSeconds)
            hold = std::max(hold - fall, level);
    }
}

bool MeterChannel::animating() const
{
    return (source && source->load(std::memory_order_relaxed) > 0.0f) || level > floorDb || hold > floorDb;
}

} // namespace vel::ui
