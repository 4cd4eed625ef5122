#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "tests/support/plugin_fixture.h"
#include "vel/clap/ext/vel_factory_presets.h"
#include "vel/clap/ext/vel_param_hints.h"

namespace {

using vel::hosting::InputEvents;
using vel::hosting::OutputEvents;
using vel::testing::PluginFixture;

using IvraBinary = PluginFixture;

TEST_F(IvraBinary, EntryAndFactory)
{
    const clap_plugin_entry* entry = hosted->entry();
    EXPECT_EQ(entry->clap_version.major, 1u);
    EXPECT_EQ(entry->clap_version.minor, 2u);
    EXPECT_EQ(entry->clap_version.revision, 6u);
    EXPECT_EQ(entry->get_factory("clap.plugin-factory-info-as-vst3/0"), nullptr);
    EXPECT_EQ(entry->get_factory("clap.preset-discovery-factory/2"), nullptr);
    const clap_plugin_factory* factory = hosted->factory();
    EXPECT_EQ(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), factory);
    EXPECT_EQ(factory->get_plugin_count(factory), 1u);
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    vel::hosting::HostRecord record;
    EXPECT_EQ(factory->create_plugin(factory, &record.host, "com.kavlo.IVRA"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, &record.host, "com.kavlo.ivra.x"), nullptr);
}

TEST_F(IvraBinary, Descriptor)
{
    const clap_plugin_descriptor* d = hosted->factory()->get_plugin_descriptor(hosted->factory(), 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d, hosted->plugin()->desc);
    EXPECT_STREQ(d->id, "com.kavlo.ivra");
    EXPECT_STREQ(d->name, "Ivra");
    EXPECT_STREQ(d->vendor, "Kavlo");
    EXPECT_STREQ(d->url, "https://kavlo.com/plugins");
    EXPECT_STREQ(d->manual_url, "");
    EXPECT_STREQ(d->support_url, "");
    // The project's one version number, which the packages carry too.
    EXPECT_STREQ(d->version, IVRA_PROJECT_VERSION);
    EXPECT_STREQ(d->description, "Gain, balance, width, phase, mono and meters");
    std::vector<std::string> features;
    for (const char* const* f = d->features; *f; ++f)
        features.push_back(*f);
    EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "utility", "stereo"}));
}

TEST_F(IvraBinary, ExtensionsAnsweredAndRefused)
{
    for (const char* id : {"clap.audio-ports", "clap.latency", "clap.render", "clap.params", "clap.state", "clap.tail"})
        EXPECT_NE(hosted->extension<void>(id), nullptr) << id;
    for (const char* id :
         {"clap.note-ports", "clap.plugin-info-as-vst3/0", "clap.audio-ports-config", "", "clap.params2"})
        EXPECT_EQ(hosted->extension<void>(id), nullptr) << id;

    auto* render = hosted->extension<clap_plugin_render>(CLAP_EXT_RENDER);
    EXPECT_FALSE(render->has_hard_realtime_requirement(hosted->plugin()));
    EXPECT_TRUE(render->set(hosted->plugin(), CLAP_RENDER_OFFLINE));
    EXPECT_TRUE(render->set(hosted->plugin(), CLAP_RENDER_REALTIME));
    for (clap_plugin_render_mode unknown : {2, -1, 1000})
        EXPECT_FALSE(render->set(hosted->plugin(), unknown)) << unknown;
    auto* latency = hosted->extension<clap_plugin_latency>(CLAP_EXT_LATENCY);
    EXPECT_EQ(latency->get(hosted->plugin()), 0u);
}

