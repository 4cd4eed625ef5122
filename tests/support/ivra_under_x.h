#pragma once
// The built Ivra.clap loaded as a host that shows editors loads it, on a private Xvfb, with
// XTest hands for the musician.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/plugin_fixture.h"
#include "tests/support/x_input.h"
#include "tests/support/x_server.h"
#include "vel/hosting/hosted_plugin.h"

namespace vel::testing {

class IvraUnderX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startXServer());
        hands = std::make_unique<XInput>();
        input = hands->display();
        ASSERT_NE(input, nullptr);
        std::string error;
        hosted = hosting::HostedPlugin::load(pluginPath(), error);
        ASSERT_TRUE(hosted) << error;
        hosted->hostRecord().offerGui = true;
    }
    // A derived fixture closes its editors first.
    void TearDown() override
    {
        hosted.reset();
        hands.reset();
    }

    std::unique_ptr<XInput> hands;
    Display* input = nullptr;
    std::unique_ptr<hosting::HostedPlugin> hosted;
};

} // namespace vel::testing
