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
