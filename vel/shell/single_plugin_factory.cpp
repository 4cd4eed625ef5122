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

uint32_t SinglePluginFactory::pluginCount(const clap_plugin_factory*) { return 1; }

const clap_plugin_descriptor* SinglePluginFactory::pluginDescriptor(const clap_plugin_factory* factory, uint32_t index)
{
    return index == 0 ? recordOf(factory).product->descriptor : nullptr;
}

const clap_plugin* SinglePluginFactory::createPlugin(const clap_plugin_factory* factory, const clap_host* host,
                                                     const char* pluginId)
{
    const SinglePluginFactory& self = recordOf(factory);
    const Product& product = *self.product;
    if (!pluginId || std::strcmp(pluginId, product.descriptor->id) != 0 || !product.makeEffect)
        return nullptr;
    Plugin* plugin = product.makeEffect(host, product);
    return plugin ? plugin->clap() : nullptr;
}

} // namespace vel
