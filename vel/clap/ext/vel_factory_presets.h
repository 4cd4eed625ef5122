// vel's own extension, beside CLAP's: the settings a plug-in ships with, each a complete state
// text that the plug-in's "clap.state" load takes, for the wrappers whose bundles list presets
// (an LV2 bundle's presets). A plug-in without it has none to list.
#pragma once

#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char VEL_EXT_FACTORY_PRESETS[] = "vel.factory-presets/1";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vel_factory_preset_info {
    // Each points into storage that lives as long as the plug-in; none is zero-terminated.
    const char* name;
    uint32_t name_size;
    const char* category;
    uint32_t category_size;
    const char* state; // the state text, header included
    uint32_t state_size;
} vel_factory_preset_info_t;

typedef struct vel_plugin_factory_presets {
    // [main-thread]
    uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin);
    // False for an index at or past the count.
    // [main-thread]
    bool(CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, vel_factory_preset_info_t* info);
} vel_plugin_factory_presets_t;

#ifdef __cplusplus
}
#endif
