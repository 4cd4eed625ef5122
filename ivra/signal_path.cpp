#include "ivra/signal_path.h"

#include "ivra/float4.h"

#include <cmath>
#include <numbers>

#if defined(__GNUC__)
#define HOX_INLINE inline __attribute__((always_inline))
#else
#define HOX_INLINE inline
#endif

namespace hox {

namespace {

// Which smoother role sits in which lane of the three groups.
// Group 0 is used before the crossover, group 1 after it, group 2 is full mono alone.
constexpr int groupRoles[3][4] = {
    {role::LeftPolarity, role::RightPolarity, role::Swap, role::Width},
    {role::Bass, role::LeftGain, role::RightGain, role::Master},
    {role::Full, role::Full, role::Full, role::Full},
};
constexpr int roleGroup[role::Count] = {1, 1, 1, 0, 0, 0, 0, 2, 1};
constexpr int roleLane[role::Count] = {3, 1, 2, 3, 0, 1, 2, 0, 0};

// The snap distance, compared in single precision.
constexpr float snapDistance = 0.0001f;

SignalPath::Lanes lanes(float x) { return {{x, x, x, x}}; }

HOX_INLINE Float4 get(const SignalPath::Lanes& l) { return load4(l.v); }
HOX_INLINE void put(SignalPath::Lanes& l, Float4 a) { store4(l.v, a); }

HOX_INLINE Float4 glideStep(Float4 c, Float4 t, Float4 k) { return c + (t - c) * k; }

HOX_INLINE Float4 snappingStep(Float4 c, Float4 t, Float4 k)
{
    const Float4 u = c + (t - c) * k;
    return select4(less4(abs4(t - u), splat4(snapDistance)), t, u);
}

// Lanes whose value is neither finite nor kept: inf - inf and NaN - NaN are NaN.
HOX_INLINE Float4 finiteMask(Float4 a) { return equal4(a - a, zero4()); }

// One smoother group in registers for the length of a process call.
struct Glide {
    Float4 coef, current, target;
    bool moving;
    Float4 still[4]; // while not moving: each lane's value in all four frames

    HOX_INLINE void load(const SignalPath::SmootherLanes& s)
    {
        coef = get(s.coef);
        current = get(s.current);
        target = get(s.target);
        // A group is still when one more step leaves every lane where it is; from then on
        // its value cannot change until the targets do.
        moving = mask4(notEqual4(snappingStep(current, target, coef), current)) != 0;
        if (!moving)
            makeStill();
    }

    HOX_INLINE void makeStill()
    {
        still[0] = shuffle4<0, 0, 0, 0>(current, current);
        still[1] = shuffle4<1, 1, 1, 1>(current, current);
        still[2] = shuffle4<2, 2, 2, 2>(current, current);
        still[3] = shuffle4<3, 3, 3, 3>(current, current);
    }

    // Advances n frames (1..4) and leaves one value per frame in rows[0..3] (lane = role);
    // rows past n repeat the last value.
    HOX_INLINE void advance(Float4 (&rows)[4], int n)
    {
        const Float4 start = current;
        Float4 c = start;
        Float4 before = start;
        for (int k = 0; k < n; ++k) {
            before = c;
            c = glideStep(c, target, coef);
            rows[k] = c;
        }
        // The distance to the target never grows along a glide, so a snap can only have
        // happened when a lane that did not start on its target ends within reach of it.
        // That is once per glide; then the frames are taken again with the snap test.
        const Float4 near =
            and4(less4(abs4(target - c), splat4(snapDistance)), notEqual4(start, target));
        if (mask4(near) != 0) {
            c = start;
            for (int k = 0; k < n; ++k) {
                before = c;
                c = snappingStep(c, target, coef);
                rows[k] = c;
            }
        }
        for (int k = n; k < 4; ++k)
            rows[k] = c;
        current = c;
        if (mask4(notEqual4(c, before)) == 0) {
            moving = false;
            makeStill();
        }
    }

    // The four roles of the group as four frames each.
    HOX_INLINE void frames(Float4 (&out)[4], int n)
    {
        if (!moving) {
            for (int j = 0; j < 4; ++j)
                out[j] = still[j];
            return;
        }
        advance(out, n);
        transpose4(out[0], out[1], out[2], out[3]);
    }

