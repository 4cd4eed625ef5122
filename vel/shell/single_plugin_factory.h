#pragma once
// The plug-in factory of a library that holds exactly one plug-in, as each product of the
// framework does: the host's three factory calls, the id check and the guard around creation.
#include "vel/clap/factory.h"
#include "vel/clap/guard.h"
#include "vel/clap/host.h"
#include "vel/clap/plugin.h"

namespace vel {

class Plugin;

struct SinglePluginFactory {
    // Makes the plug-in object and sets what its class supplies after construction (theme row,
    // icon, kind, editor link). May throw (out of memory); the host then gets no plug-in.
    using Make = Plugin* (*)(const clap_host* host, const clap_plugin_descriptor* descriptor);

    constexpr SinglePluginFactory(const clap_plugin_descriptor& descriptor, Make make)
        : clap{guard<pluginCount, 0u>, guard<pluginDescriptor, nullptr>, guard<createPlugin, nullptr>},
          descriptor(&descriptor),
          make(make)
    {}

    // What clap_entry's get_factory answers: this factory for "clap.plugin-factory", null for
    // every other id.
    const void* forId(const char* factoryId) const;

    // First, so that the callbacks find the record from the pointer the host hands them.
    clap_plugin_factory clap;
    const clap_plugin_descriptor* descriptor;
    Make make;

private:
    // The host calls these through the guard, which turns an exception into the failure value.
    static uint32_t pluginCount(const clap_plugin_factory* factory); // [thread-safe]
    static const clap_plugin_descriptor* pluginDescriptor(const clap_plugin_factory* factory,
                                                          uint32_t index); // [thread-safe]
    // [thread-safe] Null for an id that differs from the descriptor's in any byte.
    static const clap_plugin* createPlugin(const clap_plugin_factory* factory, const clap_host* host,
                                           const char* pluginId);
};

} // namespace vel
