// The frame divider against runs of frame costs: it engages on dear frames, comes back after a
// run of cheap ones however dear the first were, and does not switch on frames that cost about
// the limit.
#include "vel/ui/frame_throttle.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace vel::ui {
namespace {

struct CostRun {
    double seconds;
    int frames;
    uint32_t divider; // after the run
};

struct ThrottleCase {
    std::string name;
    std::vector<CostRun> runs;
    int switchesAtMost;
};

class Throttle : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(Throttle, FollowsTheLastFramesCost)
{
    FrameThrottle throttle;
    int switches = 0;
    uint32_t before = throttle.divider();
    for (const CostRun& run : GetParam().runs) {
        for (int i = 0; i < run.frames; ++i) {
            throttle.frameDrawn(run.seconds);
            switches += throttle.divider() != before;
            before = throttle.divider();
        }
        EXPECT_EQ(throttle.divider(), run.divider) << run.frames << " frames of " << run.seconds * 1000 << " ms";
    }
    EXPECT_LE(switches, GetParam().switchesAtMost);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Throttle,
    ::testing::Values(
        ThrottleCase{"cheap frames stay at every tick", {{0.002, 50, 1}}, 0},
        ThrottleCase{"dear frames engage it", {{0.002, 10, 1}, {0.009, 8, 2}, {0.009, 30, 2}}, 1},
        // The whole frames of an opening editor at zoom 2 on a software renderer, then the
        // small repaints of meters: 4.5 ms each, which the old thresholds (3 and 6 ms over a
        // slowly smoothed cost) kept at every second tick for good.
        ThrottleCase{
            "cheap frames after whole ones bring it back", {{0.040, 2, 2}, {0.0045, 6, 2}, {0.0045, 10, 1}}, 2},
        ThrottleCase{"a dear menu frame, then cheap ones", {{0.002, 20, 1}, {0.045, 1, 2}, {0.002, 12, 1}}, 2},
        // Frames about the limit keep the pace they have: no switching back and forth.
        ThrottleCase{"frames about the limit from below", {{0.0055, 4, 1}, {0.0052, 100, 1}}, 0},
        ThrottleCase{"frames about the limit after dear ones", {{0.009, 8, 2}, {0.0055, 100, 2}}, 1}),
    [](const ::testing::TestParamInfo<ThrottleCase>& info) {
        std::string name;
        for (char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ThrottleJitter, AboutTheLimitDoesNotFlap)
{
    FrameThrottle throttle;
    int switches = 0;
    uint32_t before = throttle.divider();
    // 5.2 to 6.8 ms in a repeating pattern whose mean over any eight frames lies between 5.5 and
    // 6.5 ms: it engages once, and never comes back while frames cost that much.
    const double pattern[] = {0.0068, 0.0052, 0.0066, 0.0054, 0.0064, 0.0056, 0.0062, 0.0058, 0.0067, 0.0053};
    for (int i = 0; i < 400; ++i) {
        throttle.frameDrawn(pattern[i % 10]);
        switches += throttle.divider() != before;
        before = throttle.divider();
    }
    EXPECT_LE(switches, 1);
}

} // namespace
} // namespace vel::ui
