#include "ivra/tail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ivra/signal_path.h"

namespace hox {
namespace {

// 120 dB, as the ratio the response falls by.
constexpr double kFall = 1e6;

// Frames n until k * (n + 1) * r^n stays below 1 / kFall, where r < 1 is the radius of a double
// pole: two equal sections in series ring as (n + 1) r^n. Newton's steps on
// n * (-ln r) - ln(n + 1) = ln(k * kFall), from the single pole's answer upwards.
double doublePoleFrames(double r, double k)
{
    const double decay = -std::log(r);
    const double target = std::log(k * kFall);
    double n = target / decay;
    for (int i = 0; i < 8; ++i) {
        const double g = n * decay - std::log(n + 1.0) - target;
        n -= g / (decay - 1.0 / (n + 1.0));
    }
    return n;
}

uint32_t frames(double n) { return static_cast<uint32_t>(std::min(std::ceil(n), 2147483646.0)); }

} // namespace

Tails tailsAt(double sampleRate, double lowestCrossover)
{
    Tails tails;
    if (!(sampleRate > 0.0))
        return tails;
    // y = p y1 + (x - x1) with p = exp(-10 pi / rate) once the input is 0: the output falls
    // by p each frame, from at most twice the input's level (a step from -1 to 1).
    const double dcDecay = 10.0 * std::numbers::pi / sampleRate; // -ln p
    tails.dcFilter = frames(std::log(2.0 * kFall) / dcDecay);

    // The crossover's sections as the signal path designs them: their poles have the radius
    // sqrt(a2), and two sections in series make a double pole. The split's values stay within
    // 6 times its input (signal_path.h), which bounds the constant of the ringing.
    const double f = std::min(lowestCrossover, SignalPath::crossoverLimit * sampleRate);
    const double w0 = 2.0 * std::numbers::pi * f / sampleRate;
    const double alpha = std::sin(w0) / std::sqrt(2.0);
    const double a2 = (1.0 - alpha) / (1.0 + alpha);
    const double r = std::sqrt(a2);
    tails.crossover = frames(doublePoleFrames(r, 6.0));
    // Both: the crossover rings out its own state, and passes the DC filter's slower fall
    // (below its frequency, where that fall lies, it adds the two sides' lows to at most
    // twice the level), so the longer of the two, the fall counted from twice its level.
    const bool crossoverFaster = -std::log(r) > dcDecay;
    tails.both = crossoverFaster ? std::max(frames(std::log(4.0 * kFall) / dcDecay), tails.crossover)
                                 : tails.dcFilter + tails.crossover;
    return tails;
}

} // namespace hox
