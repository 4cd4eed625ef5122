// The effect in-process, created by its factory, where a test must see inside: the meter cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "ivra/product.h"
#include "ivra/ivra.h"
#include "ivra/param_table.h"
#include "vel/core/float_mode.h"
#include "vel/gfx/theme.h"
#include "vel/hosting/hosted_plugin.h"

namespace {

using vel::hosting::HostRecord;
using vel::hosting::InputEvents;

struct Instance {
    Instance()
    {
        const clap_plugin_factory& factory = hox::ivraFactory();
        clap = factory.create_plugin(&factory, &host.host, hox::kPluginId);
        utility = static_cast<hox::Utility*>(vel::Plugin::from(clap));
        clap->init(clap);
        clap->activate(clap, 48000.0, 1, 512);
    }
    ~Instance() { clap->destroy(clap); }

    void run(uint32_t inChannels, uint32_t outChannels, const InputEvents& events = {})
    {
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        vel::hosting::OutputEvents ignored;
        vel::hosting::ProcessCall call(in, inChannels, out, outChannels, 256, events.list(), ignored.list());
        clap->process(clap, &call.process);
    }

    HostRecord host;
    const clap_plugin* clap;
    hox::Utility* utility;
    std::vector<float> inL = std::vector<float>(256, 0.8f), inR = std::vector<float>(256, -0.4f);
    std::vector<float> outL = std::vector<float>(256), outR = std::vector<float>(256);
};

TEST(Utility, FactorySetsThemeIconAndKind)
{
    Instance ivra;
    EXPECT_STREQ(ivra.utility->theme()->key, "teal");
    EXPECT_EQ(ivra.utility->icon().size(), 11u);
    EXPECT_EQ(ivra.utility->kind(), vel::Plugin::Effect);
    EXPECT_EQ(ivra.utility->description().size(), 136u);
    EXPECT_EQ(ivra.utility->editorSize(), (std::pair<float, float>{656.0f, 360.0f}));
}

TEST(Utility, MetersSeeStereoBlocksOnly)
{
    Instance ivra;
    ivra.run(1, 2); // not stereo: the effect is not called
    EXPECT_EQ(hox::PeakCells::take(ivra.utility->peaks().inPeakL), 0.0f);
    EXPECT_EQ(hox::PeakCells::take(ivra.utility->peaks().outPeakL), 0.0f);
    ivra.run(2, 2);
    EXPECT_FLOAT_EQ(hox::PeakCells::take(ivra.utility->peaks().inPeakL), 0.8f);
    EXPECT_FLOAT_EQ(hox::PeakCells::take(ivra.utility->peaks().inPeakR), 0.4f);
    EXPECT_NEAR(hox::PeakCells::take(ivra.utility->peaks().outPeakL), 0.8f, 1e-6f);
    EXPECT_EQ(hox::PeakCells::take(ivra.utility->peaks().inPeakL), 0.0f); // taken
}

TEST(Utility, CapOnWithGainAtTheTopPassesAtUnity)
{
    Instance ivra;
    InputEvents events;
    events.addParamValue(0, hox::kGainCap, 1.0);
    events.addParamValue(0, hox::kGain, 24.0);
    for (int block = 0; block < 40; ++block) // let the glide from +24 dB's start settle
        ivra.run(2, 2, block == 0 ? events : InputEvents{});
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_NEAR(ivra.outL[i], 0.8f, 1e-5f);
        ASSERT_NEAR(ivra.outR[i], -0.4f, 1e-5f);
    }
    EXPECT_NEAR(ivra.utility->displayValue(hox::kGain), 0.0, 1e-9);
}

TEST(Utility, CapMovesTheLevelButNotTheStoredGain)
{
    Instance ivra;
    ivra.utility->params().set(hox::kGain, 0.0);
    ivra.utility->params().set(hox::kGainCap, 1.0);
    EXPECT_EQ(ivra.utility->params().value(hox::kGain), 0.0);
    EXPECT_NEAR(ivra.utility->displayValue(hox::kGain), -60.0 + 60.0 * 60.0 / 84.0, 1e-9);
    EXPECT_NEAR(ivra.utility->currentTargets().master, std::pow(10.0, (-60.0 + 60.0 * 60.0 / 84.0) / 20.0), 1e-6);
    EXPECT_TRUE(ivra.utility->session().editFromText(hox::kGain, "30")); // typed on the -60..0 scale: clamps to 0 dB
    EXPECT_EQ(ivra.utility->params().value(hox::kGain), 24.0);
}

