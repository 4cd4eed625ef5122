// Ivra.vst3 loaded the way a VST3 host loads it (GetPluginFactory, our own interface
// declarations), checked against the CLAP build of the same library where the two must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/plugin_fixture.h"
#include "tests/support/wait_until.h"
#include "tests/vst3/recording_handler.h"
#include "vel/hosting/vst3_plugin.h"
#include "vel/vst3/class_id.h"
#include "vel/vst3/text16.h"

namespace {

using namespace vel::vst3;
using vel::hosting::MemoryStream;
using vel::hosting::ParameterChanges;
using vel::hosting::Vst3Module;
using vel::hosting::Vst3Plugin;
using vel::testing::RecordingHandler;

constexpr int32 kBlock = 256;

std::unique_ptr<Vst3Plugin> loadIvra()
{
    std::string error;
    auto plugin = Vst3Plugin::load(IVRA_VST3_PATH, error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

// A stereo test signal that every stage of the effect changes: different channels, DC, level.
struct Buffers {
    explicit Buffers(int32 frames) : inL(frames), inR(frames), outL(frames), outR(frames)
    {
        for (int32 i = 0; i < frames; ++i) {
            inL[static_cast<size_t>(i)] = 0.5f * std::sin(0.05f * i) + 0.1f;
            inR[static_cast<size_t>(i)] = 0.3f * std::cos(0.031f * i);
        }
    }
    float* in[2];
    float* out[2];
    float* const* ins() { return in[0] = inL.data(), in[1] = inR.data(), in; }
    float* const* outs() { return out[0] = outL.data(), out[1] = outR.data(), out; }
    std::vector<float> inL, inR, outL, outR;
};

class IvraVst3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = loadIvra();
        ASSERT_TRUE(plugin);
    }
    std::unique_ptr<Vst3Plugin> plugin;
};

TEST(IvraVst3Module, ClassInformationComesFromTheDescriptor)
{
    std::string error;
    auto module = Vst3Module::load(IVRA_VST3_PATH, error);
    ASSERT_TRUE(module) << error;
    ASSERT_TRUE(module->factory3());
    EXPECT_TRUE(module->hasSymbol("clap_entry"));
    EXPECT_TRUE(module->hasSymbol("ModuleEntry"));
    EXPECT_TRUE(module->hasSymbol("ModuleExit"));

    PFactoryInfo factoryInfo{};
    ASSERT_EQ(module->factory()->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Kavlo");
    EXPECT_STREQ(factoryInfo.url, "https://kavlo.com/plugins");
    EXPECT_EQ(factoryInfo.flags & PFactoryInfo::kUnicode, PFactoryInfo::kUnicode);

    ASSERT_EQ(module->factory()->countClasses(), 1);
    PClassInfo2 info{};
    ASSERT_EQ(module->factory2()->getClassInfo2(0, &info), kResultOk);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Ivra");
    EXPECT_STREQ(info.vendor, "Kavlo");
    EXPECT_STREQ(info.version, IVRA_PROJECT_VERSION);
    EXPECT_STREQ(info.subCategories, "Fx|Tools");
    EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
    // The class id is fixed by the plug-in id; hosts find saved projects by it, so its value is
    // pinned here and must never change.
    EXPECT_EQ(classIdText("com.kavlo.ivra"), "4ED758BCADC167140619AF96D4F426BE");
    EXPECT_TRUE(classId("com.kavlo.ivra").equals(info.cid));
    EXPECT_EQ(uidText(info.cid), "4ED758BCADC167140619AF96D4F426BE");

    PClassInfoW wide{};
    ASSERT_EQ(module->factory3()->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(std::u16string(wide.name), u"Ivra");
    EXPECT_EQ(std::memcmp(wide.cid, info.cid, 16), 0);
    EXPECT_NE(module->factory2()->getClassInfo2(1, &info), kResultOk);

    void* object = nullptr;
    const Uid unknownClass = classId("com.kavlo.other");
    EXPECT_NE(module->factory()->createInstance(unknownClass.bytes, IComponent::iid.bytes, &object), kResultOk);
    EXPECT_EQ(object, nullptr);
}

TEST(IvraVst3Module, ModuleInfoDescribesTheClass)
{
    std::ifstream in(std::string(IVRA_VST3_BUNDLE) + "/Contents/Resources/moduleinfo.json");
    ASSERT_TRUE(in.good());
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* expected :
         {"\"CID\": \"4ED758BCADC167140619AF96D4F426BE\"", "\"Category\": \"Audio Module Class\"", "\"Name\": \"Ivra\"",
          "\"Vendor\": \"Kavlo\"", "\"Version\": \"" IVRA_PROJECT_VERSION "\"", "\"Sub Categories\": [\"Fx\", \"Tools\"]"})
        EXPECT_NE(json.find(expected), std::string::npos) << expected;
}

TEST_F(IvraVst3, OneStereoBusEachWayAndNoOtherArrangement)
{
    IComponent* c = plugin->component();
    EXPECT_EQ(c->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(c->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(c->getBusCount(kEvent, kInput), 0);
    BusInfo bus{};
    ASSERT_EQ(c->getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, kMain);
    EXPECT_EQ(bus.flags & BusInfo::kDefaultActive, BusInfo::kDefaultActive);
    EXPECT_EQ(std::u16string(bus.name), u"Output");
    EXPECT_NE(c->getBusInfo(kAudio, kOutput, 1, bus), kResultOk);

    struct Case {
        std::vector<SpeakerArrangement> in, out;
        bool accepted;
    };
    const Case cases[] = {
        {{SpeakerArr::kStereo}, {SpeakerArr::kStereo}, true},
        {{SpeakerArr::kMono}, {SpeakerArr::kMono}, false},
        {{SpeakerArr::k51}, {SpeakerArr::k51}, false},
        {{SpeakerArr::kStereo}, {SpeakerArr::kMono}, false},
        {{}, {SpeakerArr::kStereo}, false},
        {{SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, false},
    };
    for (const Case& k : cases) {
        std::vector<SpeakerArrangement> in = k.in, out = k.out;
        const tresult result = plugin->processor()->setBusArrangements(in.data(), static_cast<int32>(in.size()),
                                                                       out.data(), static_cast<int32>(out.size()));
        EXPECT_EQ(result == kResultTrue, k.accepted) << in.size() << " in, " << out.size() << " out";
    }
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(plugin->processor()->getBusArrangement(kInput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample64), kResultFalse);
    ProcessSetup doubles{kRealtime, kSample64, kBlock, 48000.0};
    EXPECT_NE(plugin->processor()->setupProcessing(doubles), kResultOk);
}

// The eleven parameters as the CLAP build describes them, in VST3's normalised terms.
TEST_F(IvraVst3, ParametersMatchTheClapBuild)
{
    std::string error;
    auto clap = vel::hosting::HostedPlugin::load(IVRA_CLAP_PATH, error);
    ASSERT_TRUE(clap) << error;
    const std::vector<clap_param_info> clapInfos = clap->paramInfos();
    const std::vector<ParameterInfo> infos = plugin->paramInfos();
    ASSERT_EQ(infos.size(), 11u);
    ASSERT_EQ(clapInfos.size(), infos.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        const ParameterInfo& p = infos[i];
        const clap_param_info& c = clapInfos[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.id, c.id);
        EXPECT_EQ(vel::vst3::toUtf8(p.title), c.name);
        const bool stepped = (c.flags & CLAP_PARAM_IS_STEPPED) != 0;
        EXPECT_EQ(p.stepCount, stepped ? static_cast<int32>(c.max_value - c.min_value) : 0);
        EXPECT_DOUBLE_EQ(p.defaultNormalizedValue, (c.default_value - c.min_value) / (c.max_value - c.min_value));
        EXPECT_EQ((p.flags & ParameterInfo::kCanAutomate) != 0, (c.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0);
        EXPECT_EQ((p.flags & ParameterInfo::kIsList) != 0, (c.flags & CLAP_PARAM_IS_ENUM) != 0);
        // Texts of the default and of both ends, and each parsed back to where it came from.
        for (double normalized : {p.defaultNormalizedValue, 0.0, 1.0}) {
            const double plain = c.min_value + normalized * (c.max_value - c.min_value);
            const std::string text = plugin->valueText(p.id, normalized);
            EXPECT_EQ(text, clap->valueText(c.id, plain));
            const std::optional<double> parsed = plugin->textToNormalized(p.id, text);
            ASSERT_TRUE(parsed) << text;
            EXPECT_NEAR(*parsed, normalized, 1e-3) << text;
        }
        EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(p.id), p.defaultNormalizedValue);
    }
    ParameterInfo beyond{};
    EXPECT_NE(plugin->controller()->getParameterInfo(11, beyond), kResultOk);
}

TEST_F(IvraVst3, TextsParseWithThePluginsOwnRules)
{
    struct Case {
        ParamID id;
        const char* text;
        double normalized;
    };
    const Case cases[] = {
        {6, "Bass", 1.0}, {6, " full ", 0.5}, {6, "Off", 0.0}, {2, "150 %", 0.75}, {3, "On", 1.0},
    };
    for (const Case& k : cases) {
        const std::optional<double> parsed = plugin->textToNormalized(k.id, k.text);
        ASSERT_TRUE(parsed) << k.text;
        EXPECT_NEAR(*parsed, k.normalized, 1e-9) << k.text;
    }
    EXPECT_FALSE(plugin->textToNormalized(6, "sideways"));
    EXPECT_FALSE(plugin->textToNormalized(99, "1"));
    // Stepped values: every step owns an equal share of 0..1.
    EXPECT_EQ(plugin->valueText(6, 0.0), "Off");
    EXPECT_EQ(plugin->valueText(6, 0.34), "Full");
    EXPECT_EQ(plugin->valueText(6, 0.5), "Full");
    EXPECT_EQ(plugin->valueText(6, 0.67), "Bass");
}

// The same signal and automation through both formats; the VST3 path may cut blocks into
// the announced size, which must not change a sample.
struct Automation {
    ParamID id;
    int32 offset;
    double normalized;
};

std::vector<float> renderVst3(Vst3Plugin& plugin, int32 maxBlock, int32 frames, const std::vector<Automation>& points)
{
    EXPECT_TRUE(plugin.activate(48000.0, maxBlock));
    Buffers b(frames);
    ParameterChanges changes;
    for (const Automation& a : points)
        changes.add(a.id, a.offset, a.normalized);
    EXPECT_EQ(plugin.process(b.ins(), 2, b.outs(), 2, frames, &changes), kResultOk);
    std::vector<float> out = b.outL;
    out.insert(out.end(), b.outR.begin(), b.outR.end());
    return out;
}

std::vector<float> renderClap(int32 frames, const std::vector<Automation>& points)
{
    std::string error;
    auto clap = vel::hosting::HostedPlugin::load(IVRA_CLAP_PATH, error);
    EXPECT_TRUE(clap) << error;
    EXPECT_TRUE(clap->activate(48000.0, static_cast<uint32_t>(frames)));
    const std::vector<clap_param_info> infos = clap->paramInfos();
    vel::hosting::InputEvents events;
    std::vector<Automation> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.offset < b.offset; });
    for (const Automation& a : sorted) {
        const clap_param_info& info = infos[a.id];
        double plain = info.min_value + a.normalized * (info.max_value - info.min_value);
        if (info.flags & CLAP_PARAM_IS_STEPPED)
            plain = std::round(plain);
        events.addParamValue(static_cast<uint32_t>(a.offset), a.id, plain);
    }
    Buffers b(frames);
    clap->process(b.ins(), 2, b.outs(), 2, static_cast<uint32_t>(frames), &events);
    std::vector<float> out = b.outL;
    out.insert(out.end(), b.outR.begin(), b.outR.end());
    return out;
}

TEST_F(IvraVst3, RendersTheClapBuildsSamplesForTheSameAutomation)
{
    const std::vector<Automation> points = {{0, 0, 0.5},  {0, 100, 0.9}, {0, 200, 0.2},
                                            {2, 30, 0.0}, {6, 150, 1.0}, {1, 255, 0.25}};
    const std::vector<float> clap = renderClap(kBlock, points);
    const std::vector<float> whole = renderVst3(*plugin, kBlock, kBlock, points);
    EXPECT_EQ(whole, clap);
    // A host that sends 256 frames after announcing 64.
    auto cut = loadIvra();
    EXPECT_EQ(renderVst3(*cut, 64, kBlock, points), clap);
}

TEST_F(IvraVst3, AParameterChangeTakesEffectAtItsSample)
{
    const std::vector<float> plain = renderVst3(*plugin, kBlock, kBlock, {});
    auto changed = loadIvra();
    const std::vector<float> muted = renderVst3(*changed, kBlock, kBlock, {{9, 100, 1.0}});
    size_t first = 0;
    while (first < static_cast<size_t>(kBlock) && plain[first] == muted[first])
        ++first;
    EXPECT_EQ(first, 100u);
}

TEST_F(IvraVst3, UnknownParameterIdsInAQueueAreIgnored)
{
    const std::vector<float> clap = renderClap(kBlock, {{0, 10, 0.2}});
    EXPECT_EQ(renderVst3(*plugin, kBlock, kBlock, {{12345, 5, 1.0}, {0, 10, 0.2}, {0xFFFFFFFFu, 0, 0.5}}), clap);
}

TEST_F(IvraVst3, StateIsTheClapStateTextAndSurvivesANewInstance)
{
    ASSERT_TRUE(plugin->activate(48000.0, kBlock));
    Buffers b(kBlock);
    ParameterChanges changes;
    changes.add(2, 0, 0.25);
    changes.add(6, 0, 1.0);
    ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
    const std::optional<std::string> saved = plugin->saveState();
    ASSERT_TRUE(saved);

    // The stream holds the plug-in's own state text after a one-line header.
    const size_t lineEnd = saved->find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    const std::string text = saved->substr(lineEnd + 1);
    EXPECT_EQ(saved->substr(0, lineEnd), "vel-vst3-state " + std::to_string(text.size()));
    EXPECT_EQ(text.rfind("vel-state 1\n", 0), 0u);
    EXPECT_NE(text.find("\nwidth=50\n"), std::string::npos);
    EXPECT_NE(text.find("\nmono=2\n"), std::string::npos);

    auto fresh = loadIvra();
    ASSERT_TRUE(fresh->loadState(*saved));
    EXPECT_DOUBLE_EQ(fresh->controller()->getParamNormalized(2), 0.25);
    EXPECT_DOUBLE_EQ(fresh->controller()->getParamNormalized(6), 1.0);
    EXPECT_EQ(fresh->saveState(), saved);
    // Loaded into the first instance while it is active, the same again.
    ASSERT_TRUE(plugin->loadState(*fresh->saveState()));
    EXPECT_EQ(plugin->saveState(), saved);
}

TEST_F(IvraVst3, BadStateStreamsAreRefusedAndChangeNothing)
{
    ParameterChanges changes;
    changes.add(0, 0, 0.3);
    ASSERT_TRUE(plugin->activate(48000.0, kBlock));
    Buffers b(kBlock);
    plugin->process(b.ins(), 2, b.outs(), 2, kBlock, &changes);
    const std::string before = *plugin->saveState();
    const std::string text = before.substr(before.find('\n') + 1);

    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 7919) & 0xFF));
    const std::string cases[] = {
        "",                                         // empty
        before.substr(0, before.size() - 7),        // truncated
        binary,                                     // binary
        "vel-vst3-state 1073741824\n" + text,       // claims to be huge
        "vel-vst3-state 99999999999999999999999\n", // a length that overflows
        text,                                       // the text without its header
        "vel-vst3-state 4\nabcd",                   // whole but not a state the plug-in takes
        "vel-vst3-state 0\n",                       // nothing inside
    };
    for (const std::string& bytes : cases) {
        MemoryStream stream(bytes);
        EXPECT_EQ(plugin->component()->setState(&stream), kResultFalse) << bytes.substr(0, 40);
        EXPECT_EQ(plugin->saveState(), before) << bytes.substr(0, 40);
    }
    EXPECT_EQ(plugin->component()->setState(nullptr), kResultFalse);
    EXPECT_EQ(plugin->saveState(), before);
}

