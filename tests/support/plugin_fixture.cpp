/*
 * Locates the plug-in file, loads it anew for each test and runs stereo blocks through it. Call
 * allocate before processStereo, which takes its frame count from the left input's size.
 */
#include "tests/support/plugin_fixture.h"

namespace vel::testing {

const char* pluginPath()
{
#ifdef IVRA_CLAP_PATH
    return IVRA_CLAP_PATH;
#else
    // Without a path set at build time the environment decides, then the working folder.
    const char* path = std::getenv("IVRA_CLAP_PATH");
    return path ? path : "Ivra.clap";
#endif
}

void PluginFixture::SetUp()
{
    std::string error;
    hosted = hosting::HostedPlugin::load(pluginPath(), error);
    ASSERT_TRUE(hosted) << error;
}

void PluginFixture::allocate(uint32_t frames)
{
    inL.assign(frames, 0.0f);
    inR.assign(frames, 0.0f);
    outL.assign(frames, 0.0f);
    outR.assign(frames, 0.0f);
}

clap_process_status PluginFixture::processStereo(const hosting::InputEvents* events, hosting::OutputEvents* outEvents)
{
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    return hosted->process(in, 2, out, 2, static_cast<uint32_t>(inL.size()), events, outEvents);
}

} // namespace vel::testing
