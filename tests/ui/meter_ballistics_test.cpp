// The meter's bar and held peak as numbers, fed through the cell the audio thread raises.
#include "vel/ui/widgets/meter_channel.h"
#include "vel/ui/widgets/meter_style.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace vel::ui {
namespace {

// Quarter seconds add up exactly, so the hold's 1.5 s boundary is hit on a tick, not near it.
constexpr double quarter = 0.25;

struct Channel {
    std::atomic<float> cell{0.0f};
    MeterChannel meter;
    Channel() { meter.source = &cell; }
    void feed(float peak, double dt = quarter)
    {
        cell.store(peak);
        meter.tick(dt);
    }
    void silence(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            meter.tick(quarter);
    }
};

TEST(MeterBallistics, AFullScalePeakIsHeldForOneAndAHalfSecondsThenFallsAt24DbPerSecond)
{
    Channel c;
    c.feed(1.0f);
    EXPECT_FLOAT_EQ(c.meter.level, 0.0f);
    EXPECT_FLOAT_EQ(c.meter.hold, 0.0f);
    EXPECT_EQ(c.cell.load(), 0.0f) << "the meter takes the cell and leaves 0";

    struct Step {
        int ticks; // quarter seconds after the peak
        float level;
        float hold;
    };
    const Step steps[] = {
        {4, -24.0f, 0.0f},  // 1 s: the bar has fallen 24 dB, the peak is held
        {6, -36.0f, 0.0f},  // 1.5 s: still held
        {7, -42.0f, -6.0f}, // past 1.5 s the held peak falls at the same rate
        {10, -60.0f, -24.0f}, {15, -60.0f, -54.0f},
        {16, -60.0f, -60.0f}, {20, -60.0f, -60.0f}, // neither goes below the floor
    };
    int done = 0;
    for (const Step& s : steps) {
        c.silence(s.ticks - done);
        done = s.ticks;
        EXPECT_NEAR(c.meter.level, s.level, 1e-4) << "after " << s.ticks << " ticks";
        EXPECT_NEAR(c.meter.hold, s.hold, 1e-4) << "after " << s.ticks << " ticks";
    }
}

TEST(MeterBallistics, TheHeldPeakNeverFallsBelowTheBar)
{
    Channel c;
    c.feed(1.0f);
    for (int i = 0; i < 40; ++i) {
        c.feed(0.1f); // -20 dB held up by the signal
        ASSERT_GE(c.meter.hold, c.meter.level) << "tick " << i;
    }
    EXPECT_NEAR(c.meter.level, -20.0f, 1e-4);
    EXPECT_NEAR(c.meter.hold, -20.0f, 1e-4);
}

TEST(MeterBallistics, ALouderPeakRaisesTheHoldAndRestartsItsTime)
{
    Channel c;
    c.feed(0.1f); // -20 dB
    c.silence(5); // 1.25 s
    c.feed(0.5f); // about -6 dB, louder than the held -20
    EXPECT_NEAR(c.meter.hold, 20.0f * std::log10(0.5f), 1e-4);
    c.silence(6); // 1.5 s after the new peak: still held
    EXPECT_NEAR(c.meter.hold, 20.0f * std::log10(0.5f), 1e-4);
}

TEST(MeterBallistics, StopsAnimatingOnceSettledAndStartsAgainWithSignal)
{
    Channel c;
    EXPECT_FALSE(c.meter.animating()) << "a new meter sits at the floor";
    c.feed(1.0f);
    c.silence(15);
    EXPECT_TRUE(c.meter.animating()) << "the held peak is still falling";
    c.silence(1);
    EXPECT_FALSE(c.meter.animating()) << "bar and hold at -60: an idle editor may stop drawing";
    c.cell.store(0.01f);
    EXPECT_TRUE(c.meter.animating()) << "a raised cell asks for the frame that shows it";
}

TEST(MeterBallistics, CellsThatAreNotNumbersOrInfiniteNeitherStickNorBreakTheBar)
{
    Channel c;
    c.feed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(c.meter.level, -60.0f);
    EXPECT_EQ(c.meter.hold, -60.0f);

    c.feed(std::numeric_limits<float>::infinity());
    ASSERT_TRUE(std::isfinite(c.meter.level));
    const float top = c.meter.level;
    EXPECT_GT(top, 700.0f) << "read as the largest finite magnitude";
    c.silence(4);
    EXPECT_NEAR(c.meter.level, top - 24.0f, 1e-2) << "and it falls like any other peak";
}

TEST(MeterBallistics, ABackwardOrBrokenClockNeitherRaisesNorHolds)
{
    Channel c;
    c.feed(1.0f);
    c.meter.tick(-1.0);
    c.meter.tick(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FLOAT_EQ(c.meter.level, 0.0f);
    EXPECT_EQ(c.meter.holdTime, 0.0);
}

struct StyleCase {
    MeterStyle style;
    float available;
    float segmentHeight; // after fitting
    float stack, height, heightCompact;
};

TEST(MeterStyleLayout, FitsTheTallestWholeSegmentHeight)
{
    const StyleCase cases[] = {
        // The editor's meters: 24 segments in 232 units, 2-unit gaps, a 14-unit readout row on top.
        {{24, 6.0f, false}, 232.0f, 7.0f, 214.0f, 246.0f, 232.0f},
        // Compact meters keep only 4 units above the stack.
        {{24, 6.0f, true}, 232.0f, 7.0f, 214.0f, 236.0f, 222.0f},
        {{10, 3.0f, false}, 100.0f, 6.0f, 78.0f, 110.0f, 96.0f},
        // Too little room still leaves segments 1 unit high.
        {{24, 6.0f, false}, 20.0f, 1.0f, 70.0f, 102.0f, 88.0f},
    };
    for (const StyleCase& c : cases) {
        MeterStyle style = c.style;
        MeterStyle& fitted = fitSegmentHeight(style, c.available);
        EXPECT_EQ(&fitted, &style) << "updated in place";
        EXPECT_EQ(style.segmentHeight, c.segmentHeight) << c.available;
        EXPECT_EQ(stackHeight(style), c.stack);
        EXPECT_EQ(meterHeight(style), c.height);
        EXPECT_EQ(meterHeightCompact(style), c.heightCompact);
        if (c.segmentHeight > 1.0f) {
            EXPECT_LE(meterHeightCompact(style), c.available) << "what was fitted fits";
        }
    }
}

} // namespace
} // namespace vel::ui
