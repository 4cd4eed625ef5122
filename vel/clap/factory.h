// The factory that lists and creates the plug-ins of one binary.
#pragma once

#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_plugin_factory {
    // [thread-safe]
    uint32_t(CLAP_ABI* get_plugin_count)(const struct clap_plugin_factory* factory);

    // The descriptor stays owned by the factory; null when index is out of range.
    // [thread-safe]
    const clap_plugin_descriptor_t*(CLAP_ABI* get_plugin_descriptor)(const struct clap_plugin_factory* factory,
                                                                     uint32_t index);

    // Creates an instance of plugin_id that will talk to host; null on failure.
    // The host then calls plugin->init().
    // [thread-safe]
    const clap_plugin_t*(CLAP_ABI* create_plugin)(const struct clap_plugin_factory* factory, const clap_host_t* host,
                                                  const char* plugin_id);
} clap_plugin_factory_t;

#ifdef __cplusplus
}
#endif
