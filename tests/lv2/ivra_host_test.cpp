// Ivra.lv2 through lilv, as an LV2 host runs it, against the CLAP build of the same library:
// the same settings and the same automation give the same samples, and a state saved through
// lilv comes back whole in a fresh instance. (The wrapper's handling of hostile runs is tested
// on the binary directly, in ports_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/plugin_fixture.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/hosting/lv2_plugin.h"
#include "vel/state/state_text.h"

namespace {

using vel::hosting::HostedPlugin;
using vel::hosting::InputEvents;
using vel::hosting::Lv2Plugin;
using vel::hosting::Lv2Port;
using vel::hosting::OutputEvents;

constexpr double kRate = 48000.0;
constexpr const char* kStateKey = "https://kavlo.com/plugins/ivra#state";

std::unique_ptr<Lv2Plugin> loadLv2()
{
    std::string error;
    auto plugin = Lv2Plugin::load(IVRA_LV2_BUNDLE, error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

std::unique_ptr<HostedPlugin> loadClap()
{
    std::string error;
    auto plugin = HostedPlugin::load(IVRA_CLAP_PATH, error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

// The port of a parameter key, and its CLAP id: the parameter's place among the controls.
struct Control {
    uint32_t port;
    clap_id id;
};

Control control(const Lv2Plugin& lv2, const std::string& key)
{
    const std::vector<const Lv2Port*> controls = lv2.controlInputs();
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->symbol == key)
            return {controls[i]->index, static_cast<clap_id>(i)};
    ADD_FAILURE() << "no control port " << key;
    return {0, CLAP_INVALID_ID};
}

// The plug-in's state text as it stores it through its state interface (an atom:String, whose
// size counts the closing zero).
std::string stateText(Lv2Plugin& lv2)
{
    std::optional<std::vector<vel::hosting::Lv2StateProperty>> properties = lv2.stateProperties();
    if (!properties) {
        ADD_FAILURE() << "the state interface refused to save";
        return {};
    }
    for (const auto& p : *properties)
        if (p.key == kStateKey) {
            EXPECT_EQ(p.type, "http://lv2plug.in/ns/ext/atom#String");
            std::string text = p.value;
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
            return text;
        }
    ADD_FAILURE() << "no property " << kStateKey;
    return {};
}

// A stereo signal every stage changes: the channels differ, the left one has DC.
void fillInput(uint64_t start, uint32_t frames, float* left, float* right)
{
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(start + i);
        left[i] = static_cast<float>(0.5 * std::sin(0.05 * t) + 0.1);
        right[i] = static_cast<float>(0.3 * std::cos(0.031 * t));
    }
}

// A host's control move: the value the LV2 port gets before run `block`, and what the CLAP
// build hears for it (none: nothing, as a NaN in a port changes nothing). Block 0 moves come
// before the first run, where CLAP's host sets them through a flush.
struct Move {
    uint32_t block;
    const char* key;
    float lv2Value;
    std::optional<double> clapValue;
};

struct RenderCase {
    const char* name;
    std::vector<Move> moves;
    uint32_t block = 256;     // frames a run
    uint32_t announced = 256; // the longest run the LV2 host announces
    uint32_t blocks = 24;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

struct Rendered {
    std::vector<float> left, right;
};

Rendered renderClap(const RenderCase& c)
{
    auto clap = loadClap();
    EXPECT_TRUE(clap->activate(kRate, c.block));
    const auto* params = clap->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    auto lv2 = loadLv2(); // only for the ids of the keys
    Rendered out;
    std::vector<float> inL(c.block), inR(c.block), outL(c.block), outR(c.block);
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    for (uint32_t b = 0; b < c.blocks; ++b) {
        InputEvents events;
        for (const Move& m : c.moves)
            if (m.block == b && m.clapValue)
                events.addParamValue(0, control(*lv2, m.key).id, *m.clapValue);
        if (b == 0) {
            OutputEvents sent;
            params->flush(clap->plugin(), events.list(), sent.list());
            events.clear();
        }
        fillInput(uint64_t(b) * c.block, c.block, inL.data(), inR.data());
        clap->process(ins, 2, outs, 2, c.block, &events);
        out.left.insert(out.left.end(), outL.begin(), outL.end());
        out.right.insert(out.right.end(), outR.begin(), outR.end());
    }
    return out;
}

Rendered renderLv2(const RenderCase& c)
{
    auto lv2 = loadLv2();
    std::string error;
    EXPECT_TRUE(lv2->instantiate(kRate, c.announced, error)) << error;
    EXPECT_TRUE(lv2->activate(kRate, c.announced));
    Rendered out;
    std::vector<float> inL(c.block), inR(c.block), outL(c.block), outR(c.block);
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    for (uint32_t b = 0; b < c.blocks; ++b) {
        for (const Move& m : c.moves)
            if (m.block == b)
                lv2->setControl(control(*lv2, m.key).port, m.lv2Value);
        fillInput(uint64_t(b) * c.block, c.block, inL.data(), inR.data());
        lv2->run(ins, 2, outs, 2, c.block);
        out.left.insert(out.left.end(), outL.begin(), outL.end());
        out.right.insert(out.right.end(), outR.begin(), outR.end());
    }
    lv2->deactivate();
    return out;
}

// Where two renders first differ, for the message; -1 when they are the same.
long firstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return static_cast<long>(i);
    return -1;
}

class Lv2Render : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Lv2Render, EqualsTheClapBuildSampleForSample)
{
    const RenderCase& c = GetParam();
    const Rendered clap = renderClap(c);
    const Rendered lv2 = renderLv2(c);
    ASSERT_EQ(lv2.left.size(), clap.left.size());
    const long left = firstDifference(lv2.left, clap.left), right = firstDifference(lv2.right, clap.right);
    EXPECT_EQ(left, -1) << "left differs from frame " << left << ": " << lv2.left[size_t(left)] << " against "
                        << clap.left[size_t(left)];
    EXPECT_EQ(right, -1) << "right differs from frame " << right;
    // The settings are heard: a render that ignored them would match the input.
    std::vector<float> dry(clap.left.size()), dryRight(clap.left.size());
    fillInput(0, static_cast<uint32_t>(dry.size()), dry.data(), dryRight.data());
    EXPECT_NE(firstDifference(clap.left, dry), -1);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, Lv2Render,
    ::testing::Values(
        RenderCase{"GainAlone", {{0, "gain", -6.0f, -6.0}}},
        // Seven parameters set before the first run: the sound starts at them, with no glide.
        RenderCase{"SevenBeforeTheFirstRun",
                   {{0, "gain", -4.5f, -4.5},
                    {0, "pan", -30.0f, -30.0},
                    {0, "width", 150.0f, 150.0},
                    {0, "phase_left", 1.0f, 1.0},
                    {0, "swap", 1.0f, 1.0},
                    {0, "mono", 2.0f, 2.0},
                    {0, "mono_below", 200.0f, 200.0}}},
        // Automation mid-file: controls moved between runs are value events at the run's start.
        RenderCase{"AutomationBetweenRuns",
                   {{0, "width", 120.0f, 120.0},
                    {5, "gain", 3.0f, 3.0},
                    {5, "width", 40.0f, 40.0},
                    {9, "mono", 1.0f, 1.0},
                    {12, "pan", 60.0f, 60.0},
                    {12, "mono", 0.0f, 0.0},
                    {17, "phase_right", 1.0f, 1.0},
                    {20, "gain", -12.0f, -12.0}}},
        // A NaN keeps the value in force; values past the range are clamped as CLAP clamps them.
        RenderCase{"NanAndOutOfRangeControls",
                   {{0, "gain", -6.0f, -6.0},
                    {4, "gain", kNaN, std::nullopt},
                    {4, "width", 1000.0f, 1000.0},
                    {8, "pan", -500.0f, -500.0},
                    {8, "mono_below", 1.0f, 1.0},
                    {12, "mono", 7.0f, 7.0},
                    {12, "width", kNaN, std::nullopt},
                    {16, "gain", 99.0f, 99.0}}},
        // Runs of 1000 frames where the host announced 64 at most.
        RenderCase{"RunsLongerThanAnnounced",
                   {{0, "gain", -1.0f, -1.0}, {3, "width", 170.0f, 170.0}, {6, "mono", 2.0f, 2.0}},
                   1000, 64, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// --- state through lilv ---

class Lv2State : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv2 = loadLv2();
        ASSERT_TRUE(lv2);
    }
    // Seven settings through the ports, taken by one run.
    void settle(Lv2Plugin& plugin)
    {
        const std::pair<const char*, float> settings[] = {{"gain", -4.5f}, {"pan", 25.0f},    {"width", 140.0f},
                                                          {"mono", 2.0f},  {"dc_filter", 1.0f}, {"mute", 0.0f},
                                                          {"mono_below", 300.0f}};
        for (auto [key, value] : settings)
            plugin.setControl(control(plugin, key).port, value);
        ASSERT_TRUE(plugin.activate(kRate, 256));
        std::vector<float> l(256), r(256);
        float* io[2] = {l.data(), r.data()};
        plugin.run(io, 2, io, 2, 256);
        plugin.deactivate();
    }
    std::unique_ptr<Lv2Plugin> lv2;
};

TEST_F(Lv2State, SavedAndRestoredIntoAFreshInstanceGivesTheSameText)
{
    settle(*lv2);
    const std::string text = stateText(*lv2);
    ASSERT_NE(text.find("\ngain=-4.5\n"), std::string::npos) << text;
    const std::optional<std::string> saved = lv2->saveState();
    ASSERT_TRUE(saved);

    // The CLAP build with the same settings holds the same text.
    auto clap = loadClap();
    const auto* params = clap->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    InputEvents events;
    for (const Lv2Port* p : lv2->controlInputs())
        events.addParamValue(0, control(*lv2, p->symbol).id, lv2->control(p->index));
    OutputEvents sent;
    params->flush(clap->plugin(), events.list(), sent.list());
    EXPECT_EQ(clap->saveState(), text);

    auto fresh = loadLv2();
    ASSERT_TRUE(fresh->loadState(*saved));
    EXPECT_EQ(stateText(*fresh), text);
    for (const Lv2Port* p : lv2->controlInputs())
        EXPECT_EQ(fresh->control(p->index), lv2->control(p->index)) << p->symbol;
    EXPECT_EQ(fresh->saveState(), saved) << "saving the restored instance gives the same state again";
}

// Editor zoom and both A/B slots come back through a host's session as the CLAP build keeps them.
TEST_F(Lv2State, ZoomAndSlotsComeBackFromAHostsSession)
{
    auto clap = loadClap();
    const std::string other = "vel-state 1\ngain=5\nwidth=30\n";
    ASSERT_TRUE(clap->loadState("vel-state 1\ngain=-2\nwidth=80\nui.zoom=2\nvel.ab=1\ntext.vel.other=" +
                                vel::escapeStateValue(other) + "\n"));
    const std::optional<std::string> text = clap->saveState();
    ASSERT_TRUE(text);
    ASSERT_NE(text->find("\nui.zoom=2\n"), std::string::npos) << *text;
    ASSERT_NE(text->find("\nvel.ab=1\n"), std::string::npos) << *text;

    // As a session holds it: the text under the plug-in's key, the control values beside it.
    ASSERT_TRUE(lv2->loadState({{kStateKey, "http://lv2plug.in/ns/ext/atom#String", *text}},
                               {{"gain", -2.0f}, {"width", 80.0f}}));
    EXPECT_EQ(stateText(*lv2), *text);
    EXPECT_EQ(lv2->control(control(*lv2, "gain").port), -2.0f);
    const std::optional<std::string> saved = lv2->saveState();
    ASSERT_TRUE(saved);
    auto fresh = loadLv2();
    ASSERT_TRUE(fresh->loadState(*saved));
    EXPECT_EQ(stateText(*fresh), *text);
}

TEST_F(Lv2State, AnotherPluginsStateIsRefused)
{
    settle(*lv2);
    const std::string before = stateText(*lv2);
    const std::string foreign = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                "<urn:test:other> a pset:Preset ; lv2:appliesTo <https://kavlo.com/plugins/other> ;\n"
                                "  lv2:port [ lv2:symbol \"gain\" ; pset:value 12.0 ] .\n";
    EXPECT_FALSE(lv2->loadState(foreign));
    EXPECT_EQ(stateText(*lv2), before);
    EXPECT_EQ(lv2->control(control(*lv2, "gain").port), -4.5f);
}

} // namespace
