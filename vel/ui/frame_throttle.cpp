#include "vel/ui/frame_throttle.h"

#include <numeric>

namespace vel::ui {

void FrameThrottle::frameDrawn(double seconds)
{
    costs[next] = seconds;
    next = (next + 1) % window;
    if (count < window)
        ++count;
    ++sinceSwitch;
    const double mean = std::accumulate(costs.begin(), costs.begin() + count, 0.0) / count;
    if (every == 1 && mean > slowAbove) {
        every = 2;
        sinceSwitch = 0;
    } else if (every == 2 && mean < fastBelow && sinceSwitch >= window) {
        // Only frames drawn at the slower pace decide that it is no longer needed.
        every = 1;
        sinceSwitch = 0;
    }
}

} // namespace vel::ui
