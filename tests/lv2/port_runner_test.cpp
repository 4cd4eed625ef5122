// The port runner alone, over a stand-in CLAP plug-in that records every call it gets: what the
// plug-in sees of the host's runs (pieces, events, flushes, processing state) and what its edits
// do on their way to the UI.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "vel/clap/param_value_event.h"
#include "vel/lv2_wrapper/port_runner.h"

namespace {

using vel::EditEvent;
using vel::lv2::EditRing;
using vel::lv2::PortLayout;
using vel::lv2::PortRunner;

// One call the plug-in got: 'p' process, 'f' flush, 's' start, 't' stop; with the frames of a
// process and the value events it carried.
struct Call {
    char kind;
    uint32_t frames = 0;
    std::vector<std::pair<clap_id, double>> values;
};

class RecordingPlugin {
public:
    RecordingPlugin()
    {
        plugin_.plugin_data = this;
        plugin_.start_processing = [](const clap_plugin* p) {
            self(p)->calls.push_back({'s'});
            return true;
        };
        plugin_.stop_processing = [](const clap_plugin* p) { self(p)->calls.push_back({'t'}); };
        plugin_.process = [](const clap_plugin* p, const clap_process* process) -> clap_process_status {
            RecordingPlugin* r = self(p);
            r->calls.push_back({'p', process->frames_count, valuesOf(process->in_events)});
            // Writes the frame count, so a test sees where each piece landed.
            for (uint32_t c = 0; c < 2; ++c)
                for (uint32_t i = 0; i < process->frames_count; ++i)
                    process->audio_outputs[0].data32[c][i] = static_cast<float>(process->frames_count);
            r->pushEdits(process->out_events);
            return CLAP_PROCESS_CONTINUE;
        };
        params_.flush = [](const clap_plugin* p, const clap_input_events* in, const clap_output_events* out) {
            RecordingPlugin* r = self(p);
            r->calls.push_back({'f', 0, valuesOf(in)});
            r->pushEdits(out);
        };
    }
    const clap_plugin* plugin() const { return &plugin_; }
    const clap_plugin_params* params() const { return &params_; }

    std::vector<Call> calls;
    std::vector<clap_event_param_value> editsToPush; // pushed at the next process or flush

private:
    static RecordingPlugin* self(const clap_plugin* p) { return static_cast<RecordingPlugin*>(p->plugin_data); }
    static std::vector<std::pair<clap_id, double>> valuesOf(const clap_input_events* in)
    {
        std::vector<std::pair<clap_id, double>> values;
        for (uint32_t i = 0; i < in->size(in); ++i) {
            const auto* e = reinterpret_cast<const clap_event_param_value*>(in->get(in, i));
            EXPECT_EQ(e->header.type, CLAP_EVENT_PARAM_VALUE);
            EXPECT_EQ(e->header.time, 0u);
            values.emplace_back(e->param_id, e->value);
        }
        return values;
    }
    void pushEdits(const clap_output_events* out)
    {
        for (const clap_event_param_value& e : editsToPush)
            out->try_push(out, &e.header);
        editsToPush.clear();
    }
    clap_plugin plugin_{};
    clap_plugin_params params_{};
};

clap_param_info info(clap_id id, double min, double max)
{
    clap_param_info i{};
    i.id = id;
    i.min_value = min;
    i.max_value = max;
    return i;
}

class PortRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runner.attach(plugin.plugin(), plugin.params(), {info(10, -60, 24), info(11, 0, 2)});
        runner.connect(PortLayout::kInLeft, inL.data());
        runner.connect(PortLayout::kInRight, inR.data());
        runner.connect(PortLayout::kOutLeft, outL.data());
        runner.connect(PortLayout::kOutRight, outR.data());
        runner.connect(PortLayout::kFirstControl, &controls[0]);
        runner.connect(PortLayout::kFirstControl + 1, &controls[1]);
        runner.activate(48000.0, 64);
    }
    std::vector<Call> takeCalls() { return std::exchange(plugin.calls, {}); }

    RecordingPlugin plugin;
    EditRing edits;
    PortRunner runner{edits};
    std::vector<float> inL = std::vector<float>(1000), inR = std::vector<float>(1000);
    std::vector<float> outL = std::vector<float>(1000), outR = std::vector<float>(1000);
    float controls[2] = {0.0f, 0.0f};
};

