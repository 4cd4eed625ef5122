// Counts heap allocations made anywhere in the process while the LV2 wrapper runs Ivra: controls
// that change between runs (a NaN and values past the range among them), runs longer than the
// announced block, and 0-frame runs. Nothing of it may allocate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/lv2/lv2_test_host.h"
#include "tests/support/allocation_counter.h"

namespace {

using vel::testing::kAnnouncedBlock;
using vel::testing::Lv2Host;
using vel::testing::Lv2Plugin;
using vel::testing::Signal;
using namespace vel::testing::ivra_ports;

TEST(NoAllocationLv2, RunsWithChangingControlsAllocateNothing)
{
    Lv2Host host;
    ASSERT_NE(host.descriptor(), nullptr);
    Lv2Plugin plugin(host);
    ASSERT_NE(plugin.handle, nullptr);
    plugin.activate();
    const Signal signal(4096);
    const uint32_t lengths[] = {kAnnouncedBlock, 1, 0, 3 * kAnnouncedBlock + 5, 4096};
    plugin.run(signal, 0, kAnnouncedBlock); // the first run takes every control

    vel::testing::startCountingAllocations();
    for (int run = 0; run < 2000; ++run) {
        plugin.controls[Gain] = run % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : -float(run % 40);
        plugin.controls[Width] = float(run % 250); // past the range now and then
        plugin.controls[Mono] = float(run % 3);
        plugin.controls[MonoBelow] = 40.0f + float(run % 300);
        plugin.controls[DcFilter] = float(run / 100 % 2);
        plugin.run(signal, 0, lengths[run % std::size(lengths)]);
    }
    EXPECT_EQ(vel::testing::stopCountingAllocations(), 0);
    EXPECT_TRUE(std::isfinite(plugin.outL[10]));
}

} // namespace
