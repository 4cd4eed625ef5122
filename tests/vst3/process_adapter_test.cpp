// The process adapter alone, with no host and no plug-in module: a host's ProcessData in, the
// CLAP process calls a small recording plug-in sees out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vel/hosting/vst3_host_objects.h"
#include "vel/vst3_wrapper/process_adapter.h"

namespace {

using namespace vel::vst3;

struct Seen {
    uint32_t time;
    clap_id param;
    double value;
    bool operator==(const Seen&) const = default;
};

// What a plug-in saw of one process call.
struct Call {
    uint32_t frames;
    int64_t steadyTime;
    bool hasBeats;
    clap_beattime beats;
    std::vector<Seen> events;
    float firstInput; // the first sample of input channel 0
    uint32_t transportFlags; // 0 without a transport
};

// Records every call; writes its input channel 0 to output 0 and leaves output 1 silent; pushes
// one edit of parameter 1 in each flush; fails a call while `failing`.
struct RecordingPlugin {
    clap_plugin plugin{};
    clap_plugin_params params{};
    std::vector<Call> calls;
    std::vector<std::vector<Seen>> flushes;
    bool failing = false;

    RecordingPlugin()
    {
        plugin.plugin_data = this;
        plugin.start_processing = [](const clap_plugin*) { return true; };
        plugin.stop_processing = [](const clap_plugin*) {};
        plugin.process = [](const clap_plugin* p, const clap_process* process) {
            return self(p).record(*process);
        };
        params.flush = [](const clap_plugin* p, const clap_input_events* in, const clap_output_events* out) {
            self(p).flushes.push_back(read(in));
            clap_event_param_value edit{};
            edit.header = {sizeof edit, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
            edit.param_id = 1;
            edit.value = 0.75;
            out->try_push(out, &edit.header);
        };
    }
    static RecordingPlugin& self(const clap_plugin* p) { return *static_cast<RecordingPlugin*>(p->plugin_data); }

    static std::vector<Seen> read(const clap_input_events* in)
    {
        std::vector<Seen> seen;
        for (uint32_t i = 0; i < in->size(in); ++i) {
            const auto* event = reinterpret_cast<const clap_event_param_value*>(in->get(in, i));
            seen.push_back({event->header.time, event->param_id, event->value});
        }
        return seen;
    }

    clap_process_status record(const clap_process& process)
    {
        const clap_event_transport* t = process.transport;
        const bool beats = t && (t->flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE);
        const float first = process.audio_inputs_count > 0 ? process.audio_inputs[0].data32[0][0] : NAN;
        calls.push_back({process.frames_count, process.steady_time, beats, beats ? t->song_pos_beats : 0,
                         read(process.in_events), first, t ? t->flags : 0u});
        for (uint32_t i = 0; i < process.frames_count; ++i) {
            process.audio_outputs[0].data32[0][i] =
                process.audio_inputs_count > 0 ? process.audio_inputs[0].data32[0][i] : 0.0f;
            process.audio_outputs[0].data32[1][i] = 0.0f;
        }
        return failing ? CLAP_PROCESS_ERROR : CLAP_PROCESS_CONTINUE;
    }
};

clap_param_info param(clap_id id, double min, double max, uint32_t flags = 0)
{
    clap_param_info info{};
    info.id = id;
    info.flags = flags;
    info.min_value = min;
    info.max_value = max;
    return info;
}

// Parameter 1: -60..0, continuous; parameter 2: 0..4 in steps.
class ProcessAdapterTest : public ::testing::Test {
protected:
    static constexpr uint32_t kMaxFrames = 64;

    ProcessAdapterTest()
    {
        table.assign({param(1, -60.0, 0.0), param(2, 0.0, 4.0, CLAP_PARAM_IS_STEPPED)});
        values.reset(table.size());
        adapter.attach(&plugin.plugin, &plugin.params);
        adapter.setBuses(2, true);
        adapter.activate(48000.0, kMaxFrames);
    }

