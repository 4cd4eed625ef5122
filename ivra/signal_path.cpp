#include "ivra/signal_path.h"

#include "ivra/float4.h"

#include <array>
#include <cmath>
#include <numbers>
#include <type_traits>

#if defined(__GNUC__)
#define HOX_INLINE inline __attribute__((always_inline))
#define HOX_LAMBDA_INLINE __attribute__((always_inline))
#else
#define HOX_INLINE inline
#define HOX_LAMBDA_INLINE
#endif

// The same loop compiled a second time with the AVX encoding, chosen at run time. It runs the
// crossover's two sections in one 256-bit register and both channels of the stages after it
// at once; every lane does the same operations in the same order (AVX only, no fused
// multiply-add), so the samples are the same.
#if defined(HOX_FLOAT4_SSE2) && defined(__GNUC__) && !defined(__AVX__)
#define HOX_AVX_COPY 1
#endif

namespace hox {

namespace {

// The smoother groups. Group 0 is used before the crossover, group 1 after it, group 2 is
// full mono alone (in every lane).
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

// Samples beyond the limit are held at it (a NaN passes), so that no sum or filter state on the
// way can overflow to infinity, where infinities would cancel to NaN.
HOX_INLINE Float4 limitLevel(Float4 x)
{
    return minKeep4(splat4(SignalPath::inputLimit), maxKeep4(splat4(-SignalPath::inputLimit), x));
}

// All-ones lanes where the value is finite: inf - inf and NaN - NaN are NaN.
HOX_INLINE Float4 finiteMask(Float4 a) { return equal4(a - a, zero4()); }

HOX_INLINE float largestLane(Float4 a)
{
    a = maxKeep4(a, shuffle4<2, 3, 2, 3>(a, a));
    a = maxKeep4(a, shuffle4<1, 1, 1, 1>(a, a));
    return lane0(a);
}

// The first n lanes kept, the others 0.
alignas(16) constexpr uint32_t firstLanes[4][4] = {{0, 0, 0, 0}, {~0u, 0, 0, 0}, {~0u, ~0u, 0, 0}, {~0u, ~0u, ~0u, 0}};

HOX_INLINE Float4 keepFirst(Float4 a, int n) { return and4(a, load4(reinterpret_cast<const float*>(firstLanes[n]))); }

HOX_INLINE bool groupMoves(Float4 c, Float4 t, Float4 k)
{
    // Still when one more step leaves every lane where it is: then the values cannot change
    // until the targets do, and the loop takes them as constants.
    return mask4(notEqual4(snappingStep(c, t, k), c)) != 0;
}

// Advances a smoother group n frames (1..4) from c and leaves one value per frame in
// rows[0..3] (lane = role); rows past n repeat the last value. Returns the new current.
HOX_INLINE Float4 advance(Float4 c, Float4 t, Float4 k, Float4 (&rows)[4], int n)
{
    const Float4 start = c;
    for (int i = 0; i < n; ++i) {
        c = glideStep(c, t, k);
        rows[i] = c;
    }
    // The distance to the target never grows along a glide, so a snap can only have
    // happened when a lane that did not start on its target ends within reach of it. That
    // is once per glide; then the frames are taken again with the snap test.
    const Float4 near = and4(less4(abs4(t - c), splat4(snapDistance)), notEqual4(start, t));
    if (mask4(near) != 0) {
        c = start;
        for (int i = 0; i < n; ++i) {
            c = snappingStep(c, t, k);
            rows[i] = c;
        }
    }
    for (int i = n; i < 4; ++i)
        rows[i] = c;
    return c;
}

#ifdef HOX_AVX_COPY
// Eight lanes, for the AVX copy only, laid out so that the crossover's two sections share one
// register without crossing its halves: in each half the first sections of two chains at
// frame n, then their second sections at frame n - 1 (low half: left low, left high; high
// half: right low, right high). Each lane does the same operations as in four-lane form, so
// the samples are the same. Always inlined into the AVX copy.
typedef float Float8 __attribute__((vector_size(32)));

// Eight-lane values never pass through a call (all of this is inlined into the AVX copy), so
// the warning about their calling convention without AVX does not apply. GCC gives it at the
// end of the file, so it stays off to the end.
#pragma GCC diagnostic ignored "-Wpsabi"
// The first sections' lanes of f with the second sections' lanes of s.
HOX_INLINE Float8 mixSections(const Float8& f, const Float8& s)
{
    return __builtin_shufflevector(f, s, 0, 1, 10, 11, 4, 5, 14, 15);
}
HOX_INLINE Float8 join(Float4 lo, Float4 hi) { return __builtin_shufflevector(lo.v, hi.v, 0, 1, 2, 3, 4, 5, 6, 7); }
HOX_INLINE Float4 lowHalf(const Float8& a) { return {__builtin_shufflevector(a, a, 0, 1, 2, 3)}; }
HOX_INLINE Float4 highHalf(const Float8& a) { return {__builtin_shufflevector(a, a, 4, 5, 6, 7)}; }
HOX_INLINE Float8 getWide(const SignalPath::WideLanes& l)
{
    Float8 a;
    __builtin_memcpy(&a, l.v, sizeof a);
    return a;
}
HOX_INLINE void putWide(SignalPath::WideLanes& l, const Float8& a) { __builtin_memcpy(l.v, &a, sizeof a); }
typedef int Int8 __attribute__((vector_size(32)));

HOX_INLINE Float8 abs8(const Float8& a) { return (Float8)((Int8)a & 0x7fffffff); }
HOX_INLINE bool anyLane(const Int8& m)
{
    const Float8 f = (Float8)m;
    return mask4(or4(lowHalf(f), highHalf(f))) != 0;
}

// transpose4 in each half of four eight-lane rows at once.
HOX_INLINE void transposeHalves(Float8& r0, Float8& r1, Float8& r2, Float8& r3)
{
    const Float8 t0 = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 t1 = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 t2 = __builtin_shufflevector(r0, r1, 2, 10, 3, 11, 6, 14, 7, 15);
    const Float8 t3 = __builtin_shufflevector(r2, r3, 2, 10, 3, 11, 6, 14, 7, 15);
    r0 = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
    r1 = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
    r2 = __builtin_shufflevector(t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    r3 = __builtin_shufflevector(t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
}

// advance() for two groups at once, four frames: each lane does what it does in four-lane form.
HOX_INLINE Float8 advanceBoth(const Float8& start, const Float8& t, const Float8& k, Float8 (&rows)[4])
{
    Float8 c = start;
    for (int i = 0; i < 4; ++i) {
        c = c + (t - c) * k;
        rows[i] = c;
    }
    const Float8 snap = Float8{} + snapDistance;
    if (anyLane((abs8(t - c) < snap) & (start != t))) {
        c = start;
        for (int i = 0; i < 4; ++i) {
            const Float8 u = c + (t - c) * k;
            const Int8 land = abs8(t - u) < snap;
            c = (Float8)(((Int8)t & land) | ((Int8)u & ~land));
            rows[i] = c;
        }
    }
    return c;
}
#endif

// The targets of the three smoother groups, as setTargets lays them out.
HOX_INLINE Float4 groupTarget(const Targets& t, int g)
{
    if (g == 0)
        return load4(std::array<float, 4>{t.leftPolarity, t.rightPolarity, t.swap, t.width}.data());
    if (g == 1)
        return load4(std::array<float, 4>{t.bass, t.leftGain, t.rightGain, t.master}.data());
    return splat4(t.full);
}

// Where a walk through a schedule stands: the next change and its frame (all ones: none).
struct Cursor {
    size_t next = 0;
    uint32_t due = ~0u;
};

// Target changes at frames of one stretch, in frame order, each frame below the stretch's end.
struct Schedule {
    const TargetChange* change;
    size_t count;

    Cursor start() const { return {0, count > 0 ? change[0].frame : ~0u}; }

    // Past the changes before frame end.
    void pass(Cursor& at, uint32_t end) const
    {
        while (at.next < count && change[at.next].frame < end)
            ++at.next;
        at.due = at.next < count ? change[at.next].frame : ~0u;
    }

    // advance() for group G's n frames from frame base, cut at the changes among them, which t
    // takes in turn: frame by frame with the snap test, which is what advance() gives, so the
    // values are those of the same frames in separate stretches.
    template <int G>
    HOX_INLINE Float4 advanceCut(Float4 c, Float4& t, Float4 k, Float4 (&rows)[4], int n, uint32_t base,
                                 Cursor& at) const
    {
        for (int i = 0; i < 4; ++i) {
            if (i < n) {
                for (; at.due <= base + static_cast<uint32_t>(i); at.due = at.next < count ? change[at.next].frame : ~0u)
                    t = groupTarget(change[at.next++].targets, G);
                c = snappingStep(c, t, k);
            }
            rows[i] = c;
        }
        return c;
    }
};

HOX_INLINE void splatLanes(Float4 c, Float4 (&out)[4])
{
    out[0] = shuffle4<0, 0, 0, 0>(c, c);
    out[1] = shuffle4<1, 1, 1, 1>(c, c);
    out[2] = shuffle4<2, 2, 2, 2>(c, c);
    out[3] = shuffle4<3, 3, 3, 3>(c, c);
}

// The per-frame loop for one call. The filter and smoother states and the coefficients are
// local variables for its length, so that no output store can be taken to alias them.
//
// The crossover is a recursion through every frame and sets the pace; the rest is
// independent per group of four frames and runs planar (lane = frame). So the loop is
// software-pipelined: while the crossover runs group g, the front (input peaks, DC filter,
// smoothers, polarity, swap, width, full mono) works on group g + 2, since its own latency
// is longer than one group of the crossover, and the back (bass mono, balance, gain,
// output peaks) finishes group g - 1; their pieces sit between the crossover's frames so
// that the processor always has independent work at hand. Each frame's inputs are read
// before its outputs are written, so input and output may share their buffers.
//
// FrontMoving: a smoother group before the crossover glides; BackMoving: the one after it.
// Scheduled: targets change at frames within the stretch (sched); a group of four frames that
// holds a change steps frame by frame, taking each new target at its frame, the others
// advance as ever.
// Wide (AVX copy only): the crossover's two sections run in one eight-lane register, the
// second one frame behind the first, so each step finishes the frame before; and the front's
// smoothers start at the head of a step, so that their own recursion is done before the
// stages that need them.
template <bool Dc, bool FrontMoving, bool BackMoving, bool Wide, bool Scheduled>
HOX_INLINE void runLoop(SignalPath::State& s, const vel::Stretch& blk, float (&peaks)[4], uint32_t moving,
                        const Schedule* sched)
{
    const float* inL = blk.inL;
    const float* inR = blk.inR;
    float* outL = blk.outL;
    float* outR = blk.outR;
    const uint32_t frames = blk.frames;

    const SignalPath::SmootherLanes& gb = s.smoothers[0];
    const SignalPath::SmootherLanes& ga = s.smoothers[1];
    const SignalPath::SmootherLanes& gf = s.smoothers[2];
    const SignalPath::BiquadLanes& c0 = s.crossover[0];
    const SignalPath::BiquadLanes& c1 = s.crossover[1];

    Float4 before = get(gb.current), after = get(ga.current), full = get(gf.current);
    const bool beforeMoves = FrontMoving && (moving & 1) != 0;
    const bool fullMoves = FrontMoving && (moving & 4) != 0;
    Float4 stillBefore[4], stillAfter[4];
    splatLanes(before, stillBefore);
    splatLanes(after, stillAfter);
    const Float4 stillFull = full;
    // With a schedule: the targets in force (kept in registers; the state has them at the end),
    // and for the front and the back, which reach the groups in order, the next group's first
    // frame and the next change to meet.
    Float4 targetBefore, targetAfter, targetFull;
    uint32_t frontBase = 0, backBase = 0;
    Cursor frontNext{}, backNext{};
    if constexpr (Scheduled) {
        targetBefore = get(gb.target);
        targetAfter = get(ga.target);
        targetFull = get(gf.target);
        frontNext = backNext = sched->start();
    }

    // The wide copy keeps its filter states in its own layout (below) and never touches these.
    Float4 z1a, z2a, z1b, z2b;
    if constexpr (!Wide) {
        z1a = get(c0.z1);
        z2a = get(c0.z2);
        z1b = get(c1.z1);
        z2b = get(c1.z2);
    }
    Float4 x1 = get(s.dc.x1), y1 = get(s.dc.y1);
    Float4 inMaxL = zero4(), inMaxR = zero4(), outMaxL = zero4(), outMaxR = zero4();
    const Float4 half = splat4(0.5f);

    constexpr uint32_t lead = 2;
    constexpr uint32_t ring = 4;
    Float4 l3[ring], r3[ring], rows[2][4];

    Float4 b0a, b1a, b2a, a1a, a2a, b0b, b1b, b2b, a1b, a2b;
    if constexpr (!Wide) {
        b0a = get(c0.b0), b1a = get(c0.b1), b2a = get(c0.b2), a1a = get(c0.a1), a2a = get(c0.a2);
        b0b = get(c1.b0), b1b = get(c1.b1), b2b = get(c1.b2), a1b = get(c1.a1), a2b = get(c1.a2);
    }
    const Float4 pole = get(s.dc.pole);

    auto dcFrame = [&](Float4 x) HOX_LAMBDA_INLINE {
        const Float4 y = pole * y1 + (x - x1);
        x1 = x;
        y1 = y;
        return y;
    };

    // lanes: left low, left high, right low, right high
    auto crossoverFrame = [&](Float4 x) HOX_LAMBDA_INLINE {
        const Float4 y = b0a * x + z1a;
        z1a = b1a * x - a1a * y + z2a;
        z2a = b2a * x - a2a * y;
        const Float4 w = b0b * y + z1b;
        z1b = b1b * y - a1b * w + z2b;
        z2b = b2b * y - a2b * w;
        return w;
    };

#ifdef HOX_AVX_COPY
    // The wide copy's state; the SSE2 copy has none, so that it keeps its own stack layout.
    struct WideState {
        Float8 z1, z2, b0, b1, b2, a1, a2;
        Float8 y; // the last step's output
        Float8 rows[2][4];
    };
    struct NoWideState {};
    std::conditional_t<Wide, WideState, NoWideState> ws;
    if constexpr (Wide) {
        ws.z1 = getWide(s.wide.z1);
        ws.z2 = getWide(s.wide.z2);
        ws.b0 = getWide(s.wide.b0);
        ws.b1 = getWide(s.wide.b1);
        ws.b2 = getWide(s.wide.b2);
        ws.a1 = getWide(s.wide.a1);
        ws.a2 = getWide(s.wide.a2);
        ws.y = Float8{};
    }
    // Frame K of four (xlr: [L | R]) into the first sections and the frame before, from the
    // last step's output, into the second ones; y receives the output. First: there is no
    // frame before, so the second sections keep their state.
    auto wideFrame = [&]<int K, bool First>(auto& w, const Float8& xlr, Float8& y) HOX_LAMBDA_INLINE {
        const Float8 x = __builtin_shufflevector(xlr, w.y, K, K, 8, 9, 4 + K, 4 + K, 12, 13);
        y = w.b0 * x + w.z1;
        const Float8 n1 = w.b1 * x - w.a1 * y + w.z2;
        const Float8 n2 = w.b2 * x - w.a2 * y;
        w.z1 = First ? mixSections(n1, w.z1) : n1;
        w.z2 = First ? mixSections(n2, w.z2) : n2;
        w.y = y;
    };
    // The second sections' last frame alone; the first sections keep their state.
    auto wideFlush = [&](auto& w, Float8& y) HOX_LAMBDA_INLINE {
        const Float8 x = __builtin_shufflevector(w.y, w.y, 0, 0, 0, 1, 4, 4, 4, 5);
        y = w.b0 * x + w.z1;
        const Float8 n1 = w.b1 * x - w.a1 * y + w.z2;
        const Float8 n2 = w.b2 * x - w.a2 * y;
        w.z1 = mixSections(w.z1, n1);
        w.z2 = mixSections(w.z2, n2);
    };
#endif

    struct Front {
        Float4 l, r, f01, f23, y0, y1;
        Float4 g[4];
        Float4 full;
    };

    auto frontLoad = [&](Front& w, const float* pl, const float* pr, int n) HOX_LAMBDA_INLINE {
        if (n == 4) {
            w.l = load4(pl);
            w.r = load4(pr);
        } else {
            w.l = loadFirst4(pl, n);
            w.r = loadFirst4(pr, n);
        }
        // maxKeep4 keeps the running maximum where a sample is NaN.
        inMaxL = maxKeep4(abs4(w.l), inMaxL);
        inMaxR = maxKeep4(abs4(w.r), inMaxR);
        w.l = limitLevel(w.l);
        w.r = limitLevel(w.r);
        if (Dc) {
            w.f01 = interleaveLow4(w.l, w.r); // L0 R0 L1 R1
            w.f23 = interleaveHigh4(w.l, w.r);
            w.y0 = dcFrame(w.f01);
            w.y1 = n > 1 ? dcFrame(highHalves4(w.f01, w.f01)) : w.y0;
        }
    };

    // Advanced: the group before the crossover has been advanced elsewhere, into w.g.
    auto frontGlide = [&]<bool Advanced = false>(Front & w, int n) HOX_LAMBDA_INLINE
    {
        if (Dc) {
            const Float4 y2 = n > 2 ? dcFrame(w.f23) : w.y1;
            const Float4 y3 = n > 3 ? dcFrame(highHalves4(w.f23, w.f23)) : y2;
            const Float4 a = lowHalves4(w.y0, w.y1); // yL0 yR0 yL1 yR1
            const Float4 b = lowHalves4(y2, y3);
            w.l = shuffle4<0, 2, 0, 2>(a, b);
            w.r = shuffle4<1, 3, 1, 3>(a, b);
        }
        w.full = stillFull;
        if constexpr (Scheduled && FrontMoving) {
            const uint32_t base = frontBase;
            frontBase += 4;
            const bool cut = frontNext.due < base + static_cast<uint32_t>(n);
            if (beforeMoves) {
                Cursor at = frontNext;
                before = cut ? sched->advanceCut<0>(before, targetBefore, get(gb.coef), w.g, n, base, at)
                             : advance(before, targetBefore, get(gb.coef), w.g, n);
                transpose4(w.g[0], w.g[1], w.g[2], w.g[3]);
            } else {
                for (int j = 0; j < 4; ++j)
                    w.g[j] = stillBefore[j];
            }
            if (fullMoves) {
                Cursor at = frontNext;
                Float4 f[4];
                full = cut ? sched->advanceCut<2>(full, targetFull, get(gf.coef), f, n, base, at)
                           : advance(full, targetFull, get(gf.coef), f, n);
                w.full = lowHalves4(interleaveLow4(f[0], f[1]), interleaveLow4(f[2], f[3]));
            }
            if (cut)
                sched->pass(frontNext, base + static_cast<uint32_t>(n));
        } else if (Advanced) {
        } else if (FrontMoving && beforeMoves) {
            before = advance(before, get(gb.target), get(gb.coef), w.g, n);
            transpose4(w.g[0], w.g[1], w.g[2], w.g[3]);
        } else {
            for (int j = 0; j < 4; ++j)
                w.g[j] = stillBefore[j];
        }
        if (FrontMoving && !Scheduled) {
            if (fullMoves) {
                Float4 f[4];
                full = advance(full, get(gf.target), get(gf.coef), f, n);
                w.full = lowHalves4(interleaveLow4(f[0], f[1]), interleaveLow4(f[2], f[3]));
            }
        }
    };

    auto frontStages = [&](const Front& w, Float4& ol3, Float4& or3) HOX_LAMBDA_INLINE {
        const Float4(&g)[4] = w.g;
        const Float4 lp = w.l * g[0];
        const Float4 rp = w.r * g[1];
        const Float4 l1 = lp + (rp - lp) * g[2];
        const Float4 r1 = rp + (lp - rp) * g[2];
        const Float4 mid = (l1 + r1) * half;
        const Float4 side = (l1 - r1) * half * g[3];
        const Float4 l2 = mid + side;
        const Float4 r2 = mid - side;
        const Float4 m2 = (l2 + r2) * half;
        ol3 = l2 + (m2 - l2) * w.full;
        or3 = r2 + (m2 - r2) * w.full;
    };

    auto front = [&](const float* pl, const float* pr, int n, Float4& ol3, Float4& or3) HOX_LAMBDA_INLINE {
        Front w;
        frontLoad(w, pl, pr, n);
        frontGlide(w, n);
        frontStages(w, ol3, or3);
    };

    // n (1..4) frames of both channels out, and into the output peaks.
    auto output = [&](Float4 l, Float4 r, int n, float* pl, float* pr) HOX_LAMBDA_INLINE {
        if (n == 4) {
            store4(pl, l);
            store4(pr, r);
            outMaxL = maxKeep4(abs4(l), outMaxL);
            outMaxR = maxKeep4(abs4(r), outMaxR);
        } else {
            storeFirst4(pl, l, n);
            storeFirst4(pr, r, n);
            outMaxL = maxKeep4(keepFirst(abs4(l), n), outMaxL);
            outMaxR = maxKeep4(keepFirst(abs4(r), n), outMaxR);
        }
    };

    struct Back {
        Float4 lowL, highL, lowR, highR;
        Float4 rows[4];
        const Float4* g;
    };
#ifdef HOX_AVX_COPY
    struct WideBack : Back {
        Float8 low, high; // [left | right]
    };
#endif

    auto backRows = [&](Back& w, const Float4(&c)[4]) {
        w.lowL = c[0];
        w.highL = c[1];
        w.lowR = c[2];
        w.highR = c[3];
        transpose4(w.lowL, w.highL, w.lowR, w.highR);
    };

#ifdef HOX_AVX_COPY
    // Four wide steps' outputs (one frame each) to one row per chain.
    auto backRowsWide = [&](auto& w, const Float8(&r)[4]) HOX_LAMBDA_INLINE {
        const Float8 t0 = __builtin_shufflevector(r[0], r[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const Float8 t1 = __builtin_shufflevector(r[2], r[3], 2, 10, 3, 11, 6, 14, 7, 15);
        w.low = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
        w.high = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
    };

    // The back stages on both channels at once ([left | right]), in the same order.
    auto backStagesWide = [&](const auto& w, Float4 il3, Float4 ir3, float* pl, float* pr, int n) HOX_LAMBDA_INLINE {
        const Float4* g = w.g;
        const Float4 lm = (lowHalf(w.low) + highHalf(w.low)) * half;
        const Float8 lowMono = join(lm, lm);
        const Float8 x3 = join(il3, ir3);
        const Float8 lr4 = x3 + (w.high + lowMono - x3) * join(g[0], g[0]);
        const Float8 lr = join(g[1], g[2]) * lr4 * join(g[3], g[3]);
        const Float4 l = lowHalf(lr);
        const Float4 r = highHalf(lr);
        output(l, r, n, pl, pr);
    };
#endif

    // Advanced: the group after the crossover has been advanced elsewhere, into w.rows.
    auto backGlide = [&]<bool Advanced = false>(Back & w, int n) HOX_LAMBDA_INLINE
    {
        w.g = stillAfter;
        if constexpr (Scheduled && BackMoving) {
            const uint32_t base = backBase;
            backBase += 4;
            if (backNext.due < base + static_cast<uint32_t>(n))
                after = sched->advanceCut<1>(after, targetAfter, get(ga.coef), w.rows, n, base, backNext);
            else
                after = advance(after, targetAfter, get(ga.coef), w.rows, n);
            transpose4(w.rows[0], w.rows[1], w.rows[2], w.rows[3]);
            w.g = w.rows;
        } else if (Advanced) {
            w.g = w.rows;
        } else if (BackMoving) {
            after = advance(after, get(ga.target), get(ga.coef), w.rows, n);
            transpose4(w.rows[0], w.rows[1], w.rows[2], w.rows[3]);
            w.g = w.rows;
        }
    };

    auto backStages = [&](const Back& w, Float4 il3, Float4 ir3, int n, float* pl, float* pr) HOX_LAMBDA_INLINE {
        const Float4* g = w.g;
        const Float4 lowMono = (w.lowL + w.lowR) * half;
        const Float4 l4 = il3 + (w.highL + lowMono - il3) * g[0];
        const Float4 r4 = ir3 + (w.highR + lowMono - ir3) * g[0];
        const Float4 l = g[1] * l4 * g[3];
        const Float4 r = g[2] * r4 * g[3];
        output(l, r, n, pl, pr);
    };

    auto back = [&](const Float4(&c)[4], Float4 il3, Float4 ir3, int n, float* pl, float* pr) {
        Back w;
        backRows(w, c);
        backGlide(w, n);
        backStages(w, il3, ir3, n, pl, pr);
    };

    // Group g through the crossover, with the front of group g + 2 (More) and the back of
    // group g - 1 (Done) between its frames.
    auto step = [&]<bool More, bool Done>(uint32_t g) HOX_LAMBDA_INLINE {
        const uint32_t ahead = g + lead;
        const Float4 xl = l3[g % ring], xr = r3[g % ring];
        Front f;
#ifdef HOX_AVX_COPY
        if constexpr (Wide) {
            // Each step finishes the frame before: frame 3 of group g - 1 comes first.
            WideBack w;
            const Float8 xlr = join(xl, xr);
            Float8(&done)[4] = ws.rows[(g - 1) & 1];
            Float8(&now)[4] = ws.rows[g & 1];
            // When both groups of smoothers glide, one eight-lane register advances the
            // front's (lanes 0..3) and the back's (4..7), each lane as in four-lane form.
            bool joint = false;
            if constexpr (FrontMoving && BackMoving && More && Done && !Scheduled)
                joint = beforeMoves;
            if (joint) {
                Float8 r[4];
                const Float8 c = advanceBoth(join(before, after), join(get(gb.target), get(ga.target)),
                                             join(get(gb.coef), get(ga.coef)), r);
                before = lowHalf(c);
                after = highHalf(c);
                transposeHalves(r[0], r[1], r[2], r[3]);
                for (int j = 0; j < 4; ++j) {
                    f.g[j] = lowHalf(r[j]);
                    w.rows[j] = highHalf(r[j]);
                }
                frontLoad(f, inL + ahead * 4, inR + ahead * 4, 4);
                frontGlide.template operator()<true>(f, 4);
            } else if (More) {
                frontLoad(f, inL + ahead * 4, inR + ahead * 4, 4);
                frontGlide(f, 4);
            }
            if (Done)
                wideFrame.template operator()<0, false>(ws, xlr, done[3]);
            else
                wideFrame.template operator()<0, true>(ws, xlr, now[3]); // no frame before: unused
            if (Done) {
                backRowsWide(w, done);
                if (joint)
                    backGlide.template operator()<true>(w, 4);
                else
                    backGlide(w, 4);
            }
            wideFrame.template operator()<1, false>(ws, xlr, now[0]);
            if (Done) {
                const uint32_t q = g - 1;
                backStagesWide(w, l3[q % ring], r3[q % ring], outL + q * 4, outR + q * 4, 4);
            }
            wideFrame.template operator()<2, false>(ws, xlr, now[1]);
            if (More)
                frontStages(f, l3[ahead % ring], r3[ahead % ring]);
            wideFrame.template operator()<3, false>(ws, xlr, now[2]);
        } else
#endif
        {
            Float4(&out)[4] = rows[g & 1];
            Back w;
            out[0] = crossoverFrame(shuffle4<0, 0, 0, 0>(xl, xr));
            if (More)
                frontLoad(f, inL + ahead * 4, inR + ahead * 4, 4);
            if (Done)
                backRows(w, rows[(g - 1) & 1]);
            out[1] = crossoverFrame(shuffle4<1, 1, 1, 1>(xl, xr));
            if (More)
                frontGlide(f, 4);
            out[2] = crossoverFrame(shuffle4<2, 2, 2, 2>(xl, xr));
            if (Done)
                backGlide(w, 4);
            out[3] = crossoverFrame(shuffle4<3, 3, 3, 3>(xl, xr));
            if (More)
                frontStages(f, l3[ahead % ring], r3[ahead % ring]);
            if (Done) {
                const uint32_t q = g - 1;
                backStages(w, l3[q % ring], r3[q % ring], 4, outL + q * 4, outR + q * 4);
            }
        }
    };

    const uint32_t groups = frames / 4;
    for (uint32_t g = 0; g < lead && g < groups; ++g)
        front(inL + g * 4, inR + g * 4, 4, l3[g], r3[g]);
    uint32_t g = 0;
    if (groups > 0) {
        if (groups > lead)
            step.template operator()<true, false>(0);
        else
            step.template operator()<false, false>(0);
        g = 1;
    }
    for (; g + lead < groups; ++g)
        step.template operator()<true, true>(g);
    for (; g < groups; ++g)
        step.template operator()<false, true>(g);
    if (groups > 0) {
        const uint32_t q = groups - 1;
#ifdef HOX_AVX_COPY
        if constexpr (Wide) {
            wideFlush(ws, ws.rows[q & 1][3]);
            WideBack w;
            backRowsWide(w, ws.rows[q & 1]);
            backGlide(w, 4);
            backStagesWide(w, l3[q % ring], r3[q % ring], outL + q * 4, outR + q * 4, 4);
        } else
#endif
            back(rows[q & 1], l3[q % ring], r3[q % ring], 4, outL + q * 4, outR + q * 4);
    }

    // The last one to three frames.
    const int rest = static_cast<int>(frames % 4);
    if (rest > 0) {
        const uint32_t i = groups * 4;
        Float4 l, r;
        front(inL + i, inR + i, rest, l, r);
#ifdef HOX_AVX_COPY
        if constexpr (Wide) {
            // A group's steps cut short: the second sections finish each frame one step
            // later, the flush finishes the last. On a copy of the state, so that the loop
            // above keeps its own in registers.
            auto tail = [&]<int Rest>() HOX_LAMBDA_INLINE {
                const Float8 xlr = join(l, r);
                WideState t = ws;
                Float8 done[4], unused;
                wideFrame.template operator()<0, true>(t, xlr, unused);
                if constexpr (Rest > 1)
                    wideFrame.template operator()<1, false>(t, xlr, done[0]);
                if constexpr (Rest > 2)
                    wideFrame.template operator()<2, false>(t, xlr, done[1]);
                wideFlush(t, done[Rest - 1]);
                for (int k = Rest; k < 4; ++k)
                    done[k] = done[Rest - 1];
                ws.z1 = t.z1;
                ws.z2 = t.z2;
                WideBack w;
                backRowsWide(w, done);
                backGlide(w, Rest);
                backStagesWide(w, l, r, outL + i, outR + i, Rest);
            };
            if (rest == 1)
                tail.template operator()<1>();
            else if (rest == 2)
                tail.template operator()<2>();
            else
                tail.template operator()<3>();
        } else
#endif
        {
            Float4 c[4];
            c[0] = crossoverFrame(shuffle4<0, 0, 0, 0>(l, r));
            c[1] = rest > 1 ? crossoverFrame(shuffle4<1, 1, 1, 1>(l, r)) : c[0];
            c[2] = rest > 2 ? crossoverFrame(shuffle4<2, 2, 2, 2>(l, r)) : c[1];
            c[3] = c[2];
            back(c, l, r, rest, outL + i, outR + i);
        }
    }

    // One bad sample must not silence the filters for good: a state that is no longer
    // finite starts again from 0 at the next stretch. One test finds whether any is.
#ifdef HOX_AVX_COPY
    if constexpr (Wide) {
        Float8 z1 = ws.z1, z2 = ws.z2;
        const Float8 bad = (z1 - z1) + (z2 - z2);
        if (mask4(notEqual4(lowHalf(bad) + highHalf(bad), zero4())) != 0) {
            const Int8 ok = (z1 - z1 == Float8{}) & (z2 - z2 == Float8{});
            z1 = (Float8)((Int8)z1 & ok);
            z2 = (Float8)((Int8)z2 & ok);
        }
        putWide(s.wide.z1, z1);
        putWide(s.wide.z2, z2);
    } else
#endif
    {
        const Float4 bad = (z1a - z1a) + (z2a - z2a) + (z1b - z1b) + (z2b - z2b);
        if (mask4(notEqual4(bad, zero4())) != 0) {
            const Float4 okA = and4(finiteMask(z1a), finiteMask(z2a));
            const Float4 okB = and4(finiteMask(z1b), finiteMask(z2b));
            z1a = and4(z1a, okA);
            z2a = and4(z2a, okA);
            z1b = and4(z1b, okB);
            z2b = and4(z2b, okB);
        }
        put(s.crossover[0].z1, z1a);
        put(s.crossover[0].z2, z2a);
        put(s.crossover[1].z1, z1b);
        put(s.crossover[1].z2, z2b);
    }
    if (Dc) {
        if (mask4(notEqual4((x1 - x1) + (y1 - y1), zero4())) != 0) {
            const Float4 okDc = and4(finiteMask(x1), finiteMask(y1));
            x1 = and4(x1, okDc);
            y1 = and4(y1, okDc);
        }
        put(s.dc.x1, x1);
        put(s.dc.y1, y1);
    }
    if (FrontMoving) {
        put(s.smoothers[0].current, before);
        put(s.smoothers[2].current, full);
    }
    if (BackMoving)
        put(s.smoothers[1].current, after);
    // A group that does not move met only changes to the targets it has.
    if constexpr (Scheduled) {
        if (beforeMoves)
            put(s.smoothers[0].target, targetBefore);
        if (fullMoves)
            put(s.smoothers[2].target, targetFull);
        if (BackMoving)
            put(s.smoothers[1].target, targetAfter);
    }
    // Row j of the transposed maxima holds lane j of each; no maximum holds a NaN.
    transpose4(inMaxL, inMaxR, outMaxL, outMaxR);
    store4(peaks, maxKeep4(maxKeep4(inMaxL, inMaxR), maxKeep4(outMaxL, outMaxR)));
}

// Each copy of the loop is a function of its own, so that the compiler allocates registers
// for one copy at a time; in one function together they crowded each other out.
#if defined(__GNUC__)
#define HOX_COPY __attribute__((noinline))
#else
#define HOX_COPY
#endif

template <bool Dc, bool FrontMoving, bool BackMoving, bool Scheduled>
HOX_COPY void runSse2Copy(SignalPath::State& s, const vel::Stretch& b, float (&peaks)[4], uint32_t moving,
                          const Schedule* sched)
{
    runLoop<Dc, FrontMoving, BackMoving, false, Scheduled>(s, b, peaks, moving, sched);
}

#ifdef HOX_AVX_COPY
template <bool Dc, bool FrontMoving, bool BackMoving, bool Scheduled> __attribute__((target("avx"))) HOX_COPY void
runAvxCopy(SignalPath::State& s, const vel::Stretch& b, float (&peaks)[4], uint32_t moving,
           const Schedule* sched)
{
    runLoop<Dc, FrontMoving, BackMoving, true, Scheduled>(s, b, peaks, moving, sched);
}
#endif

template <bool Dc, bool FrontMoving, bool BackMoving, bool Scheduled = false>
void runCopy(bool avx, SignalPath::State& s, const vel::Stretch& b, float (&peaks)[4], uint32_t moving,
             const Schedule* sched = nullptr)
{
#ifdef HOX_AVX_COPY
    if (avx) {
        runAvxCopy<Dc, FrontMoving, BackMoving, Scheduled>(s, b, peaks, moving, sched);
        return;
    }
#else
    (void)avx;
#endif
    runSse2Copy<Dc, FrontMoving, BackMoving, Scheduled>(s, b, peaks, moving, sched);
}

// The copies by DC filter and by which smoother groups move (bit g: group g), with a schedule
// of target changes where Scheduled; a stretch where none moves needs none.
template <bool Scheduled>
HOX_INLINE void runCopies(bool avx, SignalPath::State& s, bool dc, const vel::Stretch& b, float (&peaks)[4],
                          uint32_t moving, const Schedule* sched)
{
    const bool front = (moving & 5) != 0;
    const bool back = (moving & 2) != 0;
    switch ((dc ? 4 : 0) | (front ? 2 : 0) | (back ? 1 : 0)) {
    case 0:
        runCopy<false, false, false>(avx, s, b, peaks, moving);
        break;
    case 1:
        runCopy<false, false, true, Scheduled>(avx, s, b, peaks, moving, sched);
        break;
    case 2:
        runCopy<false, true, false, Scheduled>(avx, s, b, peaks, moving, sched);
        break;
    case 3:
        runCopy<false, true, true, Scheduled>(avx, s, b, peaks, moving, sched);
        break;
    case 4:
        runCopy<true, false, false>(avx, s, b, peaks, moving);
        break;
    case 5:
        runCopy<true, false, true, Scheduled>(avx, s, b, peaks, moving, sched);
        break;
    case 6:
        runCopy<true, true, false, Scheduled>(avx, s, b, peaks, moving, sched);
        break;
    default:
        runCopy<true, true, true, Scheduled>(avx, s, b, peaks, moving, sched);
        break;
    }
}

// The eight copies of the loop: DC filter on or off, smoothers before and after the
// crossover moving or still. A still group stepped along stays exactly where it is, so a
// glide that lands within the call may go on in the moving copy.
// Groups in `moving` are taken to move untested (a still group that runs as moving stays where
// it is). Inlined into each entry: every stretch passes here, settled ones too.
HOX_INLINE void dispatch(bool avx, SignalPath::State& s, bool dc, const vel::Stretch& b, float (&peaks)[4],
                         uint32_t moving = 0)
{
    // Once per stretch, and only for the groups not known to be still: a settled setting
    // costs no test at all.
    for (uint32_t g = 0; g < 3; ++g) {
        if ((s.still | moving) & (1u << g))
            continue;
        const SignalPath::SmootherLanes& l = s.smoothers[g];
        if (groupMoves(get(l.current), get(l.target), get(l.coef)))
            moving |= 1u << g;
        else
            s.still |= 1u << g;
    }
    runCopies<false>(avx, s, dc, b, peaks, moving, nullptr);
}

// One change in a stretch of at least this many frames is taken by cutting the stretch at it:
// the scheduled copies pay for their bookkeeping on every group of four frames (most on the
// smoothers before the crossover), a cut pays one more loop entry. One change a block is what
// hosts most often send.
constexpr uint32_t cutFrom = 64;

bool processorHasAvx()
{
#ifdef HOX_AVX_COPY
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

// Where stage s (section s & 1 of chain s >> 1) sits in the wide layout.
int wideLane(int s)
{
    const int chain = s >> 1;
    return (chain >> 1) * 4 + (s & 1) * 2 + (chain & 1);
}

} // namespace

SignalPath::SignalPath() : avx_(processorHasAvx())
{
    for (auto& g : state_.smoothers)
        g = {lanes(1.0f), lanes(0.0f), lanes(0.0f)};
    state_.dc = {lanes(0.999f), lanes(0.0f), lanes(0.0f)};
    for (auto& s : state_.crossover)
        s = {lanes(1.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f), lanes(0.0f)};
    copyToWide(true);
}

void SignalPath::copyToWide(bool withCoefficients)
{
    WideBiquadLanes& w = state_.wide;
    for (int s = 0; s < stage::Count; ++s) {
        const BiquadLanes& b = state_.crossover[s & 1];
        const int j = s >> 1, k = wideLane(s);
        if (withCoefficients) {
            w.b0.v[k] = b.b0.v[j];
            w.b1.v[k] = b.b1.v[j];
            w.b2.v[k] = b.b2.v[j];
            w.a1.v[k] = b.a1.v[j];
            w.a2.v[k] = b.a2.v[j];
        }
        w.z1.v[k] = b.z1.v[j];
        w.z2.v[k] = b.z2.v[j];
    }
}

void SignalPath::allowAvx(bool allowed)
{
    const bool avx = allowed && processorHasAvx();
    if (avx == avx_)
        return;
    // The filter states move to the layout of the copy that runs from now on.
    if (avx) {
        copyToWide(false);
    } else {
        for (int s = 0; s < stage::Count; ++s) {
            BiquadLanes& b = state_.crossover[s & 1];
            b.z1.v[s >> 1] = state_.wide.z1.v[wideLane(s)];
            b.z2.v[s >> 1] = state_.wide.z2.v[wideLane(s)];
        }
    }
    avx_ = avx;
}

void SignalPath::prepare(double rate, const Targets& targets)
{
    sampleRate_ = rate;
    // A one-pole glide with a 20 ms time constant.
    const double a = std::exp(-1000.0 / (20.0 * rate));
    for (auto& g : state_.smoothers)
        g.coef = lanes(static_cast<float>(1.0 - a));
    state_.still = 0;
    // exp(-2 pi 5 / fs): a 5 Hz DC blocker.
    state_.dc.pole = lanes(static_cast<float>(std::exp(-10.0 * std::numbers::pi / rate)));
    lastMonoBelow_ = 0.0;
    reset(targets);
}

void SignalPath::reset(const Targets& targets)
{
    setTargets(targets);
    snapToTargets();
    state_.dc.x1 = lanes(0.0f);
    state_.dc.y1 = lanes(0.0f);
    for (auto& s : state_.crossover) {
        s.z1 = lanes(0.0f);
        s.z2 = lanes(0.0f);
    }
    state_.wide.z1 = {};
    state_.wide.z2 = {};
}

void SignalPath::setTargets(const Targets& t) { retarget(t); }

uint32_t SignalPath::retarget(const Targets& t)
{
    uint32_t changed = 0;
    for (int g = 0; g < 3; ++g) {
        Lanes& target = state_.smoothers[g].target;
        const Float4 next = groupTarget(t, g);
        // A group whose targets stay keeps what is known about it; bit for bit, so that a zero
        // of the other sign counts as new.
        if (!sameBits4(get(target), next)) {
            put(target, next);
            changed |= 1u << g;
        }
    }
    state_.still &= ~changed;
    return changed;
}

void SignalPath::snapToTargets()
{
    for (auto& g : state_.smoothers)
        g.current = g.target;
    state_.still = 7;
}

void SignalPath::designCrossover(double f)
{
    // Second-order Butterworth sections (Q = 1/sqrt 2); two in series make the
    // fourth-order Linkwitz-Riley split.
    // Near half the rate the sections lose their stability; at a rate that low the split is
    // made as high as the rate allows.
    const double highest = crossoverLimit * sampleRate_;
    if (f > highest)
        f = highest;
    const double w0 = 2.0 * std::numbers::pi * f / sampleRate_;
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
    for (auto& s : state_.crossover) {
        s.b0 = {{lowB0, highB0, lowB0, highB0}};
        s.b1 = {{lowB1, highB1, lowB1, highB1}};
        s.b2 = s.b0;
        s.a1 = lanes(a1);
        s.a2 = lanes(a2);
    }
    WideBiquadLanes& w = state_.wide;
    for (int s = 0; s < stage::Count; ++s) {
        const int k = wideLane(s);
        const bool low = ((s >> 1) & 1) == 0;
        w.b0.v[k] = w.b2.v[k] = low ? lowB0 : highB0;
        w.b1.v[k] = low ? lowB1 : highB1;
        w.a1.v[k] = a1;
        w.a2.v[k] = a2;
    }
}

HOX_INLINE void SignalPath::raisePeaks(PeakCells& peaks, const float (&peak)[4])
{
    // The input peaks were taken from the input as read, before any processing.
    PeakCells::raise(peaks.inPeakL, peak[0]);
    PeakCells::raise(peaks.inPeakR, peak[1]);
    PeakCells::raise(peaks.outPeakL, peak[2]);
    PeakCells::raise(peaks.outPeakR, peak[3]);
}

void SignalPath::process(const vel::Stretch& stretch, const Targets& targets, double monoBelow, bool dcOn,
                         PeakCells& peaks)
{
    setTargets(targets);
    process(stretch, monoBelow, dcOn, peaks);
}

void SignalPath::process(const vel::Stretch& stretch, double monoBelow, bool dcOn, PeakCells& peaks,
                         std::span<const TargetChange> changes)
{
    // Changes at or past the end hold from the next stretch on.
    size_t count = changes.size();
    while (count > 0 && changes[count - 1].frame >= stretch.frames)
        --count;
    followMonoBelow(monoBelow);
    float peak[4];
    if (count == 0) {
        dispatch(avx_, state_, dcOn, stretch, peak);
    } else if (count == 1 && stretch.frames >= cutFrom) {
        // The frames before the change, then those from it on.
        const uint32_t at = changes[0].frame;
        vel::Stretch part = stretch;
        float rest[4];
        if (at > 0) {
            part.frames = at;
            dispatch(avx_, state_, dcOn, part, peak);
            part.inL += at;
            part.inR += at;
            part.outL += at;
            part.outR += at;
            part.frames = stretch.frames - at;
        }
        // A group given new targets glides towards them: no need to test it.
        dispatch(avx_, state_, dcOn, part, at > 0 ? rest : peak, retarget(changes[0].targets));
        if (at > 0)
            store4(peak, maxKeep4(load4(rest), load4(peak)));
    } else {
        // Which groups move: those that glide at the start, and those a change gives new
        // targets (bit for bit, as setTargets compares them).
        uint32_t moving = 0;
        for (uint32_t g = 0; g < 3; ++g) {
            const SmootherLanes& l = state_.smoothers[g];
            const Float4 t = get(l.target);
            bool moves = (state_.still & (1u << g)) == 0 && groupMoves(get(l.current), t, get(l.coef));
            for (size_t i = 0; i < count && !moves; ++i)
                moves = !sameBits4(groupTarget(changes[i].targets, static_cast<int>(g)), t);
            if (moves)
                moving |= 1u << g;
            else
                state_.still |= 1u << g;
        }
        state_.still &= ~moving;
        const Schedule schedule{changes.data(), count};
        runCopies<true>(avx_, state_, dcOn, stretch, peak, moving, &schedule);
    }
    if (count < changes.size())
        setTargets(changes.back().targets);
    raisePeaks(peaks, peak);
}

void SignalPath::process(const vel::Stretch& stretch, double monoBelow, bool dcOn, PeakCells& peaks)
{
    followMonoBelow(monoBelow);
    float peak[4];
    dispatch(avx_, state_, dcOn, stretch, peak);
    raisePeaks(peaks, peak);
}

void SignalPath::followMonoBelow(double monoBelow)
{
    // Any difference, a NaN on either side included.
    if (!(monoBelow == lastMonoBelow_)) {
        lastMonoBelow_ = monoBelow;
        designCrossover(monoBelow);
    }
}

Smoother SignalPath::smoother(int r) const
{
    if (r < 0 || r >= role::Count)
        return {};
    const SmootherLanes& g = state_.smoothers[roleGroup[r]];
    const int j = roleLane[r];
    return {g.coef.v[j], g.current.v[j], g.target.v[j]};
}

DcFilter SignalPath::dc(int channel) const
{
    const int j = channel == 0 ? 0 : 1;
    return {state_.dc.pole.v[j], state_.dc.x1.v[j], state_.dc.y1.v[j]};
}

Biquad SignalPath::crossover(int s) const
{
    if (s < 0 || s >= stage::Count)
        return {};
    const BiquadLanes& b = state_.crossover[s & 1];
    const int j = s >> 1;
    Biquad q{b.b0.v[j], b.b1.v[j], b.b2.v[j], b.a1.v[j], b.a2.v[j], b.z1.v[j], b.z2.v[j]};
    if (avx_) {
        q.z1 = state_.wide.z1.v[wideLane(s)];
        q.z2 = state_.wide.z2.v[wideLane(s)];
    }
    return q;
}

} // namespace hox