// Orders real hosts use that a tidy host would not.
TEST_F(IvraVst3, OddCallOrdersNeitherCrashNorLoseValues)
{
    IComponent* c = plugin->component();
    IAudioProcessor* p = plugin->processor();
    Buffers b(kBlock);
    // Before setActive: refused, nothing touched.
    EXPECT_NE(plugin->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
    // setState while processing is off.
    const std::string state = *plugin->saveState();
    EXPECT_TRUE(plugin->loadState(state));

    ASSERT_TRUE(plugin->activate(48000.0, kBlock));
    // 0 frames with a change: the value still lands.
    ParameterChanges changes;
    changes.add(2, 0, 0.5);
    EXPECT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, 0, &changes), kResultOk);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(2), 0.5);
    // Null buffers with a change: the same.
    changes.clear();
    changes.add(2, 0, 0.75);
    EXPECT_EQ(plugin->process(nullptr, 0, nullptr, 0, kBlock, &changes), kResultOk);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(2), 0.75);
    // Outputs without inputs (an input bus the host switched off): the effect runs on silence.
    std::fill(b.outL.begin(), b.outL.end(), 1.0f);
    EXPECT_EQ(plugin->process(nullptr, 0, b.outs(), 2, kBlock), kResultOk);
    EXPECT_EQ(*std::max_element(b.outL.begin(), b.outL.end()), 0.0f);
    // setActive cycles, then processing again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p->setProcessing(false), kResultOk);
        EXPECT_EQ(c->setActive(false), kResultOk);
        EXPECT_EQ(c->setActive(true), kResultOk);
        EXPECT_EQ(p->setProcessing(true), kResultOk);
        EXPECT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
    }
    for (float sample : b.outL)
        EXPECT_TRUE(std::isfinite(sample));
    // Silence in gives silence flags out.
    std::fill(b.inL.begin(), b.inL.end(), 0.0f);
    std::fill(b.inR.begin(), b.inR.end(), 0.0f);
    ParameterChanges mute;
    mute.add(9, 0, 1.0);
    for (int i = 0; i < 20; ++i)
        plugin->process(b.ins(), 2, b.outs(), 2, kBlock, &mute);
    AudioBusBuffers in{2, 0, {}}, out{2, 0, {}};
    in.channelBuffers32 = const_cast<float**>(b.ins());
    out.channelBuffers32 = const_cast<float**>(b.outs());
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = kBlock;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    EXPECT_EQ(p->process(data), kResultOk);
    EXPECT_EQ(out.silenceFlags, 3u);
    data.symbolicSampleSize = kSample64;
    EXPECT_NE(p->process(data), kResultOk);

    // terminate twice, then everything refuses quietly.
    plugin->deactivate();
    EXPECT_EQ(c->terminate(), kResultOk);
    EXPECT_EQ(c->terminate(), kResultOk);
    EXPECT_NE(c->setActive(true), kResultOk);
    EXPECT_NE(plugin->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
    MemoryStream stream;
    EXPECT_NE(c->getState(&stream), kResultOk);
    EXPECT_EQ(plugin->controller()->getParameterCount(), 11); // the table stays readable
}

