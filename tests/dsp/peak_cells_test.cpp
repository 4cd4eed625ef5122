// The meter cells: the block maximum, raising, taking, and what the signal path puts in them.
#include "path_rig.h"

#include <gtest/gtest.h>

#include <limits>

namespace hox::test {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The input cell of one fresh stretch: exactly the block maximum of what came in.
float inputPeak(const std::vector<float>& samples)
{
    Rig rig;
    std::vector<float> l = samples, r(samples.size(), 0.0f);
    rig.run({}, l, r);
    return rig.peaks.inPeakL.load();
}

// Every length up to three whole groups of four plus a rest, the loudest sample and a NaN at
// every position: the result is always the loudest magnitude.
TEST(BlockPeak, LoudestMagnitudeWhereverItAndANanSit)
{
    EXPECT_EQ(inputPeak({}), 0.0f);
    for (uint32_t n = 1; n <= 15; ++n)
        for (uint32_t loud = 0; loud < n; ++loud)
            for (int bad = -1; bad < static_cast<int>(n); ++bad) {
                if (bad == static_cast<int>(loud))
                    continue;
                std::vector<float> v(n);
                for (uint32_t i = 0; i < n; ++i)
                    v[i] = (i % 2 ? -0.25f : 0.125f) * static_cast<float>(i + 1) / 16.0f;
                v[loud] = -0.9f;
                if (bad >= 0)
                    v[static_cast<uint32_t>(bad)] = nan;
                ASSERT_EQ(inputPeak(v), 0.9f) << "n " << n << " loud " << loud << " nan " << bad;
            }
}

TEST(BlockPeak, OnlyNansGiveZeroAndInfinityCounts)
{
    EXPECT_EQ(inputPeak({nan, nan, nan, nan, nan, nan}), 0.0f);
    EXPECT_EQ(inputPeak({0.5f, nan, -std::numeric_limits<float>::infinity(), 0.1f, 0.2f}),
              std::numeric_limits<float>::infinity());
}

TEST(PeakCells, RaiseKeepsTheLargestAndTakeLeavesZero)
{
    std::atomic<float> cell{0.0f};
    PeakCells::raise(cell, 0.5f);
    PeakCells::raise(cell, 0.25f);
    PeakCells::raise(cell, nan);
    EXPECT_EQ(cell.load(), 0.5f);
    EXPECT_EQ(PeakCells::take(cell), 0.5f);
    EXPECT_EQ(cell.load(), 0.0f);
    EXPECT_EQ(PeakCells::take(cell), 0.0f);
    PeakCells::raise(cell, 0.75f);
    EXPECT_EQ(PeakCells::take(cell), 0.75f);
}

TEST(PeakCells, FullScaleSquareOnTheLeftOnly)
{
    Rig rig;
    std::vector<float> l(1000), r(1000, 0.0f);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = (i / 50) % 2 ? -1.0f : 1.0f;
    rig.run({}, l, r);
    EXPECT_EQ(rig.peaks.inPeakL.load(), 1.0f);
    EXPECT_EQ(rig.peaks.inPeakR.load(), 0.0f);
    EXPECT_NEAR(rig.peaks.outPeakL.load(), 1.0f, 1e-6f);
    EXPECT_EQ(rig.peaks.outPeakR.load(), 0.0f);
}

TEST(PeakCells, GrowUntilTaken)
{
    Rig rig;
    const float levels[] = {0.25f, 0.75f, 0.5f};
    for (float a : levels) {
        std::vector<float> l(64, a), r(64, -a / 2);
        rig.run({}, l, r);
    }
    EXPECT_EQ(PeakCells::take(rig.peaks.inPeakL), 0.75f);
    EXPECT_EQ(PeakCells::take(rig.peaks.inPeakR), 0.375f);
    EXPECT_EQ(rig.peaks.inPeakL.load(), 0.0f);
}

TEST(PeakCells, MuteKeepsTheOutputCellsAtWhatWasTaken)
{
    Settings s;
    Rig rig(48000.0, s);
    s.mute = 1.0;
    std::vector<float> l, r;
    for (int b = 0; b < 50; ++b) { // well past the end of the glide
        l.assign(256, 0.8f);
        r.assign(256, -0.6f);
        rig.run(s, l, r);
    }
    ASSERT_EQ(l.back(), 0.0f);
    PeakCells::take(rig.peaks.inPeakL);
    PeakCells::take(rig.peaks.inPeakR);
    PeakCells::take(rig.peaks.outPeakL);
    PeakCells::take(rig.peaks.outPeakR);
    for (int b = 0; b < 4; ++b) {
        l.assign(256, 0.8f);
        r.assign(256, -0.6f);
        rig.run(s, l, r);
    }
    EXPECT_EQ(rig.peaks.outPeakL.load(), 0.0f);
    EXPECT_EQ(rig.peaks.outPeakR.load(), 0.0f);
    EXPECT_EQ(rig.peaks.inPeakL.load(), 0.8f);
    EXPECT_EQ(rig.peaks.inPeakR.load(), 0.6f);
}

} // namespace
} // namespace hox::test
