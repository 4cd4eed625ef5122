// The LV2 wrapper's port handling, through the bundle's binary as an LV2 host loads it (dlopen,
// lv2_descriptor, a small host with URID map and a block-length option), against the CLAP build
// of the same library: the values before the first run, changes between runs, NaN and
// out-of-range controls, unconnected and reconnected ports, 0-frame runs, runs longer than the
// announced block, in place, the meters and the state.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/lv2/lv2_test_host.h"
#include "vel/hosting/hosted_plugin.h"

namespace {

using vel::testing::kAnnouncedBlock;
using vel::testing::kRate;
using vel::testing::Lv2Host;
using vel::testing::Lv2Plugin;
using vel::testing::Signal;
using namespace vel::testing::ivra_ports;
// The CLAP build of the same library, the reference every case is held against.
struct ClapReference {
    ClapReference()
    {
        std::string error;
        hosted = vel::hosting::HostedPlugin::load(IVRA_CLAP_PATH, error);
        EXPECT_TRUE(hosted) << error;
        EXPECT_TRUE(hosted->activate(kRate, 4096));
        params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    }
    // Values a host flushes before the first block: where the sound starts.
    void flush(const std::map<uint32_t, double>& values)
    {
        vel::hosting::InputEvents events;
        for (const auto& [id, value] : values)
            events.addParamValue(0, id, value);
        vel::hosting::OutputEvents out;
        params->flush(hosted->plugin(), events.list(), out.list());
    }
    // One block with value events at its first frame.
    void process(const Signal& signal, uint32_t from, uint32_t frames, const std::map<uint32_t, double>& changes = {})
    {
        std::vector<float> inL(signal.left.begin() + from, signal.left.begin() + from + frames);
        std::vector<float> inR(signal.right.begin() + from, signal.right.begin() + from + frames);
        std::vector<float> oL(frames), oR(frames);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {oL.data(), oR.data()};
        vel::hosting::InputEvents events;
        for (const auto& [id, value] : changes)
            events.addParamValue(0, id, value);
        hosted->process(in, 2, out, 2, frames, &events);
        outL.insert(outL.end(), oL.begin(), oL.end());
        outR.insert(outR.end(), oR.begin(), oR.end());
    }
    std::unique_ptr<vel::hosting::HostedPlugin> hosted;
    const clap_plugin_params* params = nullptr;
    std::vector<float> outL, outR;
};

// Bit for bit: the wrapper may not change a single sample.
::testing::AssertionResult sameSamples(const std::vector<float>& got, const std::vector<float>& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " samples, not " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (std::memcmp(&got[i], &want[i], sizeof(float)) != 0)
            return ::testing::AssertionFailure() << "sample " << i << ": " << got[i] << " instead of " << want[i];
    return ::testing::AssertionSuccess();
}

// The output of the runs so far, gathered by the test.
struct Recording {
    void take(const Lv2Plugin& p, uint32_t frames)
    {
        left.insert(left.end(), p.outL.begin(), p.outL.begin() + frames);
        right.insert(right.end(), p.outR.begin(), p.outR.begin() + frames);
    }
    std::vector<float> left, right;
};

class Lv2Ports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.descriptor()) << "no lv2_descriptor(0) in " << IVRA_LV2_BINARY << ": " << dlerror();
        EXPECT_STREQ(host.descriptor()->URI, "https://kavlo.com/plugins/ivra");
        plugin = std::make_unique<Lv2Plugin>(host);
        ASSERT_TRUE(plugin->handle);
    }
    void expectSameAsReference()
    {
        EXPECT_TRUE(sameSamples(recording.left, reference.outL));
        EXPECT_TRUE(sameSamples(recording.right, reference.outR));
    }

    Lv2Host host;
    std::unique_ptr<Lv2Plugin> plugin;
    ClapReference reference;
    Recording recording;
    Signal signal{8192};
};