// A host that sets a value only on the controller while processing runs: it reads back at once
// (a switch as the step it will play) and reaches the plug-in with the next block, or at
// deactivation when no block comes.
TEST_F(IvraVst3, AValueSetOnTheControllerWhileProcessingReadsBackAndReachesThePlugin)
{
    IEditController* c = plugin->controller();
    ASSERT_TRUE(plugin->activate(48000.0, kBlock));
    Buffers b(kBlock);
    ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
    EXPECT_EQ(c->setParamNormalized(2, 0.75), kResultOk);
    EXPECT_DOUBLE_EQ(c->getParamNormalized(2), 0.75);
    EXPECT_EQ(c->setParamNormalized(3, 0.9), kResultOk);
    EXPECT_EQ(c->getParamNormalized(3), 1.0);
    EXPECT_NE(plugin->saveState().value_or("").find("\nphase_left=0\n"), std::string::npos) << "not before the block";
    ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
    EXPECT_DOUBLE_EQ(c->getParamNormalized(2), 0.75);
    EXPECT_EQ(c->getParamNormalized(3), 1.0);
    EXPECT_NE(plugin->saveState().value_or("").find("\nphase_left=1\n"), std::string::npos);
    EXPECT_EQ(c->setParamNormalized(2, 0.25), kResultOk);
    EXPECT_DOUBLE_EQ(c->getParamNormalized(2), 0.25);
    plugin->deactivate();
    EXPECT_DOUBLE_EQ(c->getParamNormalized(2), 0.25);
    const std::string state = plugin->saveState().value_or("");
    EXPECT_NE(state.find("width=50\n"), std::string::npos) << state;
}