// The effect redoes only the targets whose parameters changed; driving a bare signal path
// with every target worked out anew for every stretch must give the same samples, whichever
// parameter moves (a missed dependency, such as the cap or mute for the level, shows here).
struct MoveCase {
    const char* name;
    hox::ParamId id;
    double value;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class IncrementalTargets : public ::testing::TestWithParam<MoveCase> {};

TEST_P(IncrementalTargets, MatchWorkingEverythingOut)
{
    const MoveCase& c = GetParam();
    Instance ivra;
    hox::SignalPath path;
    hox::PeakCells peaks;
    path.prepare(48000.0, ivra.utility->currentTargets());
    for (int block = 0; block < 6; ++block) {
        InputEvents events;
        if (block == 2)
            events.addParamValue(100, c.id, c.value);
        if (block == 4)
            events.addParamValue(0, c.id, ivra.utility->params().find(c.id)->defaultValue);
        for (size_t i = 0; i < 256; ++i) {
            ivra.inL[i] = std::sin(0.05f * static_cast<float>(block * 256 + i));
            ivra.inR[i] = std::cos(0.021f * static_cast<float>(block * 256 + i));
        }
        std::vector<float> expectL(256), expectR(256);
        auto stretch = [&](uint32_t from, uint32_t to) {
            vel::ScopedFlushToZero ftz;
            vel::Stretch b;
            b.inL = ivra.inL.data() + from;
            b.inR = ivra.inR.data() + from;
            b.outL = expectL.data() + from;
            b.outR = expectR.data() + from;
            b.frames = to - from;
            path.process(b, ivra.utility->currentTargets(), ivra.utility->params().value(hox::kMonoBelow),
                         ivra.utility->params().value(hox::kDcFilter) > 0.5, peaks);
        };
        const bool cut = block == 2;
        ivra.run(2, 2, events);
        // The values are in the store now; for the stretch before the event, the old one.
        if (cut) {
            const double now = ivra.utility->params().value(c.id);
            ivra.utility->params().set(c.id, ivra.utility->params().find(c.id)->defaultValue);
            stretch(0, 100);
            ivra.utility->params().set(c.id, now);
            stretch(100, 256);
        } else {
            stretch(0, 256);
        }
        for (size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(ivra.outL[i], expectL[i]) << "block " << block << " frame " << i;
            ASSERT_EQ(ivra.outR[i], expectR[i]) << "block " << block << " frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, IncrementalTargets,
    ::testing::Values(MoveCase{"Gain", hox::kGain, -7.0}, MoveCase{"Balance", hox::kBalance, 40.0},
                      MoveCase{"Width", hox::kWidth, 180.0}, MoveCase{"PhaseLeft", hox::kPhaseLeft, 1.0},
                      MoveCase{"PhaseRight", hox::kPhaseRight, 1.0}, MoveCase{"Swap", hox::kSwap, 1.0},
                      MoveCase{"MonoFull", hox::kMono, 1.0}, MoveCase{"MonoBass", hox::kMono, 2.0},
                      MoveCase{"MonoBelow", hox::kMonoBelow, 300.0}, MoveCase{"DcFilter", hox::kDcFilter, 1.0},
                      MoveCase{"Mute", hox::kMute, 1.0}, MoveCase{"GainCap", hox::kGainCap, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Automation within a block against the same frames handed over in calls cut at every event,
// samples and meter cells bit for bit: a block of every kind, as a host drawing curves sends it
// (values that only move a glide, ones that repeat the value in force, Mono Below and the DC
// filter between), and blocks of one or two values, as most hosts send them, at the first
// frames, in the middle and at the last.
struct AutomationEvent {
    uint32_t frame;
    hox::ParamId id;
    double value;
};

struct AutomationCase {
    const char* name;
    std::vector<AutomationEvent> events;
};

void PrintTo(const AutomationCase& c, std::ostream* os) { *os << c.name; }

std::vector<AutomationEvent> everyKind()
{
    std::vector<AutomationEvent> list;
    for (uint32_t k = 0; k < 64; ++k)
        list.push_back({2 + 4 * k - (k % 3), hox::kGain, k % 5 == 0 ? 0.0 : -3.0 - 0.25 * k});
    list.push_back({30, hox::kWidth, 160.0});
    list.push_back({30, hox::kPhaseLeft, 1.0});
    list.push_back({77, hox::kMonoBelow, 200.0});
    list.push_back({90, hox::kMono, 2.0});
    list.push_back({121, hox::kDcFilter, 1.0});
    list.push_back({150, hox::kBalance, -35.0});
    list.push_back({201, hox::kMute, 1.0});
    list.push_back({230, hox::kGainCap, 1.0});
    std::stable_sort(list.begin(), list.end(),
                     [](const AutomationEvent& a, const AutomationEvent& b) { return a.frame < b.frame; });
    return list;
}

class AutomationWithinABlock : public ::testing::TestWithParam<AutomationCase> {};

TEST_P(AutomationWithinABlock, MatchesCallsCutAtItsEvents)
{
    const std::vector<AutomationEvent>& list = GetParam().events;
    Instance whole, cut;
    for (size_t i = 0; i < 256; ++i) {
        whole.inL[i] = cut.inL[i] = std::sin(0.05f * static_cast<float>(i));
        whole.inR[i] = cut.inR[i] = std::cos(0.021f * static_cast<float>(i));
    }
    InputEvents all;
    for (const AutomationEvent& e : list)
        all.addParamValue(e.frame, e.id, e.value);
    whole.run(2, 2, all);

    uint32_t pos = 0;
    size_t next = 0;
    while (pos < 256) {
        InputEvents events;
        for (; next < list.size() && list[next].frame <= pos; ++next)
            events.addParamValue(0, list[next].id, list[next].value);
        const uint32_t end = next < list.size() ? list[next].frame : 256;
        float* in[2] = {cut.inL.data() + pos, cut.inR.data() + pos};
        float* out[2] = {cut.outL.data() + pos, cut.outR.data() + pos};
        vel::hosting::OutputEvents ignored;
        vel::hosting::ProcessCall call(in, 2, out, 2, end - pos, events.list(), ignored.list());
        cut.clap->process(cut.clap, &call.process);
        pos = end;
    }
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(whole.outL[i]), std::bit_cast<uint32_t>(cut.outL[i])) << "frame " << i;
        ASSERT_EQ(std::bit_cast<uint32_t>(whole.outR[i]), std::bit_cast<uint32_t>(cut.outR[i])) << "frame " << i;
    }
    hox::PeakCells& a = whole.utility->peaks();
    hox::PeakCells& b = cut.utility->peaks();
    for (auto cell :
         {&hox::PeakCells::inPeakL, &hox::PeakCells::inPeakR, &hox::PeakCells::outPeakL, &hox::PeakCells::outPeakR})
        EXPECT_EQ(std::bit_cast<uint32_t>((a.*cell).load()), std::bit_cast<uint32_t>((b.*cell).load()));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, AutomationWithinABlock,
    ::testing::Values(AutomationCase{"EveryKind", everyKind()},
                      AutomationCase{"WidthAtTheSecondFrame", {{1, hox::kWidth, 40.0}}},
                      AutomationCase{"GainInTheMiddle", {{128, hox::kGain, -9.0}}},
                      AutomationCase{"PhaseAtTheLastFrame", {{255, hox::kPhaseLeft, 1.0}}},
                      AutomationCase{"BalanceAndMuteAtOneFrame", {{90, hox::kBalance, 60.0}, {90, hox::kMute, 1.0}}},
                      AutomationCase{"SwapThenGain", {{3, hox::kSwap, 1.0}, {250, hox::kGain, 6.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