TEST_F(PortRunnerTest, TheFirstRunFlushesTheValuesThenProcesses)
{
    controls[0] = -6;
    runner.run(32);
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, 'f');
    EXPECT_EQ(calls[0].values, (std::vector<std::pair<clap_id, double>>{{10, -6.0}, {11, 0.0}}));
    EXPECT_EQ(calls[1].kind, 's');
    EXPECT_EQ(calls[2].kind, 'p');
    EXPECT_TRUE(calls[2].values.empty());
}

TEST_F(PortRunnerTest, ALongRunIsCutIntoPiecesWithTheChangesInTheFirst)
{
    runner.run(16);
    takeCalls();
    controls[1] = 2;
    runner.run(150);
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].frames, 64u);
    EXPECT_EQ(calls[0].values, (std::vector<std::pair<clap_id, double>>{{11, 2.0}}));
    EXPECT_EQ(calls[1].frames, 64u);
    EXPECT_TRUE(calls[1].values.empty());
    EXPECT_EQ(calls[2].frames, 22u);
    EXPECT_TRUE(calls[2].values.empty());
    // Each piece wrote its own stretch of the host's buffer.
    EXPECT_EQ(outL[0], 64.0f);
    EXPECT_EQ(outL[127], 64.0f);
    EXPECT_EQ(outR[128], 22.0f);
    EXPECT_EQ(outR[149], 22.0f);
}

TEST_F(PortRunnerTest, ZeroFramesOrNoOutputOnlyFlush)
{
    runner.run(16);
    takeCalls();
    controls[0] = 3;
    runner.run(0);
    runner.connect(PortLayout::kOutRight, nullptr);
    controls[0] = 4;
    runner.run(100);
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, 'f');
    EXPECT_EQ(calls[0].values, (std::vector<std::pair<clap_id, double>>{{10, 3.0}}));
    EXPECT_EQ(calls[1].kind, 'f');
    EXPECT_EQ(calls[1].values, (std::vector<std::pair<clap_id, double>>{{10, 4.0}}));
}

TEST_F(PortRunnerTest, ControlsAreClampedNaNIgnoredAndUnchangedOnesQuiet)
{
    runner.run(16);
    takeCalls();
    controls[0] = 99;
    controls[1] = -std::numeric_limits<float>::infinity(); // clamped to 0, which it holds already
    runner.run(16);
    controls[0] = std::numeric_limits<float>::quiet_NaN();
    controls[1] = 2;
    runner.run(16); // NaN: gain stays
    controls[0] = 24;
    runner.run(16); // the clamped value again: no change
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].values, (std::vector<std::pair<clap_id, double>>{{10, 24.0}}));
    EXPECT_EQ(calls[1].values, (std::vector<std::pair<clap_id, double>>{{11, 2.0}}));
    EXPECT_TRUE(calls[2].values.empty());
}

TEST_F(PortRunnerTest, TheEditorsEditsReachTheRingAndTheirEchoIsNoChange)
{
    runner.run(16);
    takeCalls();
    const double edited = -7.123456789; // the host's float of it comes back
    plugin.editsToPush = {vel::paramValueEvent(10, 0, edited)};
    runner.run(16);
    EditEvent edit;
    ASSERT_TRUE(edits.pop(edit));
    EXPECT_EQ(edit.kind, EditEvent::Value);
    EXPECT_EQ(edit.paramId, 10u);
    EXPECT_EQ(edit.value, edited);
    EXPECT_FALSE(edits.pop(edit));
    controls[0] = static_cast<float>(edited);
    runner.run(16);
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].values.empty()) << "the host's echo of an edit set the value again";
}

// A host as slow as a real one: its UI takes the plug-in's edits from the ring on an idle every
// few runs, writes them (or only the latest of each idle) towards the control port, and the port
// holds each write only some runs later, or never. During a quick drag in the editor and after
// it, the plug-in must end on the drag's last value, and a move of the host's own control after
// that must still reach it.
struct EchoCase {
    const char* name;
    int idleEvery;  // runs between the UI's idles
    int echoDelay;  // runs between the UI's write and the run that reads it from the port
    bool coalesced; // only the latest value of an idle is written
    bool neverEchoes;
};

