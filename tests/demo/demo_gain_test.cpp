// The demo gain in-process: its factory table, its random settings and its sound.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_gain.h"
#include "demo/product.h"
#include "demo/factory_presets.h"
#include "demo/param_table.h"
#include "demo/random_setting.h"
#include "tests/support/scratch.h"
#include "tests/support/state_plugin.h"
#include "vel/state/state_text.h"

namespace {

using namespace hox;

class DemoInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("VEL_PRESETS", vel::testing::scratchFolder(vel::testing::testFileName(), true).string().c_str(), 1);
        demo = std::make_unique<DemoGain>(&record.host, kDemoGainProduct);
    }
    void TearDown() override
    {
        demo.reset();
        ::unsetenv("VEL_PRESETS");
    }

    std::vector<double> values() const
    {
        std::vector<double> out;
        for (uint32_t i = 0; i < demo->params().count(); ++i)
            out.push_back(demo->params().valueAt(vel::ParamIndex(i)));
        return out;
    }

    vel::hosting::HostRecord record;
    std::unique_ptr<DemoGain> demo;
};

TEST_F(DemoInProcess, EveryFactoryPresetIsACompleteSettingInOneOfTwoCategories)
{
    std::set<std::string> names, categories;
    for (const vel::FactoryPreset& preset : demoFactoryPresets()) {
        SCOPED_TRACE(std::string(preset.name));
        EXPECT_TRUE(names.insert(std::string(preset.name)).second) << "names are unique";
        categories.insert(std::string(preset.category));
        // Start from a setting no preset holds, so a parameter the text leaves out shows up.
        for (uint32_t i = 0; i < demo->params().count(); ++i)
            demo->params().set(i, demo->params().defs()[i].max);
        ASSERT_TRUE(demo->session().loadPreset(preset.name));
        EXPECT_EQ(demo->session().currentPreset(), preset.name);
        vel::Params fromText(demoGainParams());
        std::vector<vel::StateExtra> extras;
        ASSERT_TRUE(vel::readStateText(preset.text, fromText, extras, nullptr));
        EXPECT_TRUE(extras.empty());
        for (uint32_t i = 0; i < demo->params().count(); ++i)
            EXPECT_EQ(demo->params().valueAt(vel::ParamIndex(i)), fromText.valueAt(vel::ParamIndex(i))) << demo->params().defs()[i].key;
    }
    EXPECT_EQ(categories, (std::set<std::string>{"Level", "Stereo"}));
    EXPECT_GE(names.size(), 10u);
}

TEST(DemoRandom, DiceIsRepeatableOnItsGridAndVaried)
{
    std::set<std::vector<double>> settings;
    for (uint64_t seed = 0; seed < 300; ++seed) {
        vel::Params a(demoGainParams()), b(demoGainParams());
        diceDemoSetting(a, seed);
        diceDemoSetting(b, seed);
        std::vector<double> setting;
        for (uint32_t i = 0; i < a.count(); ++i) {
            ASSERT_EQ(a.valueAt(vel::ParamIndex(i)), b.valueAt(vel::ParamIndex(i))) << "seed " << seed;
            setting.push_back(a.valueAt(vel::ParamIndex(i)));
        }
        const double gain = a.value(kDemoGain), pan = a.value(kDemoPan), width = a.value(kDemoWidth);
        EXPECT_TRUE(gain >= -18 && gain <= 6 && gain == std::round(gain)) << gain;
        EXPECT_TRUE(std::fmod(pan, 5.0) == 0.0 && std::abs(pan) <= 50) << pan;
        EXPECT_TRUE(std::fmod(width, 10.0) == 0.0 && width >= 0 && width <= 200) << width;
        settings.insert(setting);
    }
    EXPECT_GT(settings.size(), 250u);
}

TEST(DemoRandom, MutateAlwaysMovesALittleAndStaysInRange)
{
    struct Start {
        double gain, pan, width;
    };
    const Start starts[] = {{0, 0, 100}, {12, 100, 200}, {-60, -100, 0}, {11.5, -97, 195}};
    for (const Start& start : starts)
        for (uint64_t seed = 0; seed < 200; ++seed) {
            vel::Params p(demoGainParams());
            p.set(kDemoGain, start.gain);
            p.set(kDemoPan, start.pan);
            p.set(kDemoWidth, start.width);
            mutateDemoSetting(p, seed);
            SCOPED_TRACE(::testing::Message() << "start gain " << start.gain << ", seed " << seed);
            const double dGain = std::abs(p.value(kDemoGain) - start.gain);
            EXPECT_TRUE(dGain >= 1 && dGain <= 2) << dGain;
            EXPECT_LE(std::abs(p.value(kDemoPan) - start.pan), 5.0);
            EXPECT_LE(std::abs(p.value(kDemoWidth) - start.width), 10.0);
            EXPECT_EQ(p.value(kDemoPhase), 0.0);
        }
}

TEST_F(DemoInProcess, SoundFollowsTheSettingOnceTheGlideSettles)
{
    struct Case {
        const char* what;
        double gain, pan, width, phase;
        float outL, outR; // for the input (1, 0.5)
    };
    const Case cases[] = {
        {"unity", 0, 0, 100, 0, 1.0f, 0.5f},
        {"mono", 0, 0, 0, 0, 0.75f, 0.75f},
        {"double width", 0, 0, 200, 0, 1.25f, 0.25f},
        {"hard right turns left off", 0, 100, 100, 0, 0.0f, 0.5f},
        {"half left turns right down", 0, -50, 100, 0, 1.0f, 0.25f},
        {"+6 dB", 20 * std::log10(2.0), 0, 100, 0, 2.0f, 1.0f},
        {"phase", 0, 0, 100, 1, -1.0f, -0.5f},
        {"bottom of the range is silence", -60, 0, 100, 0, 0.0f, 0.0f},
    };
    demo->prepareAudio(48000.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        demo->params().set(kDemoGain, c.gain);
        demo->params().set(kDemoPan, c.pan);
        demo->params().set(kDemoWidth, c.width);
        demo->params().set(kDemoPhase, c.phase);
        std::vector<float> inL(48000, 1.0f), inR(48000, 0.5f), outL(48000), outR(48000);
        vel::Stretch block;
        block.inL = inL.data();
        block.inR = inR.data();
        block.outL = outL.data();
        block.outR = outR.data();
        block.frames = 48000;
        demo->process(block);
        EXPECT_NEAR(outL.back(), c.outL, 1e-4);
        EXPECT_NEAR(outR.back(), c.outR, 1e-4);
        // 20 ms glide: the first frame after a change is still close to where it came from.
        if (&c != cases) {
            EXPECT_GT(std::abs(outL.front() - c.outL) + std::abs(outR.front() - c.outR), 0.01f);
        }
    }
}

} // namespace
