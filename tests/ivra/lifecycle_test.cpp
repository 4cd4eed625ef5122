// The orders in which real hosts bring a plug-in up, restore a session and restart it. Whatever
// was loaded before the first block after an activation or a reset is heard from its first
// frame; what changes while audio runs glides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/plugin_fixture.h"

namespace {

using vel::hosting::InputEvents;
using vel::testing::PluginFixture;

constexpr uint32_t kGain = 0;
constexpr uint32_t kWidth = 2;
constexpr uint32_t kFrames = 16384; // longer than any glide
const char* const kSession = "vel-state 1\ngain=-6\nwidth=50\n";

enum class Step { Activate, ActivateAt96k, Deactivate, StartProcessing, StopProcessing, LoadState, Flush, Reset, Play };

struct Order {
    const char* name;
    std::vector<Step> steps; // then one block is processed and checked
};

void PrintTo(const Order& order, std::ostream* os) { *os << order.name; }

class Lifecycle : public PluginFixture, public ::testing::WithParamInterface<Order> {
protected:
    void run(Step step)
    {
        const clap_plugin* p = hosted->plugin();
        switch (step) {
        case Step::Activate:
            ASSERT_TRUE(p->activate(p, 48000.0, 1, kFrames));
            break;
        case Step::ActivateAt96k:
            ASSERT_TRUE(p->activate(p, 96000.0, 1, kFrames));
            break;
        case Step::Deactivate:
            p->deactivate(p);
            break;
        case Step::StartProcessing:
            ASSERT_TRUE(p->start_processing(p));
            break;
        case Step::StopProcessing:
            p->stop_processing(p);
            break;
        case Step::LoadState:
            ASSERT_TRUE(hosted->loadState(kSession));
            break;
        case Step::Flush: {
            InputEvents events;
            events.addParamValue(0, kGain, -6.0);
            events.addParamValue(0, kWidth, 50.0);
            auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
            params->flush(p, events.list(), nullptr);
            break;
        }
        case Step::Reset:
            p->reset(p);
            break;
        case Step::Play:
            play();
            break;
        }
    }

    // One block of a steady signal whose channels differ, so that width shows.
    void play()
    {
        allocate(kFrames);
        inL.assign(kFrames, 0.5f);
        inR.assign(kFrames, 0.1f);
        ASSERT_EQ(processStereo(), CLAP_PROCESS_CONTINUE);
    }

    // The first frame already sits where the block settles.
    void expectStartsSettled()
    {
        const float settledL = outL.back(), settledR = outR.back();
        EXPECT_NEAR(outL.front(), settledL, 1e-6f);
        EXPECT_NEAR(outR.front(), settledR, 1e-6f);
        // -6 dB of a mid 0.3 and half the side 0.2: the session's setting, not the defaults.
        const float gain = std::pow(10.0f, -6.0f / 20.0f);
        EXPECT_NEAR(settledL, gain * (0.3f + 0.1f), 1e-5f);
        EXPECT_NEAR(settledR, gain * (0.3f - 0.1f), 1e-5f);
    }
};

TEST_P(Lifecycle, FirstBlockStartsAtTheLoadedValues)
{
    for (Step step : GetParam().steps) {
        run(step);
        if (HasFatalFailure())
            return;
    }
    play();
    expectStartsSettled();
    hosted->plugin()->stop_processing(hosted->plugin());
    hosted->plugin()->deactivate(hosted->plugin());
}

using enum Step;

INSTANTIATE_TEST_SUITE_P(Orders, Lifecycle,
                         ::testing::Values(Order{"StateAfterActivate", {Activate, LoadState, StartProcessing}},
                                           Order{"StateBeforeActivate", {LoadState, Activate, StartProcessing}},
                                           Order{"FlushBeforeTheFirstBlock", {Activate, Flush, StartProcessing}},
                                           Order{"FlushWhileStarted", {Activate, StartProcessing, Flush}},
                                           Order{"ResetAfterALoadDuringPlayback",
                                                 {Activate, StartProcessing, Play, LoadState, Reset}},
                                           Order{"RestartAtANewRateWithALoadBetween",
                                                 {Activate, StartProcessing, Play, StopProcessing, Deactivate,
                                                  LoadState, ActivateAt96k, StartProcessing}}),
                         [](const auto& info) { return std::string(info.param.name); });

using Playback = PluginFixture;

// A state loaded while audio runs glides as automation does, from where the sound was.
TEST_F(Playback, StateLoadedDuringPlaybackGlides)
{
    const clap_plugin* p = hosted->plugin();
    ASSERT_TRUE(p->activate(p, 48000.0, 1, kFrames));
    ASSERT_TRUE(p->start_processing(p));
    allocate(kFrames);
    inL.assign(kFrames, 0.5f);
    inR.assign(kFrames, 0.1f);
    processStereo();
    EXPECT_NEAR(outL.back(), 0.5f, 1e-6f);
    ASSERT_TRUE(hosted->loadState(kSession));
    processStereo();
    EXPECT_NEAR(outL.front(), 0.5f, 1e-3f) << "the first frame is still near the old setting";
    EXPECT_NEAR(outL.back(), std::pow(10.0f, -6.0f / 20.0f) * 0.4f, 1e-5f);
    p->stop_processing(p);
    p->deactivate(p);
}

} // namespace