    // One block of `frames` with stereo buses (no input bus without `withInput`).
    tresult run(int32 frames, bool withInput = true, ProcessContext* context = nullptr, bool passOver = false)
    {
        in.assign(2, std::vector<float>(static_cast<size_t>(frames), 1.0f));
        out.assign(2, std::vector<float>(static_cast<size_t>(frames), 9.0f));
        inPointers = {in[0].data(), in[1].data()};
        outPointers = {out[0].data(), out[1].data()};
        inputs = AudioBusBuffers{};
        inputs.numChannels = 2;
        inputs.channelBuffers32 = inPointers.data();
        outputs = AudioBusBuffers{};
        outputs.numChannels = 2;
        outputs.channelBuffers32 = outPointers.data();
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = withInput ? 1 : 0;
        data.inputs = withInput ? &inputs : nullptr;
        data.numOutputs = 1;
        data.outputs = &outputs;
        data.inputParameterChanges = &changes;
        data.processContext = context;
        const tresult result = passOver ? adapter.passOver(data) : adapter.process(data);
        changes.clear();
        return result;
    }

    RecordingPlugin plugin;
    ParamTable table;
    HostValues values;
    OutputQueue edits;
    ProcessAdapter adapter{table, values, edits};
    vel::hosting::ParameterChanges changes;
    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPointers, outPointers;
    AudioBusBuffers inputs{}, outputs{};
};

TEST_F(ProcessAdapterTest, PointsOfEveryQueueArriveSortedAtTheirOffsetsInsideTheBlock)
{
    changes.add(1, 10, 0.5);
    changes.add(1, 40, 1.0);
    changes.add(2, 5, 1.0);
    changes.add(2, 40, 0.0);
    changes.add(2, 900, 0.5); // past the block: its last frame
    changes.add(7, 3, 0.5);   // no such parameter
    changes.add(1, 20, NAN);  // no value
    ASSERT_EQ(run(kMaxFrames), kResultOk);
    ASSERT_EQ(plugin.calls.size(), 1u);
    const std::vector<Seen> want = {{5, 2, 4.0}, {10, 1, -30.0}, {40, 1, 0.0}, {40, 2, 0.0}, {63, 2, 2.0}};
    EXPECT_EQ(plugin.calls[0].events, want);
}

TEST_F(ProcessAdapterTest, ABlockLongerThanAnnouncedIsCutIntoPiecesWithTheirEventsAndPositions)
{
    changes.add(1, 0, 0.0);
    changes.add(1, 70, 0.5);
    changes.add(1, 149, 1.0);
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
    context.tempo = 120.0;
    context.projectTimeMusic = 1.0;
    context.sampleRate = 48000.0;
    ASSERT_EQ(run(150, true, &context), kResultOk);
    ASSERT_EQ(plugin.calls.size(), 3u);
    const uint32_t frames[] = {64, 64, 22};
    const std::vector<Seen> events[] = {{{0, 1, -60.0}}, {{6, 1, -30.0}}, {{21, 1, 0.0}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Call& call = plugin.calls[i];
        EXPECT_EQ(call.frames, frames[i]);
        EXPECT_EQ(call.steadyTime, static_cast<int64_t>(64 * i));
        EXPECT_EQ(call.events, events[i]);
        ASSERT_TRUE(call.hasBeats);
        // 120 beats a minute at 48 kHz: 64 frames are 1/375 of a beat.
        const double beats = 1.0 + static_cast<double>(i) / 375.0;
        EXPECT_EQ(call.beats, std::llround(beats * CLAP_BEATTIME_FACTOR));
    }
    EXPECT_EQ(run(10), kResultOk);
    EXPECT_EQ(plugin.calls.back().steadyTime, 150);
}

// A tempo of 0 is no tempo, as a negative one is; a loop is a loop only while the host says the
// cycle is active, not merely that its bounds are valid.
TEST_F(ProcessAdapterTest, TempoAndLoopReachThePluginOnlyWhenTheHostHasThem)
{
    struct Case {
        const char* name;
        uint32 state;
        double tempo;
        uint32_t want; // of CLAP_TRANSPORT_HAS_TEMPO and CLAP_TRANSPORT_IS_LOOP_ACTIVE
    };
    constexpr uint32 kTempo = ProcessContext::kTempoValid;
    constexpr uint32 kActive = ProcessContext::kCycleActive, kValid = ProcessContext::kCycleValid;
    const Case cases[] = {
        {"a tempo", kTempo, 90.0, CLAP_TRANSPORT_HAS_TEMPO},
        {"a tempo of 0", kTempo, 0.0, 0},
        {"a negative tempo", kTempo, -90.0, 0},
        {"a tempo not valid", 0, 90.0, 0},
        {"a cycle active and valid", kActive | kValid, 90.0, CLAP_TRANSPORT_IS_LOOP_ACTIVE},
        {"a valid cycle not active", kValid, 90.0, 0},
        {"an active cycle not valid", kActive, 90.0, 0},
    };
    for (const Case& c : cases) {
        ProcessContext context{};
        context.state = c.state;
        context.tempo = c.tempo;
        context.sampleRate = 48000.0;
        context.cycleStartMusic = 4.0;
        context.cycleEndMusic = 8.0;
        ASSERT_EQ(run(kMaxFrames, true, &context), kResultOk);
        EXPECT_EQ(plugin.calls.back().transportFlags & (CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_LOOP_ACTIVE),
                  c.want)
            << c.name;
    }
}

TEST_F(ProcessAdapterTest, AValueSetOnTheControllerLeadsTheNextBlockUnlessItHasPointsOfItsOwn)
{
    values.set(0, 0.5);
    values.set(1, 0.0);
    changes.add(2, 8, 1.0); // the host's own word on parameter 2
    ASSERT_EQ(run(kMaxFrames), kResultOk);
    const std::vector<Seen> want = {{0, 1, -30.0}, {8, 2, 4.0}};
    EXPECT_EQ(plugin.calls[0].events, want);
    EXPECT_TRUE(std::isnan(values.waiting(0)));
    EXPECT_TRUE(std::isnan(values.waiting(1)));
    ASSERT_EQ(run(kMaxFrames), kResultOk);
    EXPECT_TRUE(plugin.calls[1].events.empty());
}

TEST_F(ProcessAdapterTest, AFailedBlockKeepsTheControllersValueForTheNext)
{
    values.set(0, 0.5);
    plugin.failing = true;
    EXPECT_EQ(run(kMaxFrames), kResultFalse);
    EXPECT_EQ(values.waiting(0), 0.5);
    plugin.failing = false;
    ASSERT_EQ(run(kMaxFrames), kResultOk);
    const std::vector<Seen> want = {{0, 1, -30.0}};
    EXPECT_EQ(plugin.calls[1].events, want);
    EXPECT_TRUE(std::isnan(values.waiting(0)));
}

// A block that meets the main thread flushing the plug-in passes it by: silence out, and the
// block's last point for each parameter leads the next block.
TEST_F(ProcessAdapterTest, APassedOverBlockIsSilentAndItsValuesLeadTheNext)
{
    changes.add(1, 10, 0.5);
    changes.add(1, 40, 1.0);
    changes.add(2, 5, 1.0);
    ASSERT_EQ(run(kMaxFrames, true, nullptr, true), kResultOk);
    EXPECT_TRUE(plugin.calls.empty());
    EXPECT_EQ(out[0], std::vector<float>(kMaxFrames, 0.0f));
    EXPECT_EQ(out[1], std::vector<float>(kMaxFrames, 0.0f));
    EXPECT_EQ(outputs.silenceFlags, 0b11u);
    ASSERT_EQ(run(kMaxFrames), kResultOk);
    ASSERT_EQ(plugin.calls.size(), 1u);
    const std::vector<Seen> want = {{0, 1, 0.0}, {0, 2, 4.0}};
    EXPECT_EQ(plugin.calls[0].events, want);
}

TEST_F(ProcessAdapterTest, SilentChannelsAreFlaggedAndAMissingInputBusIsHeardAsSilence)
{
    ASSERT_EQ(run(kMaxFrames), kResultOk);
    EXPECT_EQ(plugin.calls[0].firstInput, 1.0f);
    EXPECT_EQ(outputs.silenceFlags, 0b10u);
    ASSERT_EQ(run(kMaxFrames, false), kResultOk);
    EXPECT_EQ(plugin.calls[1].firstInput, 0.0f);
    EXPECT_EQ(outputs.silenceFlags, 0b11u);
}

TEST_F(ProcessAdapterTest, AFlushHandsOverTheWaitingValuesAndTakesThePluginsEdits)
{
    values.set(1, 0.5);
    adapter.flush();
    ASSERT_EQ(plugin.flushes.size(), 1u);
    const std::vector<Seen> want = {{0, 2, 2.0}};
    EXPECT_EQ(plugin.flushes[0], want);
    EXPECT_FALSE(values.pending());
    vel::EditEvent edit;
    ASSERT_TRUE(edits.pop(edit));
    EXPECT_EQ(edit.kind, vel::EditEvent::Value);
    EXPECT_EQ(edit.paramId, 1u);
    EXPECT_EQ(edit.value, 0.75);
    EXPECT_FALSE(edits.pop(edit));
}

} // namespace
