#pragma once
// Drives hox::SignalPath the way hox::Utility does: parameters in their own units, targets
// from makeTargets, flush-to-zero on around each call.
#include "ivra/signal_path.h"
#include "vel/core/float_mode.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace hox::test {

struct Settings {
    double gainDb = 0.0; // Gain's display value
    double balance = 0.0;
    double width = 100.0;
    double phaseLeft = 0.0;
    double phaseRight = 0.0;
    double swap = 0.0;
    double mono = 0.0; // 0 Off, 1 Full, 2 Bass
    double mute = 0.0;
    double monoBelow = 120.0;
    bool dc = false;

    Targets targets() const { return makeTargets(gainDb, balance, width, phaseLeft, phaseRight, swap, mono, mute); }
};

struct Rig {
    SignalPath path;
    PeakCells peaks;

    explicit Rig(double rate = 48000.0, const Settings& s = {}) { path.prepare(rate, s.targets()); }

    void run(const Settings& s, const float* inL, const float* inR, float* outL, float* outR, uint32_t frames)
    {
        vel::ScopedFlushToZero ftz;
        vel::Stretch b;
        b.inL = inL;
        b.inR = inR;
        b.outL = outL;
        b.outR = outR;
        b.frames = frames;
        path.process(b, s.targets(), s.monoBelow, s.dc, peaks);
    }

    // In place, as a host that hands the same buffers for input and output.
    void run(const Settings& s, std::vector<float>& l, std::vector<float>& r)
    {
        run(s, l.data(), r.data(), l.data(), r.data(), static_cast<uint32_t>(l.size()));
    }
};

// Bit for bit, two NaNs counting as equal.
inline bool same(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

inline std::vector<float> tone(double hz, double rate, size_t frames, double amplitude = 1.0)
{
    std::vector<float> v(frames);
    for (size_t i = 0; i < frames; ++i)
        v[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return v;
}

inline float peakFrom(const std::vector<float>& v, size_t from)
{
    float p = 0.0f;
    for (size_t i = from; i < v.size(); ++i)
        p = std::fmax(p, std::fabs(v[i]));
    return p;
}

} // namespace hox::test