// What CLAP does not say of a parameter, for the wrappers whose formats do (an LV2 port's
// symbol, unit and scale), through vel's own extension; Ivra ships no presets.
TEST_F(IvraBinary, VelsOwnExtensionsGiveKeysUnitsAndScales)
{
    const auto* hints = hosted->extension<vel_plugin_param_hints>(VEL_EXT_PARAM_HINTS);
    ASSERT_NE(hints, nullptr);
    struct Expected {
        const char* key;
        uint32_t unit;
        bool logarithmic;
    };
    const Expected expected[] = {
        {"gain", VEL_PARAM_UNIT_DECIBELS, false}, {"pan", VEL_PARAM_UNIT_NONE, false},
        {"width", VEL_PARAM_UNIT_PERCENT, false}, {"phase_left", VEL_PARAM_UNIT_NONE, false},
        {"phase_right", VEL_PARAM_UNIT_NONE, false}, {"swap", VEL_PARAM_UNIT_NONE, false},
        {"mono", VEL_PARAM_UNIT_NONE, false},      {"mono_below", VEL_PARAM_UNIT_HERTZ, true},
        {"dc_filter", VEL_PARAM_UNIT_NONE, false}, {"mute", VEL_PARAM_UNIT_NONE, false},
        {"gain_cap", VEL_PARAM_UNIT_NONE, false},
    };
    for (clap_id id = 0; id < 11; ++id) {
        vel_param_hints_info info{};
        ASSERT_TRUE(hints->get(hosted->plugin(), id, &info)) << id;
        EXPECT_STREQ(info.key, expected[id].key);
        EXPECT_EQ(info.unit, expected[id].unit) << info.key;
        EXPECT_EQ(info.logarithmic, expected[id].logarithmic) << info.key;
    }
    vel_param_hints_info none{};
    EXPECT_FALSE(hints->get(hosted->plugin(), 11, &none));
    EXPECT_FALSE(hints->get(hosted->plugin(), 0, nullptr));

    const auto* presets = hosted->extension<vel_plugin_factory_presets>(VEL_EXT_FACTORY_PRESETS);
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->count(hosted->plugin()), 0u);
    vel_factory_preset_info preset{};
    EXPECT_FALSE(presets->get(hosted->plugin(), 0, &preset));
}

TEST_F(IvraBinary, AudioPorts)
{
    auto* ports = hosted->extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    const clap_plugin* p = hosted->plugin();
    ASSERT_EQ(ports->count(p, true), 1u);
    ASSERT_EQ(ports->count(p, false), 1u);
    for (bool input : {true, false}) {
        clap_audio_port_info info{};
        ASSERT_TRUE(ports->get(p, 0, input, &info));
        EXPECT_EQ(info.id, 0u);
        EXPECT_STREQ(info.name, input ? "Input" : "Output");
        EXPECT_EQ(info.flags, uint32_t(CLAP_AUDIO_PORT_IS_MAIN));
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
        EXPECT_EQ(info.in_place_pair, 0u);
        EXPECT_FALSE(ports->get(p, 1, input, &info));
    }
}

TEST_F(IvraBinary, TwoInstancesAreIndependent)
{
    std::string error;
    const clap_plugin* second = hosted->createAnother(error);
    ASSERT_NE(second, nullptr) << error;
    ASSERT_NE(second, hosted->plugin());
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    InputEvents events;
    events.addParamValue(0, 2, 150.0);
    params->flush(hosted->plugin(), events.list(), nullptr);
    double first = 0, other = 0;
    params->get_value(hosted->plugin(), 2, &first);
    params->get_value(second, 2, &other);
    EXPECT_EQ(first, 150.0);
    EXPECT_EQ(other, 100.0);
}

TEST_F(IvraBinary, ParameterInfoAndDefaults)
{
    auto infos = hosted->paramInfos();
    ASSERT_EQ(infos.size(), 11u);
    const char* names[] = {"Gain", "Balance",    "Width",     "Phase Left", "Phase Right", "Swap",
                           "Mono", "Mono Below", "DC Filter", "Mute",       "0 dB Max"};
    const char* texts[] = {"0.0 dB", "C", "100 %", "Off", "Off", "Off", "Off", "120 Hz", "Off", "Off", "Off"};
    for (uint32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(infos[i].id, i);
        EXPECT_STREQ(infos[i].name, names[i]);
        EXPECT_STREQ(infos[i].module, "");
        EXPECT_EQ(infos[i].cookie, nullptr);
        EXPECT_EQ(hosted->valueText(i, infos[i].default_value), texts[i]) << names[i];
        EXPECT_EQ(*hosted->value(i), infos[i].default_value);
        uint32_t flags = CLAP_PARAM_IS_AUTOMATABLE;
        if (i >= 3 && i != 7)
            flags |= CLAP_PARAM_IS_STEPPED;
        if (i == 6)
            flags |= CLAP_PARAM_IS_ENUM;
        EXPECT_EQ(infos[i].flags, flags) << names[i];
    }
    EXPECT_EQ(infos[0].min_value, -60.0);
    EXPECT_EQ(infos[0].max_value, 24.0);
    EXPECT_EQ(infos[7].min_value, 20.0);
    EXPECT_EQ(infos[7].max_value, 500.0);
    EXPECT_EQ(infos[7].default_value, 120.0);
    clap_param_info info{};
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    EXPECT_FALSE(params->get_info(hosted->plugin(), 11, &info));
    double v = 0;
    EXPECT_FALSE(params->get_value(hosted->plugin(), 11, &v));
}