class LateEchoHost : public PortRunnerTest, public ::testing::WithParamInterface<EchoCase> {
protected:
    // One run; `edit`, when given, is the editor's edit before it. `held` follows what the
    // plug-in did itself and what it was told.
    void step(const double* edit)
    {
        // The editor sets the value at once and tells the host at the next run, where the
        // host's changes land after it.
        if (edit) {
            held = *edit;
            plugin.editsToPush = {vel::paramValueEvent(10, 0, *edit)};
        }
        runner.run(16);
        for (const Call& call : takeCalls())
            for (const auto& [id, value] : call.values)
                if (id == 10)
                    held = value;
        ++runs;
        if (runs % GetParam().idleEvery == 0) {
            EditEvent e;
            std::vector<float> written;
            while (edits.pop(e))
                if (e.kind == EditEvent::Value && e.paramId == 10)
                    written.push_back(static_cast<float>(e.value));
            if (GetParam().coalesced && written.size() > 1)
                written.erase(written.begin(), written.end() - 1);
            if (!GetParam().neverEchoes)
                for (float v : written)
                    inFlight.emplace_back(runs + GetParam().echoDelay, v);
        }
        for (auto it = inFlight.begin(); it != inFlight.end();)
            if (it->first <= runs) {
                controls[0] = it->second;
                it = inFlight.erase(it);
            } else {
                ++it;
            }
    }
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            step(nullptr);
    }

    double held = 0.0;
    int runs = 0;
    std::vector<std::pair<int, float>> inFlight; // (the run after which the port holds it, value)
};

TEST_P(LateEchoHost, AQuickDragEndsOnItsLastValueAndTheHostsMovesStillCount)
{
    step(nullptr);
    double value = -10.0;
    // Drags of several lengths, so the last edit meets the host's idles at every phase.
    for (int steps = 8; steps <= 13; ++steps) {
        SCOPED_TRACE(steps);
        for (int i = 0; i < steps; ++i) { // a step every run, quicker than the host's echoes
            value -= 0.25;
            step(&value);
        }
        settle();
        EXPECT_FLOAT_EQ(held, value) << "the plug-in went back to an older value of the drag";
        if (!GetParam().neverEchoes) {
            EXPECT_FLOAT_EQ(controls[0], static_cast<float>(value));
        }
    }

    // The host's own moves, before and after another drag's echoes are in.
    controls[0] = 6.0f;
    step(nullptr);
    EXPECT_EQ(held, 6.0);
    value = 3.0;
    step(&value);
    settle();
    EXPECT_FLOAT_EQ(held, 3.0);
    controls[0] = -13.0f; // a value the drags went through
    step(nullptr);
    EXPECT_EQ(held, -13.0);

    // The host's move in the run that tells it the editor's edit: it wins there, and the two
    // agree once the echo is in (or without one).
    controls[0] = 7.0f;
    value = 4.0;
    step(&value);
    EXPECT_EQ(held, 7.0);
    settle();
    EXPECT_EQ(held, static_cast<double>(controls[0]));
}

INSTANTIATE_TEST_SUITE_P(Echoes, LateEchoHost,
                         ::testing::Values(EchoCase{"AtTheNextRun", 1, 0, false, false},
                                           EchoCase{"ARunLater", 1, 1, false, false},
                                           EchoCase{"IdleEveryOtherRunAtTheNext", 2, 0, false, false},
                                           EchoCase{"IdleEveryThirdRunThenOneLate", 3, 1, false, false},
                                           EchoCase{"IdleEveryThirdRunCoalesced", 3, 2, true, false},
                                           EchoCase{"Never", 2, 1, false, true}),
                         [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

TEST_F(PortRunnerTest, DeactivateStopsProcessingAndTheNextActivationStartsAfresh)
{
    runner.run(16);
    runner.deactivate();
    runner.activate(44100.0, 32);
    runner.run(40);
    const std::vector<Call> calls = takeCalls();
    const std::string kinds = [&] {
        std::string k;
        for (const Call& c : calls)
            k += c.kind;
        return k;
    }();
    // After the new activation the values are flushed again, as at the first run.
    EXPECT_EQ(kinds, "fsptfspp");
    EXPECT_EQ(calls[4].values.size(), 2u);
    EXPECT_EQ(calls[6].frames, 32u);
    EXPECT_EQ(calls[7].frames, 8u);
}

} // namespace
