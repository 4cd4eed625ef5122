// process and reset run on the audio thread: not one allocation, whatever the settings.
#include "path_rig.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/allocation_counter.h"

namespace hox::test {
namespace {

TEST(NoAllocation, ProcessAndResetAllocateNothing)
{
    // A fixed seed, so a failing run can be repeated.
    std::mt19937 rng(5);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // Longer than the 1024 frames a call can ask for.
    std::vector<float> l(4096), r(4096), ol(4096), orr(4096);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = static_cast<float>(uniform(-1.0, 1.0));
        r[i] = static_cast<float>(uniform(-1.0, 1.0));
    }
    Settings s;
    Rig rig(44100.0, s);

    // Starts after the buffers and the rig exist, since building the vectors allocates.
    vel::testing::startCountingAllocations();
    for (int call = 0; call < 5000; ++call) {
        s.gainDb = uniform(-60.0, 24.0);
        s.balance = uniform(-100.0, 100.0);
        s.width = uniform(0.0, 200.0);
        s.phaseLeft = rng() % 2;
        s.swap = rng() % 2;
        s.mono = rng() % 3;
        // Changes on every seventh call alone, so the path runs both with a new crossover
        // frequency and with an unchanged one.
        s.monoBelow = call % 7 == 0 ? uniform(20.0, 500.0) : s.monoBelow;
        s.dc = rng() % 2;
        const uint32_t frames = static_cast<uint32_t>(rng() % 1025);
        // Odd calls use separate buffers; even calls work in place on the output of the calls
        // before.
        if (call % 2)
            rig.run(s, l.data(), r.data(), ol.data(), orr.data(), frames);
        else
            rig.run(s, ol.data(), orr.data(), ol.data(), orr.data(), frames);
        if (call % 1000 == 999)
            rig.path.reset(s.targets());
    }
    EXPECT_EQ(vel::testing::stopCountingAllocations(), 0);

    // The counter itself works.
    vel::testing::startCountingAllocations();
    // Without this, a counter that never counts would pass the check above.
    auto* probe = new std::vector<int>(3);
    const long probed = vel::testing::stopCountingAllocations();
    delete probe;
    EXPECT_GT(probed, 0);
}

} // namespace
} // namespace hox::test
