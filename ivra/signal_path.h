#pragma once
#include "ivra/biquad.h"
#include "ivra/dc_filter.h"
#include "ivra/peak_cells.h"
#include "ivra/smoother.h"
#include "ivra/targets.h"
#include "vel/shell/stretch.h"

#include <cstdint>
#include <span>

namespace hox {

// Ivra's audio processing and its state. Per frame, in single precision and in this order:
// DC filter, polarity, swap, width, full mono, the crossover (on every frame), bass mono,
// balance and gain, with every smoother advancing once per frame.
//
// The state is kept four lanes wide so that the loop runs on whole SIMD registers: the
// crossover's four chains (left low, left high, right low, right high) side by side, the
// smoothers in groups of four, and the memoryless stages on four frames at once. The
// arithmetic of each lane is exactly the scalar order, so the samples are the same.
class SignalPath {
public:
    SignalPath();

    // New coefficients for the rate, then reset. [main-thread]
    void prepare(double sampleRate, const Targets& targets);

    // Smoothers jump to their targets; DC and crossover states are cleared, coefficients stay.
    // [audio-thread]
    void reset(const Targets& targets);

    // What the smoothers glide towards from now on; their current values go on from where
    // they are. [audio-thread]
    void setTargets(const Targets& targets);

    // Every smoother at its target at once, with no glide; filter states stay. [audio-thread]
    void snapToTargets();

    // One stretch of frames with constant parameters, towards the targets last set. Input and
    // output may be the same buffers. Raises the input cells before and the output cells after
    // processing. [audio-thread]
    void process(const vel::Stretch& stretch, double monoBelow, bool dcOn, PeakCells& peaks);

    // The same after setting the targets. [audio-thread]
    void process(const vel::Stretch& stretch, const Targets& targets, double monoBelow, bool dcOn, PeakCells& peaks);

    // The same with new targets taken at frames within the stretch (in frame order), each from
    // its frame on: the samples are those of stretches cut at those frames. [audio-thread]
    void process(const vel::Stretch& stretch, double monoBelow, bool dcOn, PeakCells& peaks,
                 std::span<const TargetChange> changes);

    // Input samples are held within +-inputLimit (2^116, about 8e34), so that finite input
    // gives finite output: behind the limit no value on the way can overflow. The DC filter
    // at most doubles a level, width and full mono triple it, the crossover's values stay
    // within 6 times its input, bass mono adds two of them and gain is at most 16: less than
    // 2^11 in all, so every value stays below 2^127.
    static constexpr float inputLimit = 0x1p116f;
    // The crossover is designed at most at this fraction of the rate, where its sections are
    // still well inside their stability.
    static constexpr double crossoverLimit = 0.45;

    double sampleRate() const { return sampleRate_; }
    // The crossover frequency the filter coefficients were last made for (0: none yet).
    double lastMonoBelow() const { return lastMonoBelow_; }

    // The loop also exists in an AVX copy (256-bit registers where they save instructions,
    // each lane with the same operations in the same order, hence the same samples), used
    // where the processor has AVX. Tests switch it off to check the SSE2 copy as well.
    // [main-thread]
    void allowAvx(bool allowed);
    bool usesAvx() const { return avx_; }

    // The state as plain records, by smoother role, channel (0 left, 1 right) and stage.
    Smoother smoother(int role) const;
    DcFilter dc(int channel) const;
    Biquad crossover(int stage) const;

    struct alignas(16) Lanes {
        float v[4];
    };
    struct SmootherLanes {
        Lanes coef, current, target;
    };
    struct BiquadLanes {
        Lanes b0, b1, b2, a1, a2, z1, z2;
    };
    struct DcLanes {
        Lanes pole, x1, y1; // lanes 0 and 1: left and right
    };
    struct alignas(32) WideLanes {
        float v[8];
    };
    // The crossover as the AVX copy runs it, both sections of every chain in one register: in
    // each half the first sections of two chains, then their second sections (low half: left
    // low, left high; high half: right low, right high).
    struct WideBiquadLanes {
        WideLanes b0, b1, b2, a1, a2, z1, z2;
    };
    struct State {
        // Group 0 (used before the crossover): left polarity, right polarity, swap, width;
        // group 1 (after it): bass, left gain, right gain, master; group 2: full mono in
        // every lane.
        SmootherLanes smoothers[3];
        // Bit g: group g is known to stay where it is at its current targets, so the next
        // stretch need not test it.
        uint32_t still = 0;
        DcLanes dc;
        // [0]: the first section of each chain (stages 0, 2, 4, 6); [1]: the second
        // (1, 3, 5, 7). Lanes: left low, left high, right low, right high.
        BiquadLanes crossover[2];
        // The same coefficients in the AVX copy's layout. The filter states live in the layout
        // of the copy in use (wide while it is the AVX copy), so no call converts them.
        WideBiquadLanes wide;
    };

private:
    double sampleRate_ = 48000.0;
    double lastMonoBelow_ = 0.0;
    // The four-lane crossover's coefficients (and filter states) into the wide layout.
    void copyToWide(bool withCoefficients);
    void designCrossover(double frequency);
    // The crossover made anew when Mono Below moved.
    void followMonoBelow(double monoBelow);
    static void raisePeaks(PeakCells& peaks, const float (&peak)[4]);
    // setTargets, telling which groups (bit g: group g) it gave new targets.
    uint32_t retarget(const Targets& targets);

    State state_;
    bool avx_;
};

} // namespace hox
