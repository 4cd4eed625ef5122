#include "ivra/factory.h"

#include <cstring>

#include "ivra/icon.h"
#include "ivra/ivra.h"
#include "vel/gfx/theme.h"

namespace hox {
namespace {

const char* const kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_UTILITY,
                                 CLAP_PLUGIN_FEATURE_STEREO, nullptr};

const clap_plugin_descriptor kDescriptor = {
    CLAP_VERSION_INIT,
    kPluginId,
    "Ivra",
    "Kavlo",
    "https://kavlo.com/plugins",
    "",
    "",
    "1.0.0",
    "Gain, balance, width, phase, mono and meters",
    kFeatures,
};

// [main-thread]
uint32_t CLAP_ABI getPluginCount(const clap_plugin_factory*) { return 1; }

// [main-thread]
const clap_plugin_descriptor* CLAP_ABI getPluginDescriptor(const clap_plugin_factory*, uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}

// [main-thread]
const clap_plugin* CLAP_ABI createPlugin(const clap_plugin_factory*, const clap_host* host, const char* pluginId)
{
    if (!pluginId || std::strcmp(pluginId, kDescriptor.id) != 0)
        return nullptr;
    Ivra* plugin = nullptr;
    try {
        plugin = new Ivra(host, &kDescriptor);
    } catch (...) { // out of memory: the host gets no plug-in, never an exception
        return nullptr;
    }
    plugin->setTheme(&vel::tealTheme());
    plugin->setIcon(ivraIcon());
    plugin->setKind(vel::Plugin::Effect);
    return plugin->clap();
}

const clap_plugin_factory kFactory = {getPluginCount, getPluginDescriptor, createPlugin};

} // namespace

const clap_plugin_descriptor& ivraDescriptor() { return kDescriptor; }
const clap_plugin_factory& ivraFactory() { return kFactory; }

const void* ivraGetFactory(const char* factoryId)
{
    if (factoryId && std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &kFactory;
    return nullptr;
}

} // namespace hox