TEST_F(IvraBinary, ValueTextsAndParsing)
{
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    const clap_plugin* p = hosted->plugin();
    char small[4];
    ASSERT_TRUE(params->value_to_text(p, 0, 6.0, small, sizeof small));
    EXPECT_STREQ(small, "+6.");
    EXPECT_FALSE(params->value_to_text(p, 0, 6.0, small, 0));
    EXPECT_FALSE(params->value_to_text(p, 42, 6.0, small, sizeof small));

    // Negative zero reads as zero, whatever the kind.
    // (Mono Below's range begins at 20 Hz.)
    const char* zeros[] = {"0.0 dB", "C", "0 %", "Off", "Off", "Off", "Off", "20 Hz", "Off", "Off", "Off"};
    for (clap_id id = 0; id < 11; ++id)
        EXPECT_EQ(hosted->valueText(id, -0.0), zeros[id]) << id;

    EXPECT_EQ(hosted->textToValue(6, " bASs "), 2.0);
    EXPECT_EQ(hosted->textToValue(6, "5"), 2.0);
    EXPECT_EQ(hosted->textToValue(1, "L 30"), -30.0);
    EXPECT_EQ(hosted->textToValue(7, "0.2k"), 200.0);
    EXPECT_EQ(hosted->textToValue(0, "30"), 24.0);
    EXPECT_EQ(hosted->textToValue(0, "nope"), std::nullopt);
    EXPECT_EQ(hosted->textToValue(42, "1"), std::nullopt);
}

TEST_F(IvraBinary, TextPastTheRangeGivesAValueInsideIt)
{
    // With and without "0 dB Max", which changes how Gain's text maps.
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    for (double zeroDbMax : {0.0, 1.0}) {
        InputEvents events;
        events.addParamValue(0, 10, zeroDbMax);
        params->flush(hosted->plugin(), events.list(), nullptr);
        for (const clap_param_info& info : hosted->paramInfos())
            for (const char* text : {"+99 dB", "99999", "-99999", "1e308", "-1e308", "R 999", "L 999", "99k", "99s"}) {
                auto value = hosted->textToValue(info.id, text);
                if (!value)
                    continue;
                EXPECT_GE(*value, info.min_value) << info.name << " \"" << text << "\" 0 dB Max " << zeroDbMax;
                EXPECT_LE(*value, info.max_value) << info.name << " \"" << text << "\" 0 dB Max " << zeroDbMax;
            }
    }
}

TEST_F(IvraBinary, ZeroDbMaxMapsGainBothWays)
{
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    InputEvents events;
    events.addParamValue(0, 10, 1.0); // "0 dB Max" on
    params->flush(hosted->plugin(), events.list(), nullptr);

    EXPECT_EQ(hosted->valueText(0, 24.0), "0.0 dB");
    EXPECT_EQ(hosted->valueText(0, 0.0), "-17.1 dB");
    EXPECT_EQ(hosted->valueText(0, -60.0), "-inf dB");
    EXPECT_NEAR(*hosted->textToValue(0, "0 dB"), 24.0, 1e-9);
    EXPECT_NEAR(*hosted->textToValue(0, "-60"), -60.0, 1e-9);
    EXPECT_NEAR(*hosted->textToValue(0, "-30"), -60.0 + 84.0 * 30.0 / 60.0, 1e-9);
    // The host still sees the full range.
    EXPECT_EQ(hosted->paramInfos()[0].max_value, 24.0);
}

