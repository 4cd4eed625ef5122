#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vel/hosting/hosted_plugin.h"

namespace vel::testing {

// The built Ivra.clap, loaded as a host loads it; every test gets a fresh library and instance.
class PluginFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { hosted.reset(); }

    // Stereo buffers of the given length; process runs them through the plug-in.
    void allocate(uint32_t frames);
    clap_process_status processStereo(const hosting::InputEvents* events = nullptr,
                                      hosting::OutputEvents* outEvents = nullptr);

    std::unique_ptr<hosting::HostedPlugin> hosted;
    std::vector<float> inL, inR, outL, outR;
};

// The path of the plug-in under test.
const char* pluginPath();

} // namespace vel::testing
