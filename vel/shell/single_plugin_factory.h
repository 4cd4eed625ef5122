#pragma once
// The plug-in factory of a library that holds exactly one plug-in, as each product of the
// framework does: the host's three factory calls, the id check and the guard around creation.
#include "vel/clap/factory.h"
#include "vel/clap/guard.h"
#include "vel/clap/host.h"
#include "vel/clap/plugin.h"
#include "vel/shell/product.h"

namespace vel {

struct SinglePluginFactory {
    constexpr explicit SinglePluginFactory(const Product& product)
        : clap{guard<pluginCount, 0u>, guard<pluginDescriptor, nullptr>, guard<createPlugin, nullptr>},
          product(&product)
    {}

    // What clap_entry's get_factory answers: this factory for "clap.plugin-factory", null for
    // every other id.
    const void* forId(const char* factoryId) const;

    // First, so that the callbacks find the record from the pointer the host hands them.
    clap_plugin_factory clap;
    const Product* product;

private:
    // The host calls these through the guard, which turns an exception into the failure value.
    static uint32_t pluginCount(const clap_plugin_factory* factory); // [thread-safe]
    static const clap_plugin_descriptor* pluginDescriptor(const clap_plugin_factory* factory,
                                                          uint32_t index); // [thread-safe]
    // [thread-safe] Null for an id that differs from the descriptor's in any byte.
    static const clap_plugin* createPlugin(const clap_plugin_factory* factory, const clap_host* host,
                                           const char* pluginId);
};

// The one factory of a product record.
template <const Product& Record> inline constexpr SinglePluginFactory factoryOf{Record};

} // namespace vel
