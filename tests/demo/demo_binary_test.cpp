// The built DemoGain.clap, loaded through clap_entry as a host loads it.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/scratch.h"
#include "tests/support/state_plugin.h"
#include "vel/clap/ext/vel_factory_presets.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/shell/plugin.h"
#include "vel/state/preset_store.h"

namespace {

class DemoBinary : public ::testing::Test {
protected:
    // The variable is set before the library loads, so code that runs during loading already sees
    // the scratch folder.
    void SetUp() override
    {
        ::setenv("VEL_PRESETS", vel::testing::scratchFolder(vel::testing::testFileName(), true).string().c_str(), 1);
        std::string error;
        hosted = vel::hosting::HostedPlugin::load(DEMO_GAIN_CLAP_PATH, error);
        // A fatal failure here skips the test body but not TearDown, where resetting an empty
        // pointer does nothing.
        ASSERT_TRUE(hosted) << error;
    }
    void TearDown() override
    {
        // The plug-in goes first, while the variable still points at the scratch folder.
        hosted.reset();
        ::unsetenv("VEL_PRESETS");
    }

    // The plug-in object the library made: the preset, history and dice operations have no
    // CLAP call of their own (the editor reaches them), so the test calls them as the editor does.
    vel::Plugin& object() { return *vel::Plugin::from(hosted->plugin()); }

    // Reads through the hosting side, by parameter id, so the tests see the value a host would get
    // and not the object's own copy.
    double value(const char* name) { return hosted->value(hosted->findParam(name)->id).value(); }

    std::unique_ptr<vel::hosting::HostedPlugin> hosted;
};

TEST_F(DemoBinary, ItsOwnPluginBesideIvra)
{
    const clap_plugin_factory* factory = hosted->factory();
    ASSERT_EQ(factory->get_plugin_count(factory), 1u);
    const clap_plugin_descriptor* d = factory->get_plugin_descriptor(factory, 0);
    EXPECT_STREQ(d->id, "com.kavlo.demo-gain");
    EXPECT_STREQ(d->name, "Demo Gain");
    EXPECT_STREQ(d->vendor, "Kavlo");
    vel::hosting::HostRecord record;
    // An id that belongs to another plug-in must give null, not this library's own plug-in.
    EXPECT_EQ(factory->create_plugin(factory, &record.host, "com.kavlo.ivra"), nullptr);
    EXPECT_EQ(hosted->paramInfos().size(), 4u);
    EXPECT_TRUE(object().canRandomize());
    EXPECT_FALSE(object().factoryPresets().empty());
}

TEST_F(DemoBinary, AFactoryPresetLoadsAndTravelsWithTheState)
{
    const int rescans = hosted->hostRecord().rescanCount;
    ASSERT_TRUE(object().session().loadPreset("Extra Wide"));
    EXPECT_EQ(value("width"), 200.0);
    EXPECT_EQ(value("gain"), -3.0);
    hosted->answerCallbacks();
    EXPECT_GT(hosted->hostRecord().rescanCount, rescans) << "the host is told to read the values anew";
    const std::string state = hosted->saveState().value();
    EXPECT_NE(state.find("\ntext.vel.preset=Extra Wide\n"), std::string::npos) << state;

    std::string error;
    auto second = vel::hosting::HostedPlugin::load(DEMO_GAIN_CLAP_PATH, error);
    ASSERT_TRUE(second) << error;
    ASSERT_TRUE(second->loadState(state));
    EXPECT_EQ(vel::Plugin::from(second->plugin())->session().currentPreset(), "Extra Wide");
    EXPECT_EQ(second->value(second->findParam("width")->id), 200.0);
}

TEST_F(DemoBinary, DiceThenUndoRestoresTheSettingAndItsName)
{
    ASSERT_TRUE(object().session().loadPreset("Narrow"));
    const std::string before = hosted->saveState().value();
    object().session().dice();
    EXPECT_EQ(object().session().currentPreset(), "");
    object().session().mutate(); // never a no-op, so this is a second step
    EXPECT_NE(hosted->saveState().value(), before);
    object().session().undo();
    object().session().undo();
    EXPECT_EQ(hosted->saveState().value(), before);
    EXPECT_EQ(object().session().currentPreset(), "Narrow");
    object().session().redo();
    EXPECT_EQ(object().session().currentPreset(), "");
}

// The factory presets as a wrapper reads them through vel's own extension: every one, in the
// browser's order, with its name, category and state text, each a state the plug-in loads.
TEST_F(DemoBinary, ItsFactoryPresetsThroughVelsOwnExtension)
{
    const auto* presets = hosted->extension<vel_plugin_factory_presets>(VEL_EXT_FACTORY_PRESETS);
    ASSERT_NE(presets, nullptr);
    const auto shipped = object().factoryPresets();
    ASSERT_EQ(presets->count(hosted->plugin()), shipped.size());
    ASSERT_EQ(shipped.size(), 13u);
    for (uint32_t i = 0; i < shipped.size(); ++i) {
        vel_factory_preset_info info{};
        ASSERT_TRUE(presets->get(hosted->plugin(), i, &info));
        EXPECT_EQ(std::string_view(info.name, info.name_size), shipped[i].name);
        EXPECT_EQ(std::string_view(info.category, info.category_size), shipped[i].category);
        EXPECT_EQ(std::string_view(info.state, info.state_size), shipped[i].text);
        EXPECT_TRUE(hosted->loadState(std::string_view(info.state, info.state_size))) << shipped[i].name;
    }
    vel_factory_preset_info past{};
    EXPECT_FALSE(presets->get(hosted->plugin(), 13, &past));
    EXPECT_FALSE(presets->get(hosted->plugin(), 0, nullptr));
}

} // namespace