TEST_F(IvraBinary, NonStereoPortsPassAudioThrough)
{
    ASSERT_TRUE(hosted->activate(48000.0, 512));
    std::vector<float> in(64, 0.5f), outL(64, 3.0f), outR(64, 3.0f), out3(64, 3.0f);
    float* inputs[1] = {in.data()};
    float* outputs[3] = {outL.data(), outR.data(), out3.data()};
    InputEvents events;
    events.addParamValue(0, 9, 1.0); // mute: would silence a stereo signal
    EXPECT_EQ(hosted->process(inputs, 1, outputs, 3, 64, &events), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(outL[5], 0.5f);
    EXPECT_EQ(outR[5], 0.0f);
    EXPECT_EQ(out3[5], 0.0f);
    EXPECT_EQ(*hosted->value(9), 1.0); // the value still applied
}

TEST_F(IvraBinary, AValueAtFrame100TakesEffectExactlyThere)
{
    ASSERT_TRUE(hosted->activate(48000.0, 256));
    allocate(256);
    for (size_t i = 0; i < inL.size(); ++i)
        inL[i] = inR[i] = 0.5f;
    InputEvents events;
    events.addParamValue(100, 3, 1.0); // Phase Left on
    processStereo(&events);
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_NEAR(outL[i], 0.5f, 1e-6f) << i;
    EXPECT_LT(outL[100], 0.5f - 1e-4f); // the glide starts on the event's frame
    EXPECT_LT(outL[255], outL[101]);
}

// The edges of a block: a value at its second or last frame, and blocks of one to three frames.
// Every frame is written, none before the event's frame hears it, the event's frame does.
TEST_F(IvraBinary, EventsAtTheEdgesOfABlock)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{256, 255}, {256, 1}, {1, 0}, {2, 1}, {3, 2}, {3, 1}};
    for (auto [frames, time] : cases) {
        ASSERT_TRUE(hosted->activate(48000.0, 256));
        auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
        InputEvents phaseOff;
        phaseOff.addParamValue(0, 3, 0.0);
        params->flush(hosted->plugin(), phaseOff.list(), nullptr);
        allocate(frames);
        inL.assign(frames, 0.5f);
        inR.assign(frames, 0.5f);
        outL.assign(frames, std::nanf(""));
        outR.assign(frames, std::nanf(""));
        InputEvents events;
        events.addParamValue(time, 3, 1.0); // Phase Left on
        processStereo(&events);
        for (uint32_t i = 0; i < time; ++i)
            EXPECT_NEAR(outL[i], 0.5f, 1e-6f) << frames << " frames, event at " << time << ", frame " << i;
        EXPECT_LT(outL[time], 0.5f - 1e-5f) << frames << " frames, event at " << time;
        EXPECT_TRUE(std::isfinite(outL[frames - 1]) && std::isfinite(outR[frames - 1]))
            << frames << " frames: the last frame was not written";
        hosted->deactivate();
    }
}

// Automation of "0 dB Max" changes Gain's texts: the host's automation lane is told to read
// them anew, with the values, on its main thread.
TEST_F(IvraBinary, ZeroDbMaxAutomationRescansGainTexts)
{
    ASSERT_TRUE(hosted->activate(48000.0, 256));
    auto& record = hosted->hostRecord();
    allocate(256);
    InputEvents events;
    events.addParamValue(30, 10, 1.0); // 0 dB Max on
    processStereo(&events);
    EXPECT_EQ(record.callbackRequestCount.load(), 1);
    int before = record.rescanCount;
    hosted->plugin()->on_main_thread(hosted->plugin());
    EXPECT_EQ(record.rescanCount, before + 1);
    EXPECT_EQ(record.lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_VALUES));
    EXPECT_EQ(hosted->valueText(0, 24.0), "0.0 dB");
}

// Frames until a mute glide lands on exactly 0, at a given rate.
uint32_t muteGlideFrames(vel::hosting::HostedPlugin& plugin, double rate)
{
    EXPECT_TRUE(plugin.activate(rate, 256));
    std::vector<float> inL(256, 0.5f), inR(256, 0.5f), outL(256), outR(256);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    InputEvents events;
    events.addParamValue(0, 9, 1.0);
    uint32_t frames = 0;
    for (int block = 0; block < 100; ++block) {
        plugin.process(in, 2, out, 2, 256, block == 0 ? &events : nullptr);
        for (uint32_t i = 0; i < 256; ++i, ++frames)
            if (outL[i] == 0.0f && outR[i] == 0.0f)
                return frames;
    }
    return frames;
}

TEST_F(IvraBinary, ActivationAtASecondRateIsTheOneInForce)
{
    uint32_t at48 = muteGlideFrames(*hosted, 48000.0);
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    InputEvents unmute;
    unmute.addParamValue(0, 9, 0.0);
    params->flush(hosted->plugin(), unmute.list(), nullptr);
    hosted->deactivate();
    uint32_t at96 = muteGlideFrames(*hosted, 96000.0);
    EXPECT_GT(at48, 400u);
    EXPECT_NEAR(double(at96), 2.0 * at48, 4.0); // the 20 ms glide takes twice the frames
}

