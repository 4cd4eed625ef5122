/*
 * Renders stereo blocks through polarity, swap, width, mono and gain stages in plain float
 * arithmetic, so that tests can compare samples bit for bit. prepare sets the rate-dependent
 * coefficients and then clears the state through reset; process relies on that having run. Each
 * process call takes new targets, rebuilds the crossover if its frequency changed, then carries
 * one frame after another through the stages. Smoothers, filters and peaks persist between calls,
 * so a long block equals the same frames cut into shorter ones while the filter states stay
 * finite. Regrouping an expression can change its rounding and break exact comparisons.
 */
#pragma once
// A plain scalar rendering of Ivra's signal path, one frame and one stage at a time, written
// straight from the processing order. The product's four-lane loop must give the same samples.
#include "ivra/signal_path.h"
#include "ivra/targets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace hox::test {

struct ReferencePath {
    // One-pole glide: a step covers the fraction coef of the distance left. At 48 kHz coef is
    // about 0.00104, so a move from 0 to 1 begins 0.00104, 0.00208.
    struct Smoother {
        float coef = 1.0f, current = 0.0f, target = 0.0f;
        float step()
        {
            current = current + (target - current) * coef;
            // The snap ends the exponential approach on the exact target, so gains such as 0 and 1
            // are truly reached.
            if (std::fabs(target - current) < 0.0001f)
                current = target;
            return current;
        }
    };
    struct Dc {
        float pole = 0.999f, x1 = 0.0f, y1 = 0.0f;
        // From a clear state a constant 0.5 comes out as 0.5, then 0.5 x pole, then 0.5 x pole
        // squared.
        float step(float x)
        {
            const float y = pole * y1 + (x - x1);
            x1 = x;
            y1 = y;
            return y;
        }
    };
    struct Biquad {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f, z1 = 0.0f, z2 = 0.0f;
        float step(float x)
        {
            const float y = b0 * x + z1;
            // z1 needs the old z2, so z2 is written last.
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };

    double sampleRate = 48000.0;
    // The frequency as asked for, before the cap. 0 means not made yet, so the next process
    // computes the coefficients.
    double lastMonoBelow = 0.0;
    Smoother smoother[9];
    Dc dc[2];
    // Two stages in series per band: 0 and 1 left low, 2 and 3 left high, 4 and 5 right low, 6 and
    // 7 right high.
    Biquad crossover[8];
    float inPeakL = 0.0f, inPeakR = 0.0f, outPeakL = 0.0f, outPeakR = 0.0f;

    static void setTargets(Smoother* s, const Targets& t)
    {
        s[0].target = t.master;
        s[1].target = t.leftGain;
        s[2].target = t.rightGain;
        s[3].target = t.width;
        s[4].target = t.leftPolarity;
        s[5].target = t.rightPolarity;
        s[6].target = t.swap;
        s[7].target = t.full;
        s[8].target = t.bass;
    }

    void prepare(double fs, const Targets& t)
    {
        sampleRate = fs;
        // A 20 ms time constant, which is 960 frames at 48 kHz.
        const double a = std::exp(-1000.0 / (20.0 * fs));
        for (auto& s : smoother)
            s.coef = static_cast<float>(1.0 - a);
        for (auto& d : dc)
            d.pole = static_cast<float>(std::exp(-10.0 * std::numbers::pi / fs));
        // The crossover coefficients depend on the rate too, so the next process must remake them.
        lastMonoBelow = 0.0;
        reset(t);
    }

    // Jumps to the targets without a glide and clears the filter memory; coefficients and peaks
    // stay.
    void reset(const Targets& t)
    {
        setTargets(smoother, t);
        for (auto& s : smoother)
            s.current = s.target;
        for (auto& d : dc)
            d.x1 = d.y1 = 0.0f;
        for (auto& b : crossover)
            b.z1 = b.z2 = 0.0f;
    }

    // Held within the limit, a NaN passes.
    static float limit(float x)
    {
        const float lo = -SignalPath::inputLimit > x ? -SignalPath::inputLimit : x;
        return SignalPath::inputLimit < lo ? SignalPath::inputLimit : lo;
    }

    // NaN is skipped, infinity counts, and an empty block gives 0.
    static float peakOf(const float* x, uint32_t n)
    {
        float p = 0.0f;
        for (uint32_t i = 0; i < n; ++i)
            if (!std::isnan(x[i]) && std::fabs(x[i]) > p)
                p = std::fabs(x[i]);
        return p;
    }

