#include <gtest/gtest.h>

#include <cmath>

#include "tests/shell/recording_plugin.h"
#include "vel/hosting/hosted_plugin.h"

namespace {

using vel::ParamDef;
using vel::ParamKind;
using vel::hosting::HostRecord;
using vel::hosting::InputEvents;
using vel::hosting::OutputEvents;
using vel::testing::RecordingPlugin;

const ParamDef kDefs[] = {
    {.id = 0, .key = "level", .name = "Level", .kind = ParamKind::Plain, .min = 0, .max = 10, .defaultValue = 1},
    {.id = 1, .key = "switch", .name = "Switch", .kind = ParamKind::OnOff, .min = 0, .max = 1, .defaultValue = 0},
};

// Drives a plug-in through its clap_plugin record with one stereo port each way.
struct Frame {
    explicit Frame(uint32_t kind = vel::Plugin::Effect, uint32_t frames = 256)
        : plugin(new RecordingPlugin(&host.host, kDefs, kind)), inL(frames, 0.25f), inR(frames, -0.5f),
          outL(frames), outR(frames)
    {
        clap = plugin->clap();
        clap->activate(clap, 48000.0, 1, 4096);
    }
    ~Frame() { clap->destroy(clap); }

    void run(const InputEvents& events, uint32_t inChannels = 2, uint32_t outChannels = 2,
             const clap_event_transport* transport = nullptr)
    {
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        vel::hosting::ProcessCall call(in, inChannels, out, outChannels, static_cast<uint32_t>(outL.size()),
                                       events.list(), outEvents.list());
        call.process.transport = transport;
        plugin->blockStart = outL.data();
        plugin->stretches.clear();
        EXPECT_EQ(clap->process(clap, &call.process), CLAP_PROCESS_CONTINUE);
    }