// A value set on the controller while no block is being processed (inactive, active without
// processing, or processing switched on with no block yet, as a validator leaves it) reaches
// the plug-in at once: it is in the state, and a switch reads back as the step it plays.
TEST_F(IvraVst3, AValueSetOnTheControllerWithNoBlockRunningReachesThePluginAtOnce)
{
    struct Case {
        const char* name;
        void (*prepare)(Vst3Plugin&);
    };
    const Case cases[] = {
        {"inactive", [](Vst3Plugin&) {}},
        {"active", [](Vst3Plugin& p) { ASSERT_TRUE(p.activate(48000.0, kBlock)); }},
        {"processing, no block yet",
         [](Vst3Plugin& p) {
             ASSERT_TRUE(p.activate(48000.0, kBlock));
             ASSERT_EQ(p.processor()->setProcessing(true), kResultOk);
         }},
        {"processing stopped after a block",
         [](Vst3Plugin& p) {
             ASSERT_TRUE(p.activate(48000.0, kBlock));
             Buffers b(kBlock);
             ASSERT_EQ(p.process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
             ASSERT_EQ(p.processor()->setProcessing(false), kResultOk);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = loadIvra();
        c.prepare(*p);
        IEditController* controller = p->controller();
        ASSERT_EQ(controller->setParamNormalized(3, 0.9), kResultOk);
        ASSERT_EQ(controller->setParamNormalized(2, 0.75), kResultOk);
        EXPECT_EQ(controller->getParamNormalized(3), 1.0);
        EXPECT_EQ(controller->getParamNormalized(2), 0.75);
        const std::string state = p->saveState().value_or("");
        for (const char* line : {"\nphase_left=1\n", "\nwidth=150\n"})
            EXPECT_NE(state.find(line), std::string::npos) << line << state;
    }
}

// What a validator does for each parameter while the plug-in is active and processing: save the
// state, set a random value on the controller, load the saved state, read every value back.
// The state wins over the value that no block has carried yet, on the controller and in the
// component alike, and the next block plays it.
TEST_F(IvraVst3, AStateLoadWinsOverAValueTheHostSetOnTheController)
{
    IEditController* c = plugin->controller();
    ASSERT_TRUE(plugin->activate(48000.0, kBlock));
    ASSERT_EQ(plugin->processor()->setProcessing(true), kResultOk);
    Buffers b(kBlock);
    ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
    const std::vector<ParameterInfo> infos = plugin->paramInfos();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto readBack = [&](IEditController* controller) {
        std::vector<double> values;
        for (const ParameterInfo& info : infos)
            values.push_back(controller->getParamNormalized(info.id));
        return values;
    };
    for (const ParameterInfo& info : infos) {
        const std::string saved = *plugin->saveState();
        const std::vector<double> before = readBack(c);
        ASSERT_EQ(c->setParamNormalized(info.id, unit(random)), kResultOk);
        ASSERT_TRUE(plugin->loadState(saved));

        auto component = loadIvra(); // what the component's state says
        ASSERT_TRUE(component->loadState(*plugin->saveState()));
        const std::vector<double> controller = readBack(c), state = readBack(component->controller());
        for (size_t i = 0; i < infos.size(); ++i) {
            EXPECT_NEAR(controller[i], before[i], 1e-6) << "set " << info.id << ", read " << infos[i].id;
            EXPECT_NEAR(state[i], controller[i], 1e-6) << "set " << info.id << ", read " << infos[i].id;
        }
        ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
        EXPECT_EQ(plugin->saveState(), saved) << "set " << info.id;
        // A value for the next round's state, carried by a block as a host's automation.
        ParameterChanges changes;
        changes.add(info.id, 0, unit(random));
        ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
    }
}

// A host that keeps its values as floats sends the plug-in's own values back rounded to a
// float, in a block's queue or on the controller: the plug-in keeps what was set, and a 0 dB
// Gain stays unity.
TEST_F(IvraVst3, ValuesAHostSendsBackAsFloatsKeepWhatWasSet)
{
    auto untouched = loadIvra();
    ASSERT_TRUE(untouched && untouched->activate(48000.0, kBlock));
    Buffers plain(kBlock);
    ASSERT_EQ(untouched->process(plain.ins(), 2, plain.outs(), 2, kBlock), kResultOk);

    IEditController* c = plugin->controller();
    ASSERT_TRUE(plugin->activate(48000.0, kBlock));
    Buffers b(kBlock);
    ParameterChanges changes;
    changes.add(0, 0, static_cast<float>(c->plainParamToNormalized(0, 0.0)));
    ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
    EXPECT_EQ(b.outL, plain.outL);
    EXPECT_EQ(b.outR, plain.outR);
    changes.clear();
    changes.add(2, 0, static_cast<float>(c->plainParamToNormalized(2, 80.0)));
    ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
    ASSERT_EQ(c->setParamNormalized(7, static_cast<float>(c->plainParamToNormalized(7, 120.0))), kResultOk);
    plugin->deactivate();
    const std::string state = plugin->saveState().value_or("");
    for (const char* line : {"\ngain=0\n", "\nwidth=80\n", "\nmono_below=120\n"})
        EXPECT_NE(state.find(line), std::string::npos) << line << state;
}

// A block that carries the host's own points for a parameter is the host's word on it: a value
// set on the controller before (a host showing its automation there) does not come first.
TEST_F(IvraVst3, AQueueForAParameterSupersedesAValueSetOnTheController)
{
    auto plain = loadIvra();
    std::vector<std::vector<float>> outputs;
    for (Vst3Plugin* p : {plugin.get(), plain.get()}) {
        ASSERT_TRUE(p->activate(48000.0, kBlock));
        Buffers b(kBlock);
        ASSERT_EQ(p->process(b.ins(), 2, b.outs(), 2, kBlock), kResultOk);
        if (p == plugin.get()) {
            ASSERT_EQ(p->controller()->setParamNormalized(2, 0.75), kResultOk);
        }
        ParameterChanges changes;
        changes.add(2, 100, 0.25);
        ASSERT_EQ(p->process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
        outputs.push_back(b.outL);
        outputs.back().insert(outputs.back().end(), b.outR.begin(), b.outR.end());
        p->deactivate();
        EXPECT_DOUBLE_EQ(p->controller()->getParamNormalized(2), 0.25);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

// A NaN from the host, through the controller or in a queue, changes nothing.
TEST_F(IvraVst3, ANaNValueFromTheHostIsIgnored)
{
    IEditController* c = plugin->controller();
    ASSERT_EQ(c->setParamNormalized(0, 0.5), kResultOk);
    ASSERT_EQ(c->setParamNormalized(2, 0.75), kResultOk);
    const double gain = c->getParamNormalized(0);
    const double nan = std::nan("");
    EXPECT_NE(c->setParamNormalized(0, nan), kResultOk);
    EXPECT_DOUBLE_EQ(c->getParamNormalized(0), gain);
    ASSERT_TRUE(plugin->activate(48000.0, kBlock));
    Buffers b(kBlock);
    ParameterChanges changes;
    changes.add(0, 0, nan);
    changes.add(2, 10, nan);
    ASSERT_EQ(plugin->process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
    EXPECT_DOUBLE_EQ(c->getParamNormalized(0), gain);
    EXPECT_DOUBLE_EQ(c->getParamNormalized(2), 0.75);
}

// Ivra as a host makes it that offers its run loop with its application, handed to initialize
// or first to the factory; every call on the host's handler is recorded.
struct RunLoopHost {
    explicit RunLoopHost(bool throughFactory) : throughFactory(throughFactory)
    {
        app.offerRunLoop(&loop);
        std::string error;
        module = Vst3Module::load(IVRA_VST3_PATH, error);
        EXPECT_TRUE(module && module->factory3()) << error;
        if (!module || !module->factory3())
            return;
        if (throughFactory)
            module->factory3()->setHostContext(&app);
        plugin = Vst3Plugin::create(module, error, throughFactory ? nullptr : &app);
        EXPECT_TRUE(plugin) << error;
        if (plugin)
            plugin->controller()->setComponentHandler(&handler);
    }
    ~RunLoopHost()
    {
        plugin.reset();
        if (throughFactory && module)
            module->factory3()->setHostContext(nullptr);
    }
    bool toldValuesChanged() const
    {
        return std::any_of(handler.calls.begin(), handler.calls.end(),
                           [](const auto& call) { return call.kind == 'r' && (call.id & kParamValuesChanged); });
    }
    // One turn of the host: its run loop's timers, then a block.
    void tick(Buffers& b)
    {
        loop.fireTimers();
        plugin->process(b.ins(), 2, b.outs(), 2, kBlock);
    }
    bool hearsValuesChanged(Buffers& b)
    {
        return vel::testing::waitUntil([&] { return toldValuesChanged(); }, [&] { tick(b); });
    }
    const bool throughFactory;
    vel::hosting::HostRunLoop loop;
    vel::hosting::HostApplication app;
    RecordingHandler handler;
    std::shared_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Plugin> plugin;
};

// With no editor open, what the plug-in asks of the main thread reaches the host through the
// run loop the host offers with its application (on initialize, or to the factory): a point
// that switches "0 dB Max" on changes Gain's texts, and the host hears it while processing
// goes on.
class IvraVst3NoEditor : public ::testing::TestWithParam<bool> {};

TEST_P(IvraVst3NoEditor, MainThreadWorkIsServedThroughTheHostsRunLoop)
{
    RunLoopHost host(GetParam());
    ASSERT_TRUE(host.plugin);
    Vst3Plugin& plugin = *host.plugin;
    ASSERT_TRUE(plugin.activate(48000.0, kBlock));
    ASSERT_FALSE(host.loop.timers().empty());
    Buffers b(kBlock);
    ParameterChanges changes;
    changes.add(10, 0, 1.0);
    ASSERT_EQ(plugin.process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
    EXPECT_TRUE(host.hearsValuesChanged(b));
    host.plugin.reset();
    EXPECT_TRUE(host.loop.timers().empty());
}

// A host reads every value after its own state load; told again afterwards, some count each
// value whose float copy differs from the double as a change of the user's, and show the preset
// just loaded as modified. The load's own notice is spent inside the load; a change the
// plug-in makes later is still told.
TEST_P(IvraVst3NoEditor, AHostsStateLoadIsNotToldBackToIt)
{
    RunLoopHost host(GetParam());
    ASSERT_TRUE(host.plugin);
    Vst3Plugin& plugin = *host.plugin;
    ASSERT_TRUE(plugin.activate(48000.0, kBlock));
    std::string text = *plugin.saveState();
    text = text.substr(text.find('\n') + 1);
    text.replace(text.find("\nwidth=100\n"), 11, "\nwidth=50\n");
    text.replace(text.find("\ngain_cap=0\n"), 12, "\ngain_cap=1\n");
    ASSERT_TRUE(plugin.loadState("vel-vst3-state " + std::to_string(text.size()) + "\n" + text));
    EXPECT_DOUBLE_EQ(plugin.controller()->getParamNormalized(2), 0.25);
    Buffers b(kBlock);
    // Every main-thread call the load asked for is served by the first ticks.
    for (int turn = 0; turn < 3; ++turn)
        host.tick(b);
    EXPECT_FALSE(host.toldValuesChanged());

    ParameterChanges changes;
    changes.add(10, 0, 0.0);
    ASSERT_EQ(plugin.process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
    EXPECT_TRUE(host.hearsValuesChanged(b));
}

// The tail through the bundle: what the CLAP build reports, none at the defaults, and the host
// told to read it anew (with the latency's restart, VST3 having none of its own) whenever a
// switch changes it.
TEST(IvraVst3Tail, IsTheClapBuildsAndEachChangeIsTold)
{
    std::string error;
    auto clap = vel::hosting::HostedPlugin::load(IVRA_CLAP_PATH, error);
    ASSERT_TRUE(clap) << error;
    ASSERT_TRUE(clap->activate(48000.0, kBlock));
    auto* clapTail = clap->extension<clap_plugin_tail>(CLAP_EXT_TAIL);
    ASSERT_NE(clapTail, nullptr);

    RunLoopHost host(false);
    ASSERT_TRUE(host.plugin);
    Vst3Plugin& plugin = *host.plugin;
    ASSERT_TRUE(plugin.activate(48000.0, kBlock));
    EXPECT_EQ(plugin.processor()->getTailSamples(), kNoTail);
    Buffers b(kBlock);
    auto restarts = [&] {
        return std::count_if(host.handler.calls.begin(), host.handler.calls.end(),
                             [](const auto& call) { return call.kind == 'r' && (call.id & kLatencyChanged); });
    };
    // DC filter on, bass mono (the two filters that ring), then both off.
    const std::vector<std::pair<double, double>> settings = {{1.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}};
    for (auto [dc, mono] : settings) {
        const auto before = restarts();
        ParameterChanges changes;
        changes.add(8, 0, dc);
        changes.add(6, 0, mono);
        ASSERT_EQ(plugin.process(b.ins(), 2, b.outs(), 2, kBlock, &changes), kResultOk);
        EXPECT_TRUE(vel::testing::waitUntil([&] { return restarts() > before; }, [&] { host.tick(b); }))
            << dc << " " << mono;
        vel::hosting::InputEvents events;
        events.addParamValue(0, 8, dc);
        events.addParamValue(0, 6, 2.0 * mono);
        std::vector<float> l(kBlock), r(kBlock);
        float* io[2] = {l.data(), r.data()};
        clap->process(io, 2, io, 2, kBlock, &events);
        EXPECT_EQ(plugin.processor()->getTailSamples(), clapTail->get(clap->plugin())) << dc << " " << mono;
        EXPECT_EQ(plugin.processor()->getTailSamples() > 0, dc > 0 || mono > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Context, IvraVst3NoEditor, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FromTheFactory" : "FromInitialize"; });

// Ivra's own editor behind the view, before any window exists (hosts ask first): its size at
// the saved zoom, no resizing, and a zoom from a loaded state asked of the host's frame.
TEST_F(IvraVst3, TheEditorViewFollowsTheEditorsSizeAndZoom)
{
    EXPECT_EQ(plugin->controller()->createView("other"), nullptr);
    IPlugView* view = plugin->controller()->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    vel::hosting::HostRunLoop loop;
    vel::hosting::HostPlugFrame frame(&loop);
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    IPlugViewContentScaleSupport* scale = nullptr;
    ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid.bytes, reinterpret_cast<void**>(&scale)),
              kResultOk);
    EXPECT_EQ(scale->setContentScaleFactor(2.0f), kResultFalse);
#ifdef _WIN32
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
#else
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
#endif
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 656);
    EXPECT_EQ(size.getHeight(), 360);
    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect asked{0, 0, 1000, 200};
    EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
    EXPECT_EQ(asked.getWidth(), 656);
    EXPECT_EQ(asked.getHeight(), 360);
    // The editor keeps its own zoom and refuses a host's scale, before its window exists and
    // after alike; its size stays.
    EXPECT_EQ(scale->setContentScaleFactor(2.0f), kResultFalse);
    scale->release();
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 656);

    std::string state = *plugin->saveState();
    const size_t zoom = state.find("ui.zoom=1\n");
    ASSERT_NE(zoom, std::string::npos) << state;
    std::string text = state.substr(state.find('\n') + 1);
    text.replace(text.find("ui.zoom=1\n"), 10, "ui.zoom=2\n");
    ASSERT_TRUE(plugin->loadState("vel-vst3-state " + std::to_string(text.size()) + "\n" + text));
    ASSERT_EQ(frame.resizes().size(), 1u);
    EXPECT_EQ(frame.resizes()[0].getWidth(), 1312);
    EXPECT_EQ(frame.resizes()[0].getHeight(), 720);
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 1312);
    view->release();
}

} // namespace
