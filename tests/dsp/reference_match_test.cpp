// The four-lane signal path against the plain scalar reference: random input (with the odd
// NaN, infinity and huge sample), random stretch lengths, parameter changes, resets, new
// rates and in-place buffers. Every output sample, peak cell and filter state must agree bit
// for bit (two NaNs count as equal).
#include "path_rig.h"
#include "reference_path.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>

namespace hox::test {
namespace {

// Seed, and whether the AVX-encoded copy of the loop may run (where the processor has it).
class ReferenceMatch : public ::testing::TestWithParam<std::tuple<unsigned, bool>> {};

TEST_P(ReferenceMatch, SamplesPeaksAndStatesAgree)
{
    std::mt19937 rng(std::get<0>(GetParam()));
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0.0, 1.0) < p; };
    const double rates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};
    auto pickRate = [&] { return rates[rng() % 5]; };

    Settings s;
    double rate = pickRate();
    Rig rig(rate, s);
    rig.path.allowAvx(std::get<1>(GetParam()));
    ReferencePath ref;
    ref.prepare(rate, s.targets());

    std::vector<float> inL, inR, outL, outR, refL, refR;
    for (int stretch = 0; stretch < 400; ++stretch) {
        // Parameter changes: often small sets, sometimes a long stretch to let glides land.
        if (chance(0.3))
            s.gainDb = chance(0.1) ? (chance(0.5) ? -60.0 : 24.0) : uniform(-60.0, 24.0);
        if (chance(0.2))
            s.balance = uniform(-100.0, 100.0);
        if (chance(0.2))
            s.width = uniform(0.0, 200.0);
        if (chance(0.15))
            s.phaseLeft = chance(0.5);
        if (chance(0.15))
            s.phaseRight = chance(0.5);
        if (chance(0.15))
            s.swap = chance(0.5);
        if (chance(0.15))
            s.mono = static_cast<double>(rng() % 3);
        if (chance(0.1))
            s.mute = chance(0.3);
        if (chance(0.05))
            s.monoBelow = uniform(20.0, 500.0);
        if (chance(0.2))
            s.dc = chance(0.5);

        if (chance(0.02)) {
            rig.path.reset(s.targets());
            ref.reset(s.targets());
        }
        if (chance(0.01)) {
            rate = pickRate();
            rig.path.prepare(rate, s.targets());
            ref.prepare(rate, s.targets());
        }

        uint32_t frames;
        if (chance(0.1))
            frames = static_cast<uint32_t>(rng() % 4);
        else if (chance(0.05))
            frames = 2000 + static_cast<uint32_t>(rng() % 8000);
        else
            frames = static_cast<uint32_t>(rng() % 300);

        inL.resize(frames);
        inR.resize(frames);
        const double offset = chance(0.2) ? uniform(-0.5, 0.5) : 0.0;
        for (uint32_t i = 0; i < frames; ++i) {
            inL[i] = static_cast<float>(offset + uniform(-1.0, 1.0));
            inR[i] = static_cast<float>(chance(0.1) ? inL[i] : uniform(-1.0, 1.0));
        }
        if (frames > 0 && chance(0.03)) {
            const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 3.0e38f};
            (chance(0.5) ? inL : inR)[rng() % frames] = bad[rng() % 4];
        }

        refL.resize(frames);
        refR.resize(frames);
        {
            vel::ScopedFlushToZero ftz;
            ref.process(inL.data(), inR.data(), refL.data(), refR.data(), frames, s.targets(), s.monoBelow, s.dc);
        }
        if (chance(0.5)) {
            outL = inL;
            outR = inR;
            rig.run(s, outL, outR);
        } else {
            outL.assign(frames, 0.0f);
            outR.assign(frames, 0.0f);
            rig.run(s, inL.data(), inR.data(), outL.data(), outR.data(), frames);
        }

        for (uint32_t i = 0; i < frames; ++i) {
            ASSERT_TRUE(same(outL[i], refL[i]))
                << "stretch " << stretch << " frame " << i << ": " << outL[i] << " vs " << refL[i];
            ASSERT_TRUE(same(outR[i], refR[i]))
                << "stretch " << stretch << " frame " << i << ": " << outR[i] << " vs " << refR[i];
        }
        ASSERT_TRUE(same(rig.peaks.inPeakL.load(), ref.inPeakL));
        ASSERT_TRUE(same(rig.peaks.inPeakR.load(), ref.inPeakR));
        ASSERT_TRUE(same(rig.peaks.outPeakL.load(), ref.outPeakL));
        ASSERT_TRUE(same(rig.peaks.outPeakR.load(), ref.outPeakR));
        for (int r = 0; r < role::Count; ++r) {
            ASSERT_TRUE(same(rig.path.smoother(r).current, ref.smoother[r].current))
                << "stretch " << stretch << " role " << r;
            ASSERT_TRUE(same(rig.path.smoother(r).coef, ref.smoother[r].coef));
        }
        for (int i = 0; i < stage::Count; ++i) {
            const Biquad b = rig.path.crossover(i);
            const auto& e = ref.crossover[i];
            ASSERT_TRUE(same(b.z1, e.z1) && same(b.z2, e.z2) && same(b.b0, e.b0) && same(b.b1, e.b1) &&
                        same(b.b2, e.b2) && same(b.a1, e.a1) && same(b.a2, e.a2))
                << "stretch " << stretch << " stage " << i;
        }
        for (int c = 0; c < 2; ++c) {
            const DcFilter d = rig.path.dc(c);
            ASSERT_TRUE(same(d.x1, ref.dc[c].x1) && same(d.y1, ref.dc[c].y1) && same(d.pole, ref.dc[c].pole));
        }
        ASSERT_EQ(rig.path.lastMonoBelow(), ref.lastMonoBelow);

        // Now and then the meters take the cells.
        if (chance(0.1)) {
            PeakCells::take(rig.peaks.inPeakL);
            PeakCells::take(rig.peaks.inPeakR);
            PeakCells::take(rig.peaks.outPeakL);
            PeakCells::take(rig.peaks.outPeakR);
            ref.inPeakL = ref.inPeakR = ref.outPeakL = ref.outPeakR = 0.0f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReferenceMatch, ::testing::Combine(::testing::Range(1u, 9u), ::testing::Bool()),
                         [](const auto& info) {
                             return "Seed" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Avx" : "Sse2");
                         });

} // namespace
} // namespace hox::test
