#include "ivra/targets.h"

#include <cmath>
#include <numbers>

namespace hox {

float masterTarget(double gainLevelDb, double mute)
{
    // The bottom of the Gain travel is silence, not -60 dB of level.
    const bool muted = gainLevelDb <= -60.0 || mute > 0.5;
    return muted ? 0.0f : static_cast<float>(std::pow(10.0, gainLevelDb / 20.0));
}

void setBalanceTargets(Targets& t, double balance)
{
    // Only the far side is turned down; the near side stays at unity.
    const double b = balance / 100.0;
    const double e = std::cos(std::abs(b) * std::numbers::pi / 2.0);
    t.leftGain = b < 0.0 ? 1.0f : static_cast<float>(e);
    t.rightGain = b < 0.0 ? static_cast<float>(e) : 1.0f;
}

float widthTarget(double widthPercent) { return static_cast<float>(widthPercent / 100.0); }

float polarityTarget(double phase) { return phase > 0.5 ? -1.0f : 1.0f; }

float swapTarget(double swap) { return swap > 0.5 ? 1.0f : 0.0f; }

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