TEST_F(Lv2Ports, ASampleRateNoAudioHasMakesNoInstance)
{
    for (const double rate :
         {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(host.instantiate(rate), nullptr) << rate;
}

TEST_F(Lv2Ports, ValuesBeforeTheFirstRunAreWhereTheSoundStarts)
{
    plugin->controls[Gain] = -6;
    plugin->controls[Pan] = 30;
    plugin->controls[Width] = 50;
    plugin->controls[PhaseLeft] = 1;
    plugin->controls[Mono] = 2;
    plugin->controls[MonoBelow] = 200;
    plugin->controls[DcFilter] = 1;
    plugin->activate();
    plugin->run(signal, 0, 1024);
    recording.take(*plugin, 1024);
    reference.flush({{Gain, -6}, {Pan, 30}, {Width, 50}, {PhaseLeft, 1}, {Mono, 2}, {MonoBelow, 200}, {DcFilter, 1}});
    reference.process(signal, 0, 1024);
    expectSameAsReference();
    // No glide from the defaults: the first sample is already the set level.
    EXPECT_NE(recording.left[0], signal.left[0]);
}

TEST_F(Lv2Ports, AChangedControlTakesEffectAtTheRunsFirstFrame)
{
    plugin->activate();
    plugin->run(signal, 0, 256);
    recording.take(*plugin, 256);
    plugin->controls[Gain] = -12;
    plugin->controls[Swap] = 1;
    plugin->run(signal, 256, 256);
    recording.take(*plugin, 256);
    plugin->run(signal, 512, 256); // unchanged: no new event, the glide goes on
    recording.take(*plugin, 256);
    reference.process(signal, 0, 256);
    reference.process(signal, 256, 256, {{Gain, -12}, {Swap, 1}});
    reference.process(signal, 512, 256);
    expectSameAsReference();
}

TEST_F(Lv2Ports, ANaNControlKeepsTheValueInForce)
{
    plugin->controls[Gain] = -6;
    plugin->activate();
    plugin->run(signal, 0, 256);
    recording.take(*plugin, 256);
    plugin->controls[Gain] = std::numeric_limits<float>::quiet_NaN();
    plugin->controls[Width] = std::numeric_limits<float>::quiet_NaN();
    plugin->run(signal, 256, 256);
    recording.take(*plugin, 256);
    plugin->controls[Gain] = -6; // the value in force: nothing changes
    plugin->run(signal, 512, 256);
    recording.take(*plugin, 256);
    reference.flush({{Gain, -6}});
    reference.process(signal, 0, 256);
    reference.process(signal, 256, 256);
    reference.process(signal, 512, 256);
    expectSameAsReference();
}

struct RangeCase {
    const char* name;
    Param param;
    float sent;
    double clamped;
};
const RangeCase kRangeCases[] = {
    {"GainAboveItsTop", Gain, 1000.0f, 24.0},
    {"GainMinusInfinity", Gain, -std::numeric_limits<float>::infinity(), -60.0},
    {"WidthBelowZero", Width, -5.0f, 0.0},
    {"MonoPastItsLastChoice", Mono, 7.0f, 2.0},
    {"MonoBelowAboveItsTop", MonoBelow, 1e9f, 500.0},
    {"SwapAtAHalf", Swap, 0.5f, 1.0},
};

class Lv2PortRange : public Lv2Ports, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(Lv2PortRange, AValuePastTheRangeIsClamped)
{
    const RangeCase& c = GetParam();
    plugin->activate();
    plugin->run(signal, 0, 256);
    recording.take(*plugin, 256);
    plugin->controls[c.param] = c.sent;
    plugin->run(signal, 256, 512);
    recording.take(*plugin, 512);
    reference.process(signal, 0, 256);
    reference.process(signal, 256, 512, {{c.param, c.clamped}});
    expectSameAsReference();
}

INSTANTIATE_TEST_SUITE_P(Lv2, Lv2PortRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lv2Ports, UnconnectedPortsAreNoOps)
{
    // Nothing connected at all: runs of any length do nothing, and nothing breaks.
    Lv2Plugin bare(host);
    for (uint32_t port = 0; port < kFirstMeter + 4; ++port)
        bare.d->connect_port(bare.handle, port, nullptr);
    bare.activate();
    bare.d->run(bare.handle, 0);
    bare.d->run(bare.handle, 512);
    bare.d->run(bare.handle, 5000);

    // Controls left unconnected keep their values, whatever their buffers held.
    for (uint32_t i = 0; i < kControls; ++i)
        if (i != Gain)
            plugin->d->connect_port(plugin->handle, kFirstControl + i, nullptr);
    for (uint32_t i = 0; i < 4; ++i)
        plugin->d->connect_port(plugin->handle, kFirstMeter + i, nullptr);
    plugin->controls[Gain] = -6;
    plugin->controls[Width] = 0;
    plugin->controls[Mute] = 1;
    plugin->activate();
    plugin->run(signal, 0, 300);
    recording.take(*plugin, 300);
    reference.flush({{Gain, -6}});
    reference.process(signal, 0, 300);
    expectSameAsReference();
}

TEST_F(Lv2Ports, AnUnconnectedInputIsSilenceToThePlugin)
{
    // The crossover's tail after the signal stops shows the plug-in still runs; held against the
    // CLAP build fed zeros.
    plugin->controls[Mono] = 2;
    plugin->controls[Gain] = 6;
    plugin->activate();
    plugin->run(signal, 0, 512);
    recording.take(*plugin, 512);
    plugin->d->connect_port(plugin->handle, 0, nullptr);
    plugin->d->connect_port(plugin->handle, 1, nullptr);
    plugin->controls[Gain] = 0;
    plugin->d->run(plugin->handle, 512);
    recording.take(*plugin, 512);
    reference.flush({{Gain, 6}, {Mono, 2}});
    reference.process(signal, 0, 512);
    const Signal zeros = [] {
        Signal s(512);
        std::fill(s.left.begin(), s.left.end(), 0.0f);
        std::fill(s.right.begin(), s.right.end(), 0.0f);
        return s;
    }();
    reference.process(zeros, 0, 512, {{Gain, 0}});
    expectSameAsReference();
}

TEST_F(Lv2Ports, RunsWithoutOutputOrFramesStillHandTheValuesOver)
{
    plugin->activate();
    plugin->controls[Gain] = -6;
    plugin->d->run(plugin->handle, 0); // before the first real run: the sound starts at -6 dB
    plugin->controls[Width] = 150;
    plugin->d->connect_port(plugin->handle, 2, nullptr);
    plugin->d->run(plugin->handle, 256); // no output buffer: nothing to write, the value counts
    plugin->d->connect_port(plugin->handle, 2, plugin->outL.data());
    plugin->run(signal, 0, 256);
    recording.take(*plugin, 256);
    plugin->controls[Gain] = 0;
    plugin->d->run(plugin->handle, 0); // a 0-frame run mid-stream: the change starts its glide now
    plugin->d->run(plugin->handle, 0);
    plugin->run(signal, 256, 256);
    recording.take(*plugin, 256);
    reference.flush({{Gain, -6}, {Width, 150}});
    reference.process(signal, 0, 256);
    reference.flush({{Gain, 0}});
    reference.process(signal, 256, 256);
    expectSameAsReference();
}

TEST_F(Lv2Ports, ARunLongerThanTheAnnouncedBlockIsCutIntoPieces)
{
    plugin->controls[Gain] = -3;
    plugin->controls[Mono] = 2;
    plugin->activate();
    plugin->run(signal, 0, 4000); // 62.5 announced blocks
    recording.take(*plugin, 4000);
    plugin->controls[Pan] = -40;
    plugin->run(signal, 4000, 1);
    recording.take(*plugin, 1);
    plugin->run(signal, 4001, 3000);
    recording.take(*plugin, 3000);
    reference.flush({{Gain, -3}, {Mono, 2}});
    for (uint32_t pos = 0; pos < 4000; pos += kAnnouncedBlock)
        reference.process(signal, pos, std::min(kAnnouncedBlock, 4000 - pos));
    reference.process(signal, 4000, 1, {{Pan, -40}});
    for (uint32_t pos = 4001; pos < 7001; pos += kAnnouncedBlock)
        reference.process(signal, pos, std::min(kAnnouncedBlock, 7001 - pos));
    expectSameAsReference();
}

TEST_F(Lv2Ports, InPlaceAndReconnectedBuffersGiveTheSameSound)
{
    plugin->controls[Gain] = -6;
    plugin->controls[Width] = 170;
    plugin->activate();
    // In place: the input buffers are the output buffers.
    std::vector<float> left(signal.left.begin(), signal.left.begin() + 512);
    std::vector<float> right(signal.right.begin(), signal.right.begin() + 512);
    plugin->d->connect_port(plugin->handle, 0, left.data());
    plugin->d->connect_port(plugin->handle, 1, right.data());
    plugin->d->connect_port(plugin->handle, 2, left.data());
    plugin->d->connect_port(plugin->handle, 3, right.data());
    plugin->d->run(plugin->handle, 512);
    recording.left.insert(recording.left.end(), left.begin(), left.end());
    recording.right.insert(recording.right.end(), right.begin(), right.end());
    // Then other buffers again, of another length.
    plugin->connectAll();
    plugin->run(signal, 512, 300);
    recording.take(*plugin, 300);
    reference.flush({{Gain, -6}, {Width, 170}});
    reference.process(signal, 0, 512);
    reference.process(signal, 512, 300);
    expectSameAsReference();
}

TEST_F(Lv2Ports, MetersReadThePeaksInDecibels)
{
    plugin->controls[Gain] = -6;
    plugin->activate();
    // A full-scale square wave on the left only.
    for (uint32_t i = 0; i < 480; ++i) {
        plugin->inL[i] = (i / 24) % 2 ? 1.0f : -1.0f;
        plugin->inR[i] = 0.0f;
    }
    plugin->d->run(plugin->handle, 480);
    EXPECT_FLOAT_EQ(plugin->meters[0], 0.0f);    // input left
    EXPECT_FLOAT_EQ(plugin->meters[1], -60.0f);  // input right: silence reads the floor
    EXPECT_NEAR(plugin->meters[2], -6.0f, 0.01); // output left, after the gain
    EXPECT_FLOAT_EQ(plugin->meters[3], -60.0f);
    // Then silence: the readings fall at 24 dB a second, 480 frames (10 ms) taking 0.24 dB.
    std::fill_n(plugin->inL.begin(), 480, 0.0f);
    plugin->d->run(plugin->handle, 480);
    EXPECT_NEAR(plugin->meters[0], -0.24f, 1e-4);
    EXPECT_NEAR(plugin->meters[2], -6.24f, 0.01);
}

// What a host's store and retrieve keep: one value per key.
struct StateStore {
    struct Value {
        std::string bytes;
        uint32_t type;
    };
    std::map<uint32_t, Value> values;
    static LV2_State_Status store(LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type,
                                  uint32_t)
    {
        static_cast<StateStore*>(h)->values[key] = {std::string(static_cast<const char*>(value), size), type};
        return LV2_STATE_SUCCESS;
    }
    static const void* retrieve(LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        auto& values = static_cast<StateStore*>(h)->values;
        const auto it = values.find(key);
        if (it == values.end())
            return nullptr;
        *size = it->second.bytes.size();
        *type = it->second.type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return it->second.bytes.data();
    }
};

// Restored into an instance whose controls are not connected, the sound starts at `values`.
void expectRestoredStartsAt(Lv2Host& host, const Signal& signal, StateStore& saved,
                            const std::map<uint32_t, double>& values)
{
    Lv2Plugin fresh(host);
    for (uint32_t i = 0; i < kControls; ++i)
        fresh.d->connect_port(fresh.handle, kFirstControl + i, nullptr);
    const auto* state = static_cast<const LV2_State_Interface*>(fresh.d->extension_data(LV2_STATE__interface));
    ASSERT_EQ(state->restore(fresh.handle, StateStore::retrieve, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    fresh.activate();
    fresh.run(signal, 0, 512);
    ClapReference reference;
    reference.flush(values);
    reference.process(signal, 0, 512);
    EXPECT_TRUE(sameSamples({fresh.outL.begin(), fresh.outL.begin() + 512}, reference.outL));
    EXPECT_TRUE(sameSamples({fresh.outR.begin(), fresh.outR.begin() + 512}, reference.outR));
}

TEST_F(Lv2Ports, StateCarriesThePluginsOwnStateText)
{
    plugin->controls[Gain] = -6;
    plugin->controls[Mono] = 1;
    plugin->activate();
    plugin->run(signal, 0, 64);
    const auto* state = static_cast<const LV2_State_Interface*>(plugin->d->extension_data(LV2_STATE__interface));
    ASSERT_TRUE(state);
    StateStore saved;
    ASSERT_EQ(state->save(plugin->handle, StateStore::store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    ASSERT_EQ(saved.values.size(), 1u);
    const auto& [key, value] = *saved.values.begin();
    EXPECT_EQ(key, host.map("https://kavlo.com/plugins/ivra#state"));
    EXPECT_EQ(value.type, host.map(LV2_ATOM__String));
    const std::string text = value.bytes.substr(0, value.bytes.find('\0'));
    EXPECT_EQ(text.rfind("vel-state 1\ngain=-6\npan=0\nwidth=100\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nmono=1\n"), std::string::npos) << text;

    // Into a fresh instance: the same text comes back out, and the CLAP build takes it too.
    Lv2Plugin fresh(host);
    ASSERT_EQ(state->restore(fresh.handle, StateStore::retrieve, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    StateStore again;
    ASSERT_EQ(state->save(fresh.handle, StateStore::store, &again, 0, nullptr), LV2_STATE_SUCCESS);
    EXPECT_EQ(again.values.begin()->second.bytes, value.bytes);
    ASSERT_TRUE(reference.hosted->loadState(text));
    EXPECT_EQ(reference.hosted->saveState(), text);

    // A state of another type or with no text is refused, and nothing changes.
    StateStore wrong;
    wrong.values[key] = {"vel-state 1\ngain=12\n", host.map(LV2_ATOM__Int)};
    EXPECT_EQ(state->restore(fresh.handle, StateStore::retrieve, &wrong, 0, nullptr), LV2_STATE_ERR_BAD_TYPE);
    StateStore empty;
    EXPECT_EQ(state->restore(fresh.handle, StateStore::retrieve, &empty, 0, nullptr), LV2_STATE_ERR_NO_PROPERTY);
    StateStore unchanged;
    state->save(fresh.handle, StateStore::store, &unchanged, 0, nullptr);
    EXPECT_EQ(unchanged.values.begin()->second.bytes, value.bytes);
}

} // namespace

// A host may save before the plug-in ever ran (Ardour 7 does): the text holds the controls'
// values, not the defaults, so a host that restores the text without the ports gets them.
TEST_F(Lv2Ports, AStateSavedBeforeAnyRunHoldsTheControlValues)
{
    const auto* state = static_cast<const LV2_State_Interface*>(plugin->d->extension_data(LV2_STATE__interface));
    ASSERT_TRUE(state);
    const auto textOf = [](const StateStore& saved) {
        const std::string& bytes = saved.values.begin()->second.bytes;
        return bytes.substr(0, bytes.find('\0'));
    };
    plugin->controls[Gain] = -6;
    plugin->controls[Mono] = 1;
    StateStore saved;
    ASSERT_EQ(state->save(plugin->handle, StateStore::store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    EXPECT_NE(textOf(saved).find("\ngain=-6\n"), std::string::npos) << textOf(saved);
    EXPECT_NE(textOf(saved).find("\nmono=1\n"), std::string::npos) << textOf(saved);

    // Restored where no control is connected, the sound starts at the saved values.
    expectRestoredStartsAt(host, signal, saved, {{Gain, -6.0}, {Mono, 1.0}});

    // After a deactivate, a value the host set since the last run goes in too.
    plugin->activate();
    plugin->run(signal, 0, 64);
    plugin->d->deactivate(plugin->handle);
    plugin->active = false;
    plugin->controls[Gain] = -3;
    StateStore later;
    ASSERT_EQ(state->save(plugin->handle, StateStore::store, &later, 0, nullptr), LV2_STATE_SUCCESS);
    EXPECT_NE(textOf(later).find("\ngain=-3\n"), std::string::npos) << textOf(later);
}

// Restore comes after the controls' values it meets: a control the host moved before it is no
// change then, one it moves after it is.
TEST_F(Lv2Ports, AStateRestoredWhileActiveIsNewerThanTheControlsItMeets)
{
    const auto* state = static_cast<const LV2_State_Interface*>(plugin->d->extension_data(LV2_STATE__interface));
    ASSERT_TRUE(state);
    const auto savedText = [&] {
        StateStore saved;
        EXPECT_EQ(state->save(plugin->handle, StateStore::store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
        const std::string& bytes = saved.values.begin()->second.bytes;
        return bytes.substr(0, bytes.find('\0'));
    };
    plugin->controls[Gain] = -6;
    plugin->activate();
    plugin->run(signal, 0, 64);
    plugin->controls[Gain] = -3;
    StateStore restored;
    restored.values[host.map("https://kavlo.com/plugins/ivra#state")] = {std::string("vel-state 1\ngain=-12\n") + '\0',
                                                                         host.map(LV2_ATOM__String)};
    ASSERT_EQ(state->restore(plugin->handle, StateStore::retrieve, &restored, 0, nullptr), LV2_STATE_SUCCESS);
    plugin->run(signal, 64, 64);
    EXPECT_NE(savedText().find("\ngain=-12\n"), std::string::npos) << savedText();
    plugin->controls[Gain] = -1;
    plugin->run(signal, 128, 64);
    EXPECT_NE(savedText().find("\ngain=-1\n"), std::string::npos) << savedText();
}

// Saved while active but before any run, the values the plug-in has not taken yet are stored
// beside its text (a run may be under way during a save, so they cannot reach it then), and a
// restore gives them back: into an instance not yet active, or one running with its controls
// where they were.
TEST_F(Lv2Ports, AStateSavedWhileActiveBeforeAnyRunCarriesTheControlValues)
{
    const auto* state = static_cast<const LV2_State_Interface*>(plugin->d->extension_data(LV2_STATE__interface));
    ASSERT_TRUE(state);
    plugin->controls[Gain] = -6;
    plugin->controls[Mono] = 1;
    plugin->activate();
    StateStore saved;
    ASSERT_EQ(state->save(plugin->handle, StateStore::store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    const uint32_t floatType = host.map(LV2_ATOM__Float);
    for (const auto& [id, value] : std::map<uint32_t, float>{{Gain, -6.0f}, {Mono, 1.0f}}) {
        const auto it =
            saved.values.find(host.map(("https://kavlo.com/plugins/ivra#control-" + std::to_string(id)).c_str()));
        ASSERT_NE(it, saved.values.end()) << id;
        EXPECT_EQ(it->second.type, floatType);
        ASSERT_EQ(it->second.bytes.size(), sizeof(float));
        float stored = 0;
        std::memcpy(&stored, it->second.bytes.data(), sizeof stored);
        EXPECT_EQ(stored, value);
    }
    // Every control: the first run after activation takes them all.
    EXPECT_EQ(saved.values.size(), 1u + kControls);

    {
        SCOPED_TRACE("restored before activation, the controls unconnected");
        expectRestoredStartsAt(host, signal, saved, {{Gain, -6.0}, {Mono, 1.0}});
    }
    {
        SCOPED_TRACE("restored while running, the controls left at the defaults");
        Lv2Plugin fresh(host);
        fresh.activate();
        fresh.run(signal, 0, 64);
        Recording heard;
        heard.take(fresh, 64);
        ASSERT_EQ(state->restore(fresh.handle, StateStore::retrieve, &saved, 0, nullptr), LV2_STATE_SUCCESS);
        fresh.run(signal, 64, 512);
        heard.take(fresh, 512);
        ClapReference running;
        running.process(signal, 0, 64);
        running.process(signal, 64, 512, {{Gain, -6.0}, {Mono, 1.0}});
        EXPECT_TRUE(sameSamples(heard.left, running.outL));
        EXPECT_TRUE(sameSamples(heard.right, running.outR));
    }
}