    HostRecord host;
    RecordingPlugin* plugin;
    const clap_plugin* clap;
    std::vector<float> inL, inR, outL, outR;
    OutputEvents outEvents;
};

struct StretchCase {
    const char* name;
    std::vector<std::pair<uint32_t, double>> events; // frame, value of parameter 0
    std::vector<std::pair<uint32_t, double>> stretches; // offset, value in force
    double after;
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class StretchTest : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchTest, CutsAtValueEvents)
{
    Frame frame;
    InputEvents events;
    for (auto [time, value] : GetParam().events)
        events.addParamValue(time, 0, value);
    frame.run(events);
    ASSERT_EQ(frame.plugin->stretches.size(), GetParam().stretches.size());
    uint32_t covered = 0;
    for (size_t i = 0; i < GetParam().stretches.size(); ++i) {
        const auto& stretch = frame.plugin->stretches[i];
        EXPECT_EQ(stretch.offset, GetParam().stretches[i].first) << i;
        EXPECT_EQ(stretch.value, GetParam().stretches[i].second) << i;
        EXPECT_GT(stretch.frames, 0u);
        covered += stretch.frames;
    }
    EXPECT_EQ(covered, 256u);
    EXPECT_EQ(frame.plugin->params().value(0), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, StretchTest, testing::Values(
    StretchCase{"Split", {{100, 5}}, {{0, 1}, {100, 5}}, 5},
    StretchCase{"AtZero", {{0, 3}}, {{0, 3}}, 3},
    StretchCase{"EqualTimes", {{0, 3}, {0, 4}, {100, 5}, {100, 6}}, {{0, 4}, {100, 6}}, 6},
    StretchCase{"AtEnd", {{256, 7}}, {{0, 1}}, 7},
    StretchCase{"PastEnd", {{50, 2}, {900, 8}}, {{0, 1}, {50, 2}}, 8},
    StretchCase{"Clamped", {{10, 99}}, {{0, 1}, {10, 10}}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PluginFrame, GesturesAndUnknownEventsEndStretchesButChangeNothing)
{
    Frame frame;
    InputEvents events;
    events.addParamGesture(64, 0, true);
    clap_event_header foreign{sizeof(clap_event_header), 128, 7, 0, 0}; // another event space
    events.addRaw(foreign);
    clap_event_note note{};
    note.header = {sizeof note, 200, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0};
    events.addRaw(note.header); // notes do not cut an effect's block
    frame.run(events);
    ASSERT_EQ(frame.plugin->stretches.size(), 3u);
    EXPECT_EQ(frame.plugin->stretches[1].offset, 64u);
    EXPECT_EQ(frame.plugin->stretches[2].offset, 128u);
    for (const auto& stretch : frame.plugin->stretches)
        EXPECT_EQ(stretch.value, 1.0);
}

TEST(PluginFrame, PassesAudioThroughWhenAPortIsNotStereo)
{
    Frame frame;
    frame.run(InputEvents{}, 2, 1); // mono output
    EXPECT_TRUE(frame.plugin->stretches.empty());
    EXPECT_EQ(frame.outL[10], 0.25f); // a copy of input channel 0
    frame.outL.assign(frame.outL.size(), 9.0f);
    frame.outR.assign(frame.outR.size(), 9.0f);
    frame.run(InputEvents{}, 1, 2); // mono input: the second output channel has no source
    EXPECT_TRUE(frame.plugin->stretches.empty());
    EXPECT_EQ(frame.outL[10], 0.25f);
    EXPECT_EQ(frame.outR[10], 0.0f);
}

TEST(PluginFrame, ActivationPreparesAtEachRate)
{
    Frame frame;
    frame.clap->deactivate(frame.clap);
    frame.clap->activate(frame.clap, 96000.0, 1, 512);
    EXPECT_EQ(frame.plugin->prepared, (std::vector<double>{48000.0, 96000.0}));
    EXPECT_EQ(frame.plugin->sampleRate(), 96000.0);
    EXPECT_EQ(frame.host.latencyChangedCount, 2);
}

TEST(PluginFrame, TransportEventsUpdateTheBeatPerStretch)
{
    Frame frame;
    clap_event_transport transport{};
    transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = 90.0;
    transport.song_pos_beats = 4LL << 31;
    InputEvents events;
    events.addParamValue(120, 0, 2.0);
    frame.run(events, 2, 2, &transport);
    ASSERT_EQ(frame.plugin->stretches.size(), 2u);
    EXPECT_TRUE(frame.plugin->stretches[0].playing);
    EXPECT_DOUBLE_EQ(frame.plugin->stretches[0].beat, 4.0);
    EXPECT_DOUBLE_EQ(frame.plugin->stretches[1].beat, 4.0 + 90.0 * 120.0 / (60.0 * 48000.0));
    EXPECT_EQ(frame.plugin->stretches[1].tempo, 90.0);

    frame.run(InputEvents{}); // no transport: defaults
    EXPECT_FALSE(frame.plugin->stretches[0].playing);
    EXPECT_EQ(frame.plugin->stretches[0].tempo, 120.0);
}

TEST(PluginFrame, NotesAreSortedAndHandedToTheirStretch)
{
    Frame frame(vel::Plugin::EffectWithNotes);
    auto note = [](uint32_t time, int16_t key, bool on) {
        clap_event_note event{};
        event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, uint16_t(on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF), 0};
        event.key = key;
        event.note_id = 7;
        event.velocity = 1.5;
        return event;
    };
    InputEvents events;
    auto a = note(10, 60, true);
    auto b = note(150, 62, false);
    auto c = note(999, 64, true); // limited to the last frame
    clap_event_midi midi{};
    midi.header = {sizeof midi, 150, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
    midi.data[0] = 0x93;
    midi.data[1] = 70;
    midi.data[2] = 0; // note-on with velocity 0 is a note-off
    events.addRaw(a.header);
    events.addRaw(b.header);
    events.addRaw(midi.header);
    events.addRaw(c.header);
    events.addParamValue(100, 0, 2.0);
    frame.run(events);
    ASSERT_EQ(frame.plugin->stretches.size(), 2u);
    const auto& first = frame.plugin->stretches[0].notes;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].key, 60);
    EXPECT_EQ(first[0].time, 10u);
    EXPECT_EQ(first[0].velocity, 1.0f);
    const auto& second = frame.plugin->stretches[1].notes;
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].key, 62);
    EXPECT_EQ(second[0].time, 50u);
    EXPECT_EQ(second[1].key, 70);
    EXPECT_FALSE(second[1].on);
    EXPECT_EQ(second[1].channel, 3);
    EXPECT_EQ(second[1].noteId, -1);
    EXPECT_EQ(second[2].key, 64);
    EXPECT_EQ(second[2].time, 155u);
}

TEST(PluginFrame, InstrumentOutputsAreClearedFirst)
{
    Frame frame(vel::Plugin::Instrument);
    frame.outL.assign(frame.outL.size(), 3.0f);
    frame.outR.assign(frame.outR.size(), 3.0f);
    frame.run(InputEvents{}, 0, 2);
    ASSERT_EQ(frame.plugin->stretches.size(), 1u);
    EXPECT_EQ(frame.outL[0], 0.0f); // cleared, then doubled by the effect
}

TEST(PluginFrame, ALatencyChangeAsksForOneRestartPerActivation)
{
    Frame frame;
    frame.plugin->latencyNow = 64;
    frame.run(InputEvents{});
    frame.run(InputEvents{});
    EXPECT_EQ(frame.host.restartCount, 1);
    frame.clap->deactivate(frame.clap);
    frame.clap->activate(frame.clap, 48000.0, 1, 512);
    auto* latency = static_cast<const clap_plugin_latency*>(frame.clap->get_extension(frame.clap, CLAP_EXT_LATENCY));
    EXPECT_EQ(latency->get(frame.clap), 64u);
    frame.run(InputEvents{});
    EXPECT_EQ(frame.host.restartCount, 1);
}