TEST_F(IvraBinary, InPlaceProcessingMatchesSeparateBuffers)
{
    std::string error;
    const clap_plugin* twin = hosted->createAnother(error);
    ASSERT_NE(twin, nullptr) << error;
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    InputEvents setting;
    setting.addParamValue(0, 5, 1.0); // swap
    setting.addParamValue(0, 2, 160.0);
    setting.addParamValue(0, 1, 40.0);
    params->flush(hosted->plugin(), setting.list(), nullptr);
    params->flush(twin, setting.list(), nullptr);
    ASSERT_TRUE(hosted->activate(48000.0, 128)); // both start from the same setting
    twin->activate(twin, 48000.0, 1, 128);
    twin->start_processing(twin);

    std::vector<float> l(128), r(128);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = std::sin(0.05f * float(i));
        r[i] = 0.3f * std::cos(0.021f * float(i));
    }
    std::vector<float> outL(128), outR(128), shared[2] = {l, r};
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {outL.data(), outR.data()};
    hosted->process(in, 2, out, 2, 128);

    float* io[2] = {shared[0].data(), shared[1].data()};
    InputEvents none;
    OutputEvents ignored;
    vel::hosting::ProcessCall call(io, 2, io, 2, 128, none.list(), ignored.list()); // in place
    twin->process(twin, &call.process);
    for (size_t i = 0; i < 128; ++i) {
        ASSERT_EQ(shared[0][i], outL[i]) << i;
        ASSERT_EQ(shared[1][i], outR[i]) << i;
    }
    twin->stop_processing(twin);
    twin->deactivate(twin);
}

TEST_F(IvraBinary, NanFromTheHostNeverReachesTheStore)
{
    auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    InputEvents events;
    events.addParamValue(0, 2, 150.0);
    events.addParamValue(0, 2, std::nan(""));
    events.addParamValue(0, 0, -INFINITY);
    params->flush(hosted->plugin(), events.list(), nullptr);
    EXPECT_EQ(*hosted->value(2), 150.0);
    EXPECT_EQ(*hosted->value(0), -60.0);
}

} // namespace

namespace {

// The tail a host is told: the DC filter's while it is on, bass mono's crossover's while that
// is on, none with both off, told anew whenever a switch changes it. A full-scale signal that
// stops is followed by output that falls below -120 dB within the tail, and not much earlier.
TEST_F(IvraBinary, TheTailIsWhatTheActiveFiltersRingAndTheHostHearsOfEachChange)
{
    struct Case {
        const char* name;
        double dc, mono;
        bool rings;
    };
    const Case cases[] = {{"DC filter", 1, 0, true},  {"both off", 0, 0, false}, {"bass mono", 0, 2, true},
                          {"full mono", 0, 1, false}, {"both", 1, 2, true},      {"off again", 0, 0, false}};
    constexpr uint32_t kBlock = 256;
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        ASSERT_TRUE(hosted->activate(rate, kBlock));
        auto* tail = hosted->extension<clap_plugin_tail>(CLAP_EXT_TAIL);
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(tail->get(hosted->plugin()), 0u) << "the defaults ring not";
        allocate(kBlock);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate));
            const int told = hosted->hostRecord().tailChangedCount;
            const uint32_t before = tail->get(hosted->plugin());
            InputEvents events;
            events.addParamValue(0, 8, c.dc);
            events.addParamValue(0, 6, c.mono);
            events.addParamValue(0, 7, 20.0); // Mono Below at its lowest, where the crossover rings longest
            // A second of full-scale signal, then silence until well past the tail.
            uint32_t last = 0; // frames after the stop until the last one above -120 dB
            const uint32_t signal = static_cast<uint32_t>(rate);
            for (uint32_t at = 0; at < signal + 2 * signal; at += kBlock) {
                for (uint32_t i = 0; i < kBlock; ++i) {
                    const uint32_t n = at + i;
                    const bool on = n < signal;
                    inL[i] = on ? ((n / 800) % 2 ? 1.0f : -1.0f) : 0.0f;
                    inR[i] = on ? static_cast<float>(std::sin(0.004 * n)) : 0.0f;
                }
                processStereo(at == 0 ? &events : nullptr);
                const uint32_t now = tail->get(hosted->plugin());
                if (at == 0) {
                    EXPECT_EQ(now > 0, c.rings) << now;
                    EXPECT_EQ(hosted->hostRecord().tailChangedCount, told + (now != before ? 1 : 0));
                }
                for (uint32_t i = 0; i < kBlock; ++i)
                    if (at + i >= signal && (std::fabs(outL[i]) > 1e-6f || std::fabs(outR[i]) > 1e-6f))
                        last = at + i - signal + 1;
            }
            const uint32_t reported = tail->get(hosted->plugin());
            EXPECT_LE(last, reported) << "the output rings past the tail";
            if (c.rings)
                EXPECT_GE(last, reported / 2) << "the tail is far longer than the ringing";
            else
                EXPECT_EQ(last, 0u);
        }
        hosted->deactivate();
    }
}

} // namespace
