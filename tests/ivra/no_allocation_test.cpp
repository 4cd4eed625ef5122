// Counts heap allocations made anywhere in the process (the plug-in included) while the
// audio thread's code runs: process must not allocate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/allocation_counter.h"
#include "tests/support/plugin_fixture.h"
#include "vel/hosting/vst3_plugin.h"

namespace {

using vel::hosting::InputEvents;
using vel::hosting::OutputEvents;

class NoAllocation : public vel::testing::PluginFixture {};

TEST_F(NoAllocation, ProcessWithEventsAndEditsAllocatesNothing)
{
    ASSERT_TRUE(hosted->activate(48000.0, 256));
    allocate(256);
    for (size_t i = 0; i < inL.size(); ++i) {
        inL[i] = std::sin(0.01f * float(i));
        inR[i] = std::cos(0.013f * float(i));
    }
    // Events and output lists are built before counting starts; only process runs inside.
    std::vector<InputEvents> blocks(8);
    for (uint32_t b = 0; b < blocks.size(); ++b) {
        blocks[b].addParamValue(0, 6, double(b % 3));    // mono: off, full, bass
        blocks[b].addParamValue(17, 7, 20.0 + 60.0 * b); // crossover moves
        blocks[b].addParamValue(64, 2, 25.0 * b);        // width
        blocks[b].addParamGesture(100, 0, true);
        blocks[b].addParamValue(100, 0, -6.0 + b);             // gain
        blocks[b].addParamValue(130, 3, double(b & 1));        // polarity
        blocks[b].addParamValue(200, 8, double((b >> 1) & 1)); // DC filter
        blocks[b].addParamValue(255, 9, b == 5 ? 1.0 : 0.0);   // mute
        blocks[b].addParamValue(300, 1, -30.0);                // past the end
    }
    OutputEvents out;
    out.events.reserve(4096);

    vel::testing::startCountingAllocations();
    for (int call = 0; call < 4000; ++call)
        processStereo(&blocks[call % blocks.size()], &out);
    EXPECT_EQ(vel::testing::stopCountingAllocations(), 0);
    EXPECT_TRUE(std::isfinite(outL[100]));
}

// The VST3 wrapper's process over the same plug-in: changes turned into events, the transport,
// blocks longer than announced cut to size, silence flags; nothing of it may allocate.
TEST(NoAllocationVst3, ProcessThroughTheWrapperAllocatesNothing)
{
    using namespace vel::vst3;
    std::string error;
    auto plugin = vel::hosting::Vst3Plugin::load(IVRA_VST3_PATH, error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_TRUE(plugin->activate(48000.0, 128));
    std::vector<float> l(512), r(512), ol(512), orr(512);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = std::sin(0.01f * float(i));
        r[i] = std::cos(0.013f * float(i));
    }
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    std::vector<vel::hosting::ParameterChanges> blocks(4);
    for (int b = 0; b < 4; ++b) {
        blocks[b].add(6, 0, (b % 3) / 2.0);
        blocks[b].add(0, 100, 0.1 * b);
        blocks[b].add(0, 300, 0.9);
        blocks[b].add(2, 250, 0.25 * b);
        blocks[b].add(9, 511, b == 2 ? 1.0 : 0.0);
    }
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
    context.tempo = 128.0;
    context.sampleRate = 48000.0;

    vel::testing::startCountingAllocations();
    for (int call = 0; call < 2000; ++call) {
        context.projectTimeMusic = call * 0.5;
        plugin->process(in, 2, out, 2, 512, &blocks[call % blocks.size()], &context);
    }
    EXPECT_EQ(vel::testing::stopCountingAllocations(), 0);
    EXPECT_TRUE(std::isfinite(ol[100]));
}

} // namespace
