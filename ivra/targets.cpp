#include "ivra/targets.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace hox {

float masterTarget(double gainLevelDb, double mute)
{
    // The bottom of the Gain travel is silence, not -60 dB of level.
    const bool muted = gainLevelDb <= -60.0 || mute > 0.5;
    return muted ? 0.0f : levelFromDb(gainLevelDb);
}

float levelFromDb(double db)
{
    // exp is much cheaper than pow, and its result lies within a few units in the last place
    // of the double of 10^(db / 20), as pow's does. Both round to the same float unless the
    // exact value lies between them and a point halfway between two floats: only when exp's
    // result is within 256 units of such a midpoint (a float keeps the top 24 of the double's
    // 53 bits, so the 29 it drops read 2^28 there) is the answer left to pow.
    constexpr double ln10Over20 = std::numbers::ln10 / 20.0;
    if (db > -120.0 && db < 120.0) {
        const double e = std::exp(db * ln10Over20);
        const auto dropped = static_cast<int64_t>(std::bit_cast<uint64_t>(e) & ((uint64_t{1} << 29) - 1));
        const int64_t fromMidpoint = dropped - (int64_t{1} << 28);
        if (fromMidpoint > 256 || fromMidpoint < -256)
            return static_cast<float>(e);
    }
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

void setBalanceTargets(Targets& t, double balance)
{
    // Only the far side is turned down; the near side stays at unity.
    const double b = balance / 100.0;
    const double e = std::cos(std::abs(b) * std::numbers::pi / 2.0);
    t.leftGain = b < 0.0 ? 1.0f : static_cast<float>(e);
    t.rightGain = b < 0.0 ? static_cast<float>(e) : 1.0f;
}

void setMonoTargets(Targets& t, double mono)
{
    const double m = std::trunc(mono);
    t.full = m == 1.0 ? 1.0f : 0.0f;
    t.bass = m == 2.0 ? 1.0f : 0.0f;
}

Targets makeTargets(double gainLevelDb, double balance, double widthPercent, double phaseLeft, double phaseRight,
                    double swap, double mono, double mute)
{
    Targets t;
    t.master = masterTarget(gainLevelDb, mute);
    setBalanceTargets(t, balance);
    t.width = widthTarget(widthPercent);
    t.leftPolarity = polarityTarget(phaseLeft);
    t.rightPolarity = polarityTarget(phaseRight);
    t.swap = swapTarget(swap);
    setMonoTargets(t, mono);
    return t;
}

} // namespace hox
