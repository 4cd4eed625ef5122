// The factory record of a one-plug-in library: ids compared byte for byte, the descriptor only
// at index 0, and a failed construction turned into no plug-in rather than an exception.
#include <gtest/gtest.h>

#include <new>

#include "tests/support/state_plugin.h"
#include "vel/shell/single_plugin_factory.h"

namespace {

using vel::SinglePluginFactory;
using vel::testing::StatePlugin;

vel::Plugin* makeStatePlugin(const clap_host* host, const vel::Product&) { return new StatePlugin(host); }
vel::Plugin* outOfMemory(const clap_host*, const vel::Product&) { throw std::bad_alloc(); }

vel::Product productMadeBy(vel::Product::MakeEffect make)
{
    return {
        .descriptor = &vel::testing::stateTestDescriptor(), .params = vel::testing::testParams(), .makeEffect = make};
}

TEST(SinglePluginFactory, AnswersOnlyItsOwnIds)
{
    const vel::Product product = productMadeBy(makeStatePlugin);
    const SinglePluginFactory factory{product};
    const clap_plugin_factory* clap = &factory.clap;
    EXPECT_EQ(factory.forId(CLAP_PLUGIN_FACTORY_ID), clap);
    EXPECT_EQ(factory.forId("clap.plugin-factory-info-as-vst3/0"), nullptr);
    EXPECT_EQ(factory.forId(nullptr), nullptr);
    EXPECT_EQ(clap->get_plugin_count(clap), 1u);
    EXPECT_EQ(clap->get_plugin_descriptor(clap, 0), &vel::testing::stateTestDescriptor());
    EXPECT_EQ(clap->get_plugin_descriptor(clap, 1), nullptr);

    vel::hosting::HostRecord record;
    const std::string id = vel::testing::stateTestDescriptor().id;
    std::string upper = id;
    upper.back() = static_cast<char>(upper.back() ^ 0x20);
    EXPECT_EQ(clap->create_plugin(clap, &record.host, upper.c_str()), nullptr);
    EXPECT_EQ(clap->create_plugin(clap, &record.host, (id + "x").c_str()), nullptr);
    EXPECT_EQ(clap->create_plugin(clap, &record.host, nullptr), nullptr);
    const clap_plugin* plugin = clap->create_plugin(clap, &record.host, id.c_str());
    ASSERT_NE(plugin, nullptr);
    EXPECT_NE(dynamic_cast<StatePlugin*>(vel::Plugin::from(plugin)), nullptr);
    plugin->destroy(plugin);
}

TEST(SinglePluginFactory, AFailedConstructionGivesNoPlugin)
{
    const vel::Product product = productMadeBy(outOfMemory);
    const SinglePluginFactory failing{product};
    vel::hosting::HostRecord record;
    EXPECT_EQ(failing.clap.create_plugin(&failing.clap, &record.host, vel::testing::stateTestDescriptor().id), nullptr);
}

} // namespace
