#include "vel/shell/single_plugin_factory.h"

#include <cstddef>
#include <cstring>

#include "vel/shell/plugin.h"

namespace vel {
namespace {

const SinglePluginFactory& recordOf(const clap_plugin_factory* factory)
{
    return *reinterpret_cast<const SinglePluginFactory*>(factory);
}

} // namespace

static_assert(offsetof(SinglePluginFactory, clap) == 0);

const void* SinglePluginFactory::forId(const char* factoryId) const
{
    if (factoryId && std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &clap;
    return nullptr;
}

uint32_t CLAP_ABI SinglePluginFactory::pluginCount(const clap_plugin_factory*) { return 1; }

const clap_plugin_descriptor* CLAP_ABI SinglePluginFactory::pluginDescriptor(const clap_plugin_factory* factory,
                                                                             uint32_t index)
{
    return index == 0 ? recordOf(factory).descriptor : nullptr;
}

const clap_plugin* CLAP_ABI SinglePluginFactory::createPlugin(const clap_plugin_factory* factory,
                                                              const clap_host* host, const char* pluginId)
{
    const SinglePluginFactory& self = recordOf(factory);
    if (!pluginId || std::strcmp(pluginId, self.descriptor->id) != 0)
        return nullptr;
    try {
        Plugin* plugin = self.make(host, self.descriptor);
        return plugin ? plugin->clap() : nullptr;
    } catch (...) { // out of memory: the host gets no plug-in, never an exception
        return nullptr;
    }
}

} // namespace vel