    // For the master group, whose four lanes are one role: that role as four frames.
    HOX_INLINE Float4 framesOfOne(int n)
    {
        if (!moving)
            return still[0];
        Float4 rows[4];
        advance(rows, n);
        return lowHalves4(interleaveLow4(rows[0], rows[1]), interleaveLow4(rows[2], rows[3]));
    }
};

struct Chain {
    Float4 b0, b1, b2, a1, a2, z1, z2;

    HOX_INLINE void load(const SignalPath::BiquadLanes& s)
    {
        b0 = get(s.b0);
        b1 = get(s.b1);
        b2 = get(s.b2);
        a1 = get(s.a1);
        a2 = get(s.a2);
        z1 = get(s.z1);
        z2 = get(s.z2);
    }

    HOX_INLINE void save(SignalPath::BiquadLanes& s) const
    {
        put(s.z1, z1);
        put(s.z2, z2);
    }

    HOX_INLINE Float4 step(Float4 x)
    {
        const Float4 y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    // A section whose state is no longer finite starts again from silence.
    HOX_INLINE void mend()
    {
        const Float4 ok = and4(finiteMask(z1), finiteMask(z2));
        z1 = and4(z1, ok);
        z2 = and4(z2, ok);
    }
};

// Everything the per-frame loop touches, in registers for the length of one call.
//
// The crossover is a recursion through every frame and sets the pace; the rest of the work
// is independent per group of four frames. So the loop is software-pipelined: while the
// crossover runs group g, the stages before it work on group g + 1 and the stages after it
// finish group g - 1, which keeps the processor busy during the crossover's latency.
struct Kernel {
    Glide before;   // left polarity, right polarity, swap, width
    Glide after;    // bass, left gain, right gain, master
    Glide fullMono; // full mono in every lane
    Chain first, second;
    Float4 pole, x1, y1; // DC filter, lanes 0 (left) and 1 (right)

    HOX_INLINE Float4 dcFrame(Float4 x)
    {
        const Float4 y = pole * y1 + (x - x1);
        x1 = x;
        y1 = y;
        return y;
    }

    HOX_INLINE void dcFilter(Float4& l, Float4& r, int n)
    {
        const Float4 f01 = interleaveLow4(l, r); // L0 R0 L1 R1
        const Float4 f23 = interleaveHigh4(l, r);
        const Float4 y0 = dcFrame(f01);
        const Float4 y1v = n > 1 ? dcFrame(highHalves4(f01, f01)) : y0;
        const Float4 y2 = n > 2 ? dcFrame(f23) : y1v;
        const Float4 y3 = n > 3 ? dcFrame(highHalves4(f23, f23)) : y2;
        const Float4 a = lowHalves4(y0, y1v); // yL0 yR0 yL1 yR1
        const Float4 b = lowHalves4(y2, y3);
        l = shuffle4<0, 2, 0, 2>(a, b);
        r = shuffle4<1, 3, 1, 3>(a, b);
    }

    // DC filter, polarity, swap, width and full mono of one group (n real frames), planar.
    template <bool Dc>
    HOX_INLINE void front(const float* inL, const float* inR, int n, Float4& l3, Float4& r3)
    {
        Float4 l, r;
        if (n == 4) {
            l = load4(inL);
            r = load4(inR);
        } else {
            float bl[4] = {}, br[4] = {};
            for (int k = 0; k < n; ++k) {
                bl[k] = inL[k];
                br[k] = inR[k];
            }
            l = load4(bl);
            r = load4(br);
        }
        if (Dc)
            dcFilter(l, r, n);

        Float4 g[4];
        before.frames(g, n);
        const Float4 full = fullMono.framesOfOne(n);
        const Float4 half = splat4(0.5f);
        const Float4 lp = l * g[0];
        const Float4 rp = r * g[1];
        const Float4 l1 = lp + (rp - lp) * g[2];
        const Float4 r1 = rp + (lp - rp) * g[2];
        const Float4 mid = (l1 + r1) * half;
        const Float4 side = (l1 - r1) * half * g[3];
        const Float4 l2 = mid + side;
        const Float4 r2 = mid - side;
        const Float4 m2 = (l2 + r2) * half;
        l3 = l2 + (m2 - l2) * full;
        r3 = r2 + (m2 - r2) * full;
    }

    template <int K>
    HOX_INLINE Float4 crossoverFrame(Float4 l3, Float4 r3)
    {
        return second.step(first.step(shuffle4<K, K, K, K>(l3, r3)));
    }

