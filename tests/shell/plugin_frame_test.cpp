#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
    explicit Frame(vel::Plugin::Kind kind = vel::Plugin::Effect, uint32_t frames = 256)
        : plugin(new RecordingPlugin(&host.host, kDefs, kind)),
          inL(frames, 0.25f),
          inR(frames, -0.5f),
          outL(frames),
          outR(frames)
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
        plugin->taken.clear();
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
    std::vector<std::pair<uint32_t, double>> events;    // frame, value of parameter 0
    std::vector<std::pair<uint32_t, double>> stretches; // offset, value in force
    double after;
    // The effect takes values within stretches: the frames and the values they come after.
    bool within = false;
    std::vector<std::pair<uint32_t, double>> taken = {};
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class StretchTest : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchTest, CutsAtValueEvents)
{
    Frame frame;
    frame.plugin->takesWithin = GetParam().within;
    InputEvents events;
    for (auto [time, value] : GetParam().events)
        events.addParamValue(time, 0, value);
    frame.run(events);
    EXPECT_EQ(frame.plugin->taken, GetParam().taken);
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

INSTANTIATE_TEST_SUITE_P(
    Cases, StretchTest,
    testing::Values(StretchCase{"Split", {{100, 5}}, {{0, 1}, {100, 5}}, 5},
                    StretchCase{"AtZero", {{0, 3}}, {{0, 3}}, 3},
                    StretchCase{"EqualTimes", {{0, 3}, {0, 4}, {100, 5}, {100, 6}}, {{0, 4}, {100, 6}}, 6},
                    StretchCase{"AtEnd", {{256, 7}}, {{0, 1}}, 7},
                    StretchCase{"PastEnd", {{50, 2}, {900, 8}}, {{0, 1}, {50, 2}}, 8},
                    StretchCase{"Clamped", {{10, 99}}, {{0, 1}, {10, 10}}, 10},
                    StretchCase{"SecondFrame", {{1, 4}}, {{0, 1}, {1, 4}}, 4},
                    StretchCase{"LastFrame", {{255, 4}}, {{0, 1}, {255, 4}}, 4},
                    StretchCase{"FirstSecondAndLast", {{0, 2}, {1, 3}, {255, 4}}, {{0, 2}, {1, 3}, {255, 4}}, 4},
                    // A value that changes nothing cuts nothing.
                    StretchCase{"Repeated", {{100, 1}}, {{0, 1}}, 1},
                    StretchCase{"RepeatedThenNew", {{50, 1}, {60, 0.5}, {100, 5}}, {{0, 1}, {60, 0.5}, {100, 5}}, 5},
                    StretchCase{"ClampedToTheSame", {{0, 10}, {100, 99}}, {{0, 10}}, 10},
                    StretchCase{"NaN", {{100, std::nan("")}}, {{0, 1}}, 1},
                    // Taken within: stored at once, the stretch goes on; at or past the end as ever.
                    StretchCase{"Within", {{100, 5}, {200, 6}, {256, 7}}, {{0, 6}}, 7, true, {{100, 1}, {200, 5}}},
                    StretchCase{
                        "WithinAfterTheFirstFrame", {{0, 3}, {100, 3}, {101, 5}}, {{0, 5}}, 5, true, {{101, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A block of one frame: an event at its frame applies to it, one past it waits for the next.
TEST(PluginFrame, OneFrameBlocks)
{
    Frame frame(vel::Plugin::Effect, 1);
    InputEvents events;
    events.addParamValue(0, 0, 3.0);
    events.addParamValue(1, 0, 5.0);
    frame.run(events);
    ASSERT_EQ(frame.plugin->stretches.size(), 1u);
    EXPECT_EQ(frame.plugin->stretches[0].frames, 1u);
    EXPECT_EQ(frame.plugin->stretches[0].value, 3.0);
    EXPECT_EQ(frame.outL[0], 0.5f) << "the only frame is processed";
    EXPECT_EQ(frame.plugin->params().value(0), 5.0);
    frame.run(InputEvents{});
    ASSERT_EQ(frame.plugin->stretches.size(), 1u);
    EXPECT_EQ(frame.plugin->stretches[0].value, 5.0);
}

// Output buffers a host preset as constant are cleared of that mark, processed or passed through.
TEST(PluginFrame, OutputsAreNeverLeftMarkedConstant)
{
    for (uint32_t inChannels : {2u, 1u}) {
        Frame frame;
        float* in[2] = {frame.inL.data(), frame.inR.data()};
        float* out[2] = {frame.outL.data(), frame.outR.data()};
        float* extra[2] = {frame.outL.data(), frame.outR.data()};
        clap_audio_buffer input{in, nullptr, inChannels, 0, 0};
        clap_audio_buffer outputs[2] = {{out, nullptr, 2, 0, ~uint64_t(0)}, {extra, nullptr, 2, 0, 3}};
        clap_process call{};
        call.frames_count = 256;
        call.audio_inputs = &input;
        call.audio_inputs_count = 1;
        call.audio_outputs = outputs;
        call.audio_outputs_count = 2;
        frame.plugin->blockStart = frame.outL.data();
        frame.clap->process(frame.clap, &call);
        EXPECT_EQ(outputs[0].constant_mask, 0u) << inChannels << " input channels";
        EXPECT_EQ(outputs[1].constant_mask, 0u) << inChannels << " input channels";
    }
}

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
    EXPECT_EQ(frame.host.latencyChangedCount, 0) << "the latency never changed, so the host is never told";
}

// Rates that would make every sample NaN are refused, and the instance stays as it was.
TEST(PluginFrame, ActivationRefusesRatesThatAreNoRates)
{
    Frame frame;
    frame.clap->deactivate(frame.clap);
    for (double rate : {0.0, -44100.0, std::nan(""), double(INFINITY), -0.0}) {
        EXPECT_FALSE(frame.clap->activate(frame.clap, rate, 1, 512)) << rate;
        EXPECT_EQ(frame.plugin->sampleRate(), 48000.0);
    }
    EXPECT_EQ(frame.plugin->prepared, std::vector<double>{48000.0});
    EXPECT_TRUE(frame.clap->activate(frame.clap, 8000.0, 1, 512));
}

// Some hosts answer a latency notice by restarting the plug-in at once, inside the notice.
struct RestartingHost {
    static void CLAP_ABI changed(const clap_host* host)
    {
        (void)host;
        ++active->record->latencyChangedCount;
        if (++active->depth > 8) { // an endless restart, cut short here so that the test can fail
            active->runaway = true;
            return;
        }
        active->clap->deactivate(active->clap);
        active->clap->activate(active->clap, 48000.0, 1, 256);
        --active->depth;
    }
    static void CLAP_ABI requestRestart(const clap_host*)
    {
        // Called from process here, for brevity; a real host restarts later on its main thread.
        ++active->record->restartCount;
        active->clap->deactivate(active->clap);
        active->clap->activate(active->clap, 48000.0, 1, 256);
    }
    HostRecord* record = nullptr;
    const clap_plugin* clap = nullptr;
    int depth = 0;
    bool runaway = false;
    static RestartingHost* active;
};
RestartingHost* RestartingHost::active = nullptr;

TEST(PluginFrame, AHostThatRestartsOnEveryLatencyNoticeGetsOneActivation)
{
    HostRecord record;
    record.latency.changed = RestartingHost::changed;
    record.host.request_restart = RestartingHost::requestRestart;
    RecordingPlugin* plugin = new RecordingPlugin(&record.host, kDefs);
    RestartingHost host{&record, plugin->clap()};
    RestartingHost::active = &host;
    const clap_plugin* clap = plugin->clap();

    ASSERT_TRUE(clap->activate(clap, 48000.0, 1, 256));
    EXPECT_FALSE(host.runaway);
    EXPECT_EQ(record.latencyChangedCount, 0);
    std::vector<float> inL(256, 0.25f), inR(256, 0.25f), outL(256), outR(256);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    InputEvents none;
    OutputEvents outEvents;
    auto process = [&] {
        vel::hosting::ProcessCall call(in, 2, out, 2, 256, none.list(), outEvents.list());
        plugin->blockStart = outL.data();
        clap->process(clap, &call.process);
    };
    process();
    EXPECT_EQ(outL[255], 0.5f) << "it processes";
    EXPECT_EQ(record.restartCount, 0);

    // A latency that really changes: one restart request, one notice at the activation it
    // brings, and nothing more after that.
    plugin->latencyNow = 64;
    process();
    EXPECT_EQ(record.restartCount, 1);
    EXPECT_EQ(record.latencyChangedCount, 1);
    EXPECT_FALSE(host.runaway);
    auto* latency = static_cast<const clap_plugin_latency*>(clap->get_extension(clap, CLAP_EXT_LATENCY));
    EXPECT_EQ(latency->get(clap), 64u);
    process();
    process();
    EXPECT_EQ(record.restartCount, 1);
    EXPECT_EQ(record.latencyChangedCount, 1);
    clap->destroy(clap);
    RestartingHost::active = nullptr;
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

// A transport event inside the block restarts the count: the stretch after a later event
// starts at the event's beat plus only the frames since the event.
TEST(PluginFrame, ABeatAfterATransportEventCountsFromThatEvent)
{
    Frame frame;
    clap_event_transport transport{};
    transport.header = {sizeof transport, 64, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = 150.0;
    transport.song_pos_beats = 8LL << 31;
    InputEvents events;
    events.addRaw(transport.header);
    events.addParamValue(160, 0, 2.0);
    frame.run(events);
    ASSERT_EQ(frame.plugin->stretches.size(), 3u);
    EXPECT_FALSE(frame.plugin->stretches[0].playing);
    EXPECT_TRUE(frame.plugin->stretches[1].playing);
    EXPECT_DOUBLE_EQ(frame.plugin->stretches[1].beat, 8.0);
    EXPECT_DOUBLE_EQ(frame.plugin->stretches[2].beat, 8.0 + 150.0 * (160.0 - 64.0) / (60.0 * 48000.0));
    EXPECT_EQ(frame.plugin->stretches[2].tempo, 150.0);
}

// Events whose declared size is smaller than their record. Each one sits in a whole, valid
// record, so that reading past the declared size would find a change to make: none may happen.
struct ShortEvents {
    size_t size() const { return events.size(); }
    const clap_event_header* at(size_t index) const { return events[index]; }
    std::vector<const clap_event_header*> events;
    vel::InputList<ShortEvents> list{*this};
};

TEST(PluginFrame, EventsDeclaredSmallerThanTheirRecordAreSkipped)
{
    clap_event_param_value value{};
    value.header = {sizeof value, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    value.param_id = 0;
    value.value = 5.0;
    clap_event_transport transport{};
    transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO;
    transport.tempo = 90.0;
    clap_event_note note{};
    note.header = {sizeof note, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0};
    note.key = 60;
    clap_event_midi midi{};
    midi.header = {sizeof midi, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
    midi.data[0] = 0x90;
    midi.data[1] = 61;
    midi.data[2] = 100;
    clap_event_header* all[] = {&value.header, &transport.header, &note.header, &midi.header};
    const uint32_t full[] = {sizeof value, sizeof transport, sizeof note, sizeof midi};

    for (uint32_t declared : {uint32_t(sizeof(clap_event_header)), 0u, 1u}) {
        Frame frame(vel::Plugin::EffectWithNotes);
        ShortEvents events;
        for (size_t i = 0; i < std::size(all); ++i) {
            all[i]->size = declared == 1 ? full[i] - 1 : declared;
            events.events.push_back(all[i]);
        }
        float* in[2] = {frame.inL.data(), frame.inR.data()};
        float* out[2] = {frame.outL.data(), frame.outR.data()};
        vel::hosting::ProcessCall call(in, 2, out, 2, 256, events.list.list(), frame.outEvents.list());
        frame.plugin->blockStart = frame.outL.data();
        frame.clap->process(frame.clap, &call.process);
        ASSERT_EQ(frame.plugin->stretches.size(), 1u);
        EXPECT_EQ(frame.plugin->stretches[0].value, 1.0) << "size " << all[0]->size;
        EXPECT_EQ(frame.plugin->stretches[0].tempo, 120.0) << "size " << all[1]->size;
        EXPECT_TRUE(frame.plugin->stretches[0].notes.empty()) << "size " << all[2]->size;
        EXPECT_EQ(frame.plugin->params().value(0), 1.0);

        auto* params = static_cast<const clap_plugin_params*>(frame.clap->get_extension(frame.clap, CLAP_EXT_PARAMS));
        params->flush(frame.clap, events.list.list(), frame.outEvents.list());
        EXPECT_EQ(frame.plugin->params().value(0), 1.0) << "flush, size " << all[0]->size;
    }
}

TEST(PluginFrame, NotesAreSortedAndHandedToTheirStretch)
{
    Frame frame(vel::Plugin::EffectWithNotes);
    auto note = [](uint32_t time, int16_t key, bool on) {
        clap_event_note event{};
        event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID,
                        uint16_t(on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF), 0};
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
    auto* ports =
        static_cast<const clap_plugin_audio_ports*>(frame.clap->get_extension(frame.clap, CLAP_EXT_AUDIO_PORTS));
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

// --- value texts ---

// A switch that the host changes (automation, flush, a state load) may change how other
// parameters show their values, as "0 dB Max" does Gain's (the test plug-in's switch halves
// Level's range): the host is asked to read the texts anew, with the values, on the main
// thread, once per change.
TEST(PluginTexts, HostChangesOfASwitchRescanTextsOnTheMainThread)
{
    Frame frame;
    auto* params = static_cast<const clap_plugin_params*>(frame.clap->get_extension(frame.clap, CLAP_EXT_PARAMS));
    struct Change {
        const char* how;
        uint32_t id;
        double value;
        bool flush;
        int callbacks; // requests for the main thread so far
        bool rescan;   // a text rescan at the following on_main_thread
    };
    const Change changes[] = {
        {"automation of the switch", 1, 1.0, false, 1, true},         {"the same value again", 1, 1.0, false, 1, false},
        {"automation of a plain parameter", 0, 4.0, false, 1, false}, {"flush of the switch", 1, 0.0, true, 2, true},
        {"flush at the end of a block", 1, 1.0, false, 3, true},
    };
    for (const Change& c : changes) {
        InputEvents events;
        events.addParamValue(std::strcmp(c.how, "flush at the end of a block") == 0 ? 400 : 10, c.id, c.value);
        if (c.flush)
            params->flush(frame.clap, events.list(), nullptr);
        else
            frame.run(events);
        EXPECT_EQ(frame.host.callbackRequestCount.load(), c.callbacks) << c.how;
        int before = frame.host.rescanCount;
        frame.clap->on_main_thread(frame.clap);
        EXPECT_EQ(frame.host.rescanCount, before + (c.rescan ? 1 : 0)) << c.how;
        if (c.rescan) {
            EXPECT_EQ(frame.host.lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_VALUES)) << c.how;
        }
    }
}

// A host that calls back late still gets one request for all changes before its callback.
TEST(PluginTexts, TwoSwitchChangesBeforeTheCallbackAskForItOnce)
{
    Frame frame;
    auto* params = static_cast<const clap_plugin_params*>(frame.clap->get_extension(frame.clap, CLAP_EXT_PARAMS));
    InputEvents on;
    on.addParamValue(10, 1, 1.0);
    frame.run(on);
    InputEvents off;
    off.addParamValue(0, 1, 0.0);
    params->flush(frame.clap, off.list(), nullptr);
    EXPECT_EQ(frame.host.callbackRequestCount.load(), 1);
    frame.clap->on_main_thread(frame.clap);
    // Once called back, the next change asks again.
    frame.run(on);
    EXPECT_EQ(frame.host.callbackRequestCount.load(), 2);
}

TEST(PluginTexts, StateLoadsRescanTextsWhenASwitchChanged)
{
    Frame frame;
    const uint32_t both = CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_VALUES;
    int before = frame.host.rescanCount;
    ASSERT_TRUE(frame.plugin->session().loadState("vel-state 1\nlevel=3\n"));
    EXPECT_EQ(frame.host.rescanCount, before) << "nothing from inside the load";
    frame.clap->on_main_thread(frame.clap);
    EXPECT_EQ(frame.host.rescanCount, before + 1);
    EXPECT_EQ(frame.host.lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_VALUES)) << "values only";
    ASSERT_TRUE(frame.plugin->session().loadState("vel-state 1\nswitch=1\n"));
    frame.clap->on_main_thread(frame.clap);
    EXPECT_EQ(frame.host.rescanCount, before + 2);
    EXPECT_EQ(frame.host.lastRescanFlags, both);

    // The editor turns it off (texts rescanned then); a state that turns it on again still
    // tells the host.
    frame.plugin->session().beginEdit(1);
    frame.plugin->session().performEdit(1, 0.0);
    frame.plugin->session().endEdit(1);
    frame.clap->on_main_thread(frame.clap);
    EXPECT_EQ(frame.host.rescanCount, before + 3);
    EXPECT_EQ(frame.host.lastRescanFlags, both);
    ASSERT_TRUE(frame.plugin->session().loadState("vel-state 1\nswitch=1\n"));
    frame.clap->on_main_thread(frame.clap);
    EXPECT_EQ(frame.host.rescanCount, before + 4);
    EXPECT_EQ(frame.host.lastRescanFlags, both);
}

// --- editor edits ---

TEST(PluginEdits, GesturesWrapEveryChangeAndReachTheHostInOrder)
{
    Frame frame;
    frame.plugin->session().beginEdit(0);
    frame.plugin->session().performEdit(0, 4.0);
    frame.plugin->session().performEdit(0, 42.0);
    frame.plugin->session().endEdit(0);
    EXPECT_EQ(frame.host.requestFlushCount, 4);
    EXPECT_EQ(frame.host.rescanCount, 0); // not a stepped parameter
    EXPECT_TRUE(frame.plugin->session().editFromText(1, "On"));
    EXPECT_EQ(frame.host.rescanCount, 0) << "not from inside the editor's call";
    frame.clap->on_main_thread(frame.clap);
    EXPECT_EQ(frame.host.rescanCount, 1);
    EXPECT_EQ(frame.host.lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_VALUES));
    EXPECT_FALSE(frame.plugin->session().editFromText(1, "maybe"));
    EXPECT_FALSE(frame.plugin->session().editFromText(9, "1"));

    frame.run(InputEvents{});
    const auto& out = frame.outEvents.events;
    ASSERT_EQ(out.size(), 7u);
    const uint16_t expected[] = {CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,         CLAP_EVENT_PARAM_VALUE,
                                 CLAP_EVENT_PARAM_GESTURE_END,   CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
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
    frame.plugin->session().beginEdit(0);
    frame.plugin->session().performEdit(0, 3.0);
    InputEvents events;
    events.addParamValue(0, 77, 1.0); // no such parameter
    events.addParamValue(0, 0, 6.0);
    auto* params = static_cast<const clap_plugin_params*>(frame.clap->get_extension(frame.clap, CLAP_EXT_PARAMS));
    params->flush(frame.clap, events.list(), frame.outEvents.list());
    EXPECT_EQ(frame.plugin->params().value(0), 6.0);
    ASSERT_EQ(frame.outEvents.events.size(), 2u);
    EXPECT_EQ(frame.outEvents.events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(frame.outEvents.events[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(frame.outEvents.events[1].value, 3.0);
}

// A gesture reaches the host with its first change: one that changes nothing sends nothing,
// and the begin goes out once however many values follow or gestures nest.
TEST(PluginEdits, AGestureOpensWithItsFirstChange)
{
    Frame frame;
    const double start = frame.plugin->params().value(0);
    frame.plugin->session().beginEdit(0);
    frame.plugin->session().performEdit(0, start);
    frame.plugin->session().endEdit(0);
    EXPECT_EQ(frame.host.requestFlushCount, 0);
    frame.plugin->session().beginEdit(0);
    frame.plugin->session().beginEdit(0);
    frame.plugin->session().performEdit(0, start);
    frame.plugin->session().performEdit(0, start + 1.0);
    frame.plugin->session().endEdit(0);
    frame.plugin->session().performEdit(0, start + 2.0);
    frame.plugin->session().endEdit(0);
    frame.run(InputEvents{});
    const auto& out = frame.outEvents.events;
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(out[1].value, start + 1.0);
    EXPECT_EQ(out[2].value, start + 2.0);
    EXPECT_EQ(out[3].type, CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ(frame.plugin->session().history().undo.size(), 1u);
}

TEST(PluginEdits, ABurstBeyondTheQueueDropsTheNewest)
{
    Frame frame;
    frame.plugin->session().beginEdit(0);
    for (int i = 0; i < 600; ++i)
        frame.plugin->session().performEdit(0, i % 10);
    frame.plugin->session().endEdit(0);
    frame.run(InputEvents{});
    const auto& out = frame.outEvents.events;
    ASSERT_EQ(out.size(), 511u);
    EXPECT_EQ(out.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(out.back().type, CLAP_EVENT_PARAM_VALUE); // the gesture end was lost
    EXPECT_EQ(frame.plugin->params().value(0), 9.0);    // but every value is in force
}

TEST(PluginEdits, WithoutHostParamsNothingIsAskedButEditsStillQueue)
{
    Frame frame;
    frame.host.offerParams = false;
    frame.plugin->session().beginEdit(0);
    frame.plugin->session().performEdit(0, 5.0);
    frame.plugin->session().endEdit(0);
    EXPECT_EQ(frame.host.requestFlushCount, 0);
    frame.run(InputEvents{});
    EXPECT_EQ(frame.outEvents.events.size(), 3u);
}

// A hidden parameter is the plug-in's own business: the host sees it hidden and never offers it
// for automation; a visible one is automatable.
TEST(PluginParams, AHiddenParameterIsNeverAutomatable)
{
    const ParamDef defs[] = {
        {.id = 0, .key = "shown", .name = "Shown", .kind = ParamKind::Plain, .min = 0, .max = 1, .defaultValue = 0},
        {.id = 1,
         .key = "inner",
         .name = "Inner",
         .kind = ParamKind::Plain,
         .min = 0,
         .max = 1,
         .defaultValue = 0,
         .hidden = true},
        {.id = 2,
         .key = "inner_switch",
         .name = "Inner Switch",
         .kind = ParamKind::OnOff,
         .min = 0,
         .max = 1,
         .defaultValue = 0,
         .hidden = true},
    };
    HostRecord host;
    const clap_plugin* clap = (new RecordingPlugin(&host.host, defs))->clap();
    auto* params = static_cast<const clap_plugin_params*>(clap->get_extension(clap, CLAP_EXT_PARAMS));
    const uint32_t want[] = {CLAP_PARAM_IS_AUTOMATABLE, CLAP_PARAM_IS_HIDDEN,
                             CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_STEPPED};
    for (uint32_t i = 0; i < 3; ++i) {
        clap_param_info info{};
        ASSERT_TRUE(params->get_info(clap, i, &info));
        EXPECT_EQ(info.flags, want[i]) << info.name;
    }
    clap->destroy(clap);
}

} // namespace