TEST(PluginFrame, SidechainIsTheSecondInputPort)
{
    Frame frame;
    frame.plugin->sidechain = true;
    auto* ports = static_cast<const clap_plugin_audio_ports*>(frame.clap->get_extension(frame.clap, CLAP_EXT_AUDIO_PORTS));
    ASSERT_EQ(ports->count(frame.clap, true), 2u);
    clap_audio_port_info info{};
    ASSERT_TRUE(ports->get(frame.clap, 1, true, &info));
    EXPECT_STREQ(info.name, "Sidechain");
    EXPECT_EQ(info.in_place_pair, CLAP_INVALID_ID);

    std::vector<float> side(256, 0.75f);
    float* in[2] = {frame.inL.data(), frame.inR.data()};
    float* sideChannels[1] = {side.data()};
    float* out[2] = {frame.outL.data(), frame.outR.data()};
    clap_audio_buffer inputs[2] = {{in, nullptr, 2, 0, 0}, {sideChannels, nullptr, 1, 0, 0}};
    clap_audio_buffer output{out, nullptr, 2, 0, 0};
    InputEvents events;
    events.addParamValue(32, 0, 2.0);
    clap_process call{};
    call.frames_count = 256;
    call.audio_inputs = inputs;
    call.audio_inputs_count = 2;
    call.audio_outputs = &output;
    call.audio_outputs_count = 1;
    call.in_events = events.list();
    call.out_events = frame.outEvents.list();
    frame.plugin->blockStart = frame.outL.data();
    frame.clap->process(frame.clap, &call);
    ASSERT_EQ(frame.plugin->stretches.size(), 2u);
    EXPECT_EQ(frame.plugin->stretches[1].sideL, side.data() + 32);
    EXPECT_EQ(frame.plugin->stretches[1].sideR, side.data() + 32); // one channel serves both sides
}

// --- editor edits ---

TEST(PluginEdits, GesturesWrapEveryChangeAndReachTheHostInOrder)
{
    Frame frame;
    frame.plugin->beginEdit(0);
    frame.plugin->performEdit(0, 4.0);
    frame.plugin->performEdit(0, 42.0);
    frame.plugin->endEdit(0);
    EXPECT_EQ(frame.host.requestFlushCount, 4);
    EXPECT_EQ(frame.host.rescanCount, 0); // not a stepped parameter
    EXPECT_TRUE(frame.plugin->editFromText(1, "On"));
    EXPECT_EQ(frame.host.rescanCount, 1);
    EXPECT_EQ(frame.host.lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_TEXT));
    EXPECT_FALSE(frame.plugin->editFromText(1, "maybe"));
    EXPECT_FALSE(frame.plugin->editFromText(9, "1"));

    frame.run(InputEvents{});
    const auto& out = frame.outEvents.events;
    ASSERT_EQ(out.size(), 7u);
    const uint16_t expected[] = {CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE, CLAP_EVENT_PARAM_VALUE,
                                 CLAP_EVENT_PARAM_GESTURE_END, CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
                                 CLAP_EVENT_PARAM_GESTURE_END};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].type, expected[i]) << i;
    EXPECT_EQ(out[2].value, 10.0); // the stored, clamped value
    EXPECT_EQ(out[5].paramId, 1u);
    EXPECT_EQ(frame.plugin->params().value(1), 1.0);
}

TEST(PluginEdits, FlushAppliesHostValuesAndDeliversQueuedEdits)
{
    Frame frame;
    frame.plugin->beginEdit(0);
    InputEvents events;
    events.addParamValue(0, 77, 1.0); // no such parameter
    events.addParamValue(0, 0, 6.0);
    auto* params = static_cast<const clap_plugin_params*>(frame.clap->get_extension(frame.clap, CLAP_EXT_PARAMS));
    params->flush(frame.clap, events.list(), frame.outEvents.list());
    EXPECT_EQ(frame.plugin->params().value(0), 6.0);
    ASSERT_EQ(frame.outEvents.events.size(), 1u);
    EXPECT_EQ(frame.outEvents.events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
}

TEST(PluginEdits, ABurstBeyondTheQueueDropsTheNewest)
{
    Frame frame;
    frame.plugin->beginEdit(0);
    for (int i = 0; i < 600; ++i)
        frame.plugin->performEdit(0, i % 10);
    frame.plugin->endEdit(0);
    frame.run(InputEvents{});
    const auto& out = frame.outEvents.events;
    ASSERT_EQ(out.size(), 511u);
    EXPECT_EQ(out.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(out.back().type, CLAP_EVENT_PARAM_VALUE); // the gesture end was lost
    EXPECT_EQ(frame.plugin->params().value(0), 9.0);     // but every value is in force
}

TEST(PluginEdits, WithoutHostParamsNothingIsAskedButEditsStillQueue)
{
    Frame frame;
    frame.host.offerParams = false;
    frame.plugin->beginEdit(0);
    frame.plugin->endEdit(0);
    EXPECT_EQ(frame.host.requestFlushCount, 0);
    frame.run(InputEvents{});
    EXPECT_EQ(frame.outEvents.events.size(), 2u);
}

} // namespace