    void process(const float* inL, const float* inR, float* outL, float* outR, uint32_t frames, const Targets& t,
                 double f, bool dcOn)
    {
        // Taken ahead of the loop, so this is the level before limiting.
        inPeakL = std::fmax(inPeakL, peakOf(inL, frames));
        inPeakR = std::fmax(inPeakR, peakOf(inR, frames));
        setTargets(smoother, t);
        if (f != lastMonoBelow) {
            lastMonoBelow = f;
            const double w0 =
                2.0 * std::numbers::pi * std::min(f, SignalPath::crossoverLimit * sampleRate) / sampleRate;
            const double alpha = std::sin(w0) / std::sqrt(2.0);
            const double cs = std::cos(w0);
            const double a0 = 1.0 + alpha;
            Biquad lp, hp;
            lp.b0 = lp.b2 = static_cast<float>((1.0 - cs) / 2.0 / a0);
            lp.b1 = static_cast<float>((1.0 - cs) / a0);
            hp.b0 = hp.b2 = static_cast<float>((1.0 + cs) / 2.0 / a0);
            hp.b1 = static_cast<float>(-(1.0 + cs) / a0);
            lp.a1 = hp.a1 = static_cast<float>(-2.0 * cs / a0);
            lp.a2 = hp.a2 = static_cast<float>((1.0 - alpha) / a0);
            // Only coefficients are copied. z1 and z2 live on, so a frequency change does not
            // restart the filters.
            for (int s : {0, 1, 4, 5, 2, 3, 6, 7}) {
                const Biquad& src = (s == 0 || s == 1 || s == 4 || s == 5) ? lp : hp;
                Biquad& b = crossover[s];
                b.b0 = src.b0;
                b.b1 = src.b1;
                b.b2 = src.b2;
                b.a1 = src.a1;
                b.a2 = src.a2;
            }
        }
        Smoother* s = smoother;
        for (uint32_t i = 0; i < frames; ++i) {
            float L = limit(inL[i]);
            float R = limit(inR[i]);
            if (dcOn) {
                L = dc[0].step(L);
                R = dc[1].step(R);
            }
            // A smoother steps once per frame, before its value is used.
            s[4].step();
            s[5].step();
            s[6].step();
            s[3].step();
            const float Lp = L * s[4].current;
            const float Rp = R * s[5].current;
            const float L1 = Lp + (Rp - Lp) * s[6].current;
            const float R1 = Rp + (Lp - Rp) * s[6].current;
            const float mid = (L1 + R1) * 0.5f;
            // With L1 = 1, R1 = 0 and width 2, mid is 0.5 and side 1, giving 1.5 and -0.5.
            const float side = (L1 - R1) * 0.5f * s[3].current;
            const float L2 = mid + side;
            const float R2 = mid - side;
            s[7].step();
            const float m2 = (L2 + R2) * 0.5f;
            const float L3 = L2 + (m2 - L2) * s[7].current;
            const float R3 = R2 + (m2 - R2) * s[7].current;
            // These run even while s[8] is 0, so their memory is current when the bass share
            // starts to rise.
            const float lowL = crossover[1].step(crossover[0].step(L3));
            const float highL = crossover[3].step(crossover[2].step(L3));
            const float lowR = crossover[5].step(crossover[4].step(R3));
            const float highR = crossover[7].step(crossover[6].step(R3));
            s[8].step();
            s[0].step();
            const float lowMono = (lowL + lowR) * 0.5f;
            const float L4 = L3 + (highL + lowMono - L3) * s[8].current;
            const float R4 = R3 + (highR + lowMono - R3) * s[8].current;
            s[1].step();
            outL[i] = s[1].current * L4 * s[0].current;
            s[2].step();
            outR[i] = s[2].current * R4 * s[0].current;
        }
        // A NaN would circulate in the feedback for good. Clearing after the loop confines the
        // damage to this call.
        for (auto& b : crossover)
            if (!std::isfinite(b.z1) || !std::isfinite(b.z2))
                b.z1 = b.z2 = 0.0f;
        for (auto& d : dc)
            if (!std::isfinite(d.x1) || !std::isfinite(d.y1))
                d.x1 = d.y1 = 0.0f;
        outPeakL = std::fmax(outPeakL, peakOf(outL, frames));
        outPeakR = std::fmax(outPeakR, peakOf(outR, frames));
    }
};

} // namespace hox::test