    // One row per frame: left low, left high, right low, right high.
    HOX_INLINE void crossover(Float4 l3, Float4 r3, int n, Float4 (&rows)[4])
    {
        rows[0] = crossoverFrame<0>(l3, r3);
        rows[1] = n > 1 ? crossoverFrame<1>(l3, r3) : rows[0];
        rows[2] = n > 2 ? crossoverFrame<2>(l3, r3) : rows[1];
        rows[3] = n > 3 ? crossoverFrame<3>(l3, r3) : rows[2];
    }

    // Bass mono, balance and gain of one group, planar, into the outputs.
    HOX_INLINE void back(const Float4 (&rows)[4], Float4 l3, Float4 r3, int n, float* outL, float* outR)
    {
        Float4 lowL = rows[0], highL = rows[1], lowR = rows[2], highR = rows[3];
        transpose4(lowL, highL, lowR, highR);
        Float4 g[4];
        after.frames(g, n);
        const Float4 lowMono = (lowL + lowR) * splat4(0.5f);
        const Float4 l4 = l3 + (highL + lowMono - l3) * g[0];
        const Float4 r4 = r3 + (highR + lowMono - r3) * g[0];
        const Float4 l = g[1] * l4 * g[3];
        const Float4 r = g[2] * r4 * g[3];
        if (n == 4) {
            store4(outL, l);
            store4(outR, r);
        } else {
            float bl[4], br[4];
            store4(bl, l);
            store4(br, r);
            for (int k = 0; k < n; ++k) {
                outL[k] = bl[k];
                outR[k] = br[k];
            }
        }
    }

