#pragma once
// The plug-in factory of a library that holds exactly one plug-in, as each product of the
// framework does: the host's three factory calls, the id check and the guard around creation.
#include "vel/clap/factory.h"
#include "vel/clap/host.h"
#include "vel/clap/plugin.h"

namespace vel {

class Plugin;

struct SinglePluginFactory {
    // Makes the plug-in object and sets what its class supplies after construction (theme row,
    // icon, kind, editor link). May throw; the host then gets no plug-in.
    using Make = Plugin* (*)(const clap_host* host, const clap_plugin_descriptor* descriptor);

    constexpr SinglePluginFactory(const clap_plugin_descriptor& descriptor, Make make)
        : clap{pluginCount, pluginDescriptor, createPlugin}, descriptor(&descriptor), make(make)
    {
    }

    // What clap_entry's get_factory answers: this factory for "clap.plugin-factory", null for
    // every other id.
    const void* forId(const char* factoryId) const;

    // First, so that the callbacks find the record from the pointer the host hands them.
    clap_plugin_factory clap;
    const clap_plugin_descriptor* descriptor;
    Make make;

private:
    static uint32_t CLAP_ABI pluginCount(const clap_plugin_factory* factory);  // [main-thread]
    static const clap_plugin_descriptor* CLAP_ABI pluginDescriptor(const clap_plugin_factory* factory,
                                                                   uint32_t index);  // [main-thread]
    // [main-thread] Null for an id that differs from the descriptor's in any byte.
    static const clap_plugin* CLAP_ABI createPlugin(const clap_plugin_factory* factory, const clap_host* host,
                                                    const char* pluginId);
};

} // namespace vel
