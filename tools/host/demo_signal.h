#pragma once
#include <cstdint>

namespace vel::host {

// The demo signal: a four-bar chord progression of one second per bar, its voices spread
// across the stereo field, an off-centre bass line in eighths and a DC offset on both sides
// (opposite signs), so width, mono bass, DC filter, balance and gain all have something to
// work on. Peaks stay below -1 dBFS. Stateless: any stretch of frames is generated on its
// own, so blocks of any size join seamlessly.
void demoSignal(double sampleRate, uint64_t firstFrame, uint32_t frames, float* left, float* right);

} // namespace vel::host