    template <bool Dc>
    void run(const float* inL, const float* inR, float* outL, float* outR, uint32_t frames)
    {
        if (frames == 0)
            return;
        const uint32_t groups = (frames + 3) / 4;
        const int lastN = static_cast<int>(frames - (groups - 1) * 4);
        auto framesOf = [&](uint32_t g) { return g + 1 == groups ? lastN : 4; };

        // Each frame's inputs are read (in front) before its outputs are written (in back),
        // three groups apart at most, so input and output may share their buffers.
        Float4 l3[3], r3[3], rows[2][4];
        front<Dc>(inL, inR, framesOf(0), l3[0], r3[0]);
        for (uint32_t g = 0; g < groups; ++g) {
            if (g + 1 < groups) {
                const uint32_t i = (g + 1) * 4;
                front<Dc>(inL + i, inR + i, framesOf(g + 1), l3[(g + 1) % 3], r3[(g + 1) % 3]);
            }
            crossover(l3[g % 3], r3[g % 3], framesOf(g), rows[g & 1]);
            if (g > 0) {
                const uint32_t i = (g - 1) * 4;
                back(rows[(g - 1) & 1], l3[(g - 1) % 3], r3[(g - 1) % 3], 4, outL + i, outR + i);
            }
        }
        const uint32_t last = groups - 1;
        back(rows[last & 1], l3[last % 3], r3[last % 3], lastN, outL + last * 4, outR + last * 4);
    }
};

} // namespace

SignalPath::SignalPath()
{
    for (auto& g : smoothers_)
        g = {lanes(1.0f), lanes(0.0f), lanes(0.0f)};
    dc_ = {lanes(0.999f), lanes(0.0f), lanes(0.0f)};
    for (auto& s : crossover_)
        s = {lanes(1.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f)};
}

void SignalPath::prepare(double rate, const Targets& targets)
{
    sampleRate = rate;
    // A one-pole glide with a 20 ms time constant.
    const double a = std::exp(-1000.0 / (20.0 * rate));
    for (auto& g : smoothers_)
        g.coef = lanes(static_cast<float>(1.0 - a));
    // exp(-2 pi 5 / fs): a 5 Hz DC blocker.
    dc_.pole = lanes(static_cast<float>(std::exp(-10.0 * std::numbers::pi / rate)));
    lastMonoBelow = 0.0;
    reset(targets);
}

void SignalPath::reset(const Targets& targets)
{
    setTargets(targets);
    for (auto& g : smoothers_)
        g.current = g.target;
    dc_.x1 = lanes(0.0f);
    dc_.y1 = lanes(0.0f);
    for (auto& s : crossover_) {
        s.z1 = lanes(0.0f);
        s.z2 = lanes(0.0f);
    }
}

void SignalPath::setTargets(const Targets& targets)
{
    for (int g = 0; g < 3; ++g)
        for (int j = 0; j < 4; ++j)
            smoothers_[g].target.v[j] = targets[groupRoles[g][j]];
}

void SignalPath::designCrossover(double f)
{
    // Second-order Butterworth sections (Q = 1/sqrt 2); two in series make the
    // fourth-order Linkwitz-Riley split.
    const double w0 = 2.0 * std::numbers::pi * f / sampleRate;
    const double alpha = std::sin(w0) / std::sqrt(2.0);
    const double cs = std::cos(w0);
    const double a0 = 1.0 + alpha;
    const float a1 = static_cast<float>(-2.0 * cs / a0);
    const float a2 = static_cast<float>((1.0 - alpha) / a0);
    const float lowB0 = static_cast<float>((1.0 - cs) / 2.0 / a0);
    const float lowB1 = static_cast<float>((1.0 - cs) / a0);
    const float highB0 = static_cast<float>((1.0 + cs) / 2.0 / a0);
    const float highB1 = static_cast<float>(-(1.0 + cs) / a0);
    // lanes: left low, left high, right low, right high
    for (auto& s : crossover_) {
        s.b0 = {{lowB0, highB0, lowB0, highB0}};
        s.b1 = {{lowB1, highB1, lowB1, highB1}};
        s.b2 = s.b0;
        s.a1 = lanes(a1);
        s.a2 = lanes(a2);
    }
}

void SignalPath::process(const vel::ProcessBlock& block, const Targets& targets,
                         double monoBelow, bool dcOn, PeakCells& peaks)
{
    // The input is measured before anything touches it (it may be the output buffer).
    PeakCells::raise(peaks.inPeakL, blockPeak(block.inL, block.frames));
    PeakCells::raise(peaks.inPeakR, blockPeak(block.inR, block.frames));

    setTargets(targets);
    // Any difference, a NaN on either side included.
    if (!(monoBelow == lastMonoBelow)) {
        lastMonoBelow = monoBelow;
        designCrossover(monoBelow);
    }

    Kernel k;
    k.before.load(smoothers_[0]);
    k.after.load(smoothers_[1]);
    k.fullMono.load(smoothers_[2]);
    k.first.load(crossover_[0]);
    k.second.load(crossover_[1]);
    k.pole = get(dc_.pole);
    k.x1 = get(dc_.x1);
    k.y1 = get(dc_.y1);

    if (dcOn)
        k.run<true>(block.inL, block.inR, block.outL, block.outR, block.frames);
    else
        k.run<false>(block.inL, block.inR, block.outL, block.outR, block.frames);

    // One bad sample must not silence the filters for good: a state that is no longer
    // finite starts again from 0 at the next stretch.
    k.first.mend();
    k.second.mend();
    const Float4 dcOk = and4(finiteMask(k.x1), finiteMask(k.y1));
    k.x1 = and4(k.x1, dcOk);
    k.y1 = and4(k.y1, dcOk);

    put(smoothers_[0].current, k.before.current);
    put(smoothers_[1].current, k.after.current);
    put(smoothers_[2].current, k.fullMono.current);
    k.first.save(crossover_[0]);
    k.second.save(crossover_[1]);
    put(dc_.x1, k.x1);
    put(dc_.y1, k.y1);

    PeakCells::raise(peaks.outPeakL, blockPeak(block.outL, block.frames));
    PeakCells::raise(peaks.outPeakR, blockPeak(block.outR, block.frames));
}

Smoother SignalPath::smoother(int r) const
{
    if (r < 0 || r >= role::Count)
        return {};
    const SmootherLanes& g = smoothers_[roleGroup[r]];
    const int j = roleLane[r];
    return {g.coef.v[j], g.current.v[j], g.target.v[j]};
}

DcFilter SignalPath::dc(int channel) const
{
    const int j = channel == 0 ? 0 : 1;
    return {dc_.pole.v[j], dc_.x1.v[j], dc_.y1.v[j]};
}

Biquad SignalPath::crossover(int s) const
{
    if (s < 0 || s >= stage::Count)
        return {};
    const BiquadLanes& b = crossover_[s & 1];
    const int j = s >> 1;
    return {b.b0.v[j], b.b1.v[j], b.b2.v[j], b.a1.v[j], b.a2.v[j], b.z1.v[j], b.z2.v[j]};
}

} // namespace hox
