// vel's own extension, beside CLAP's: what a parameter is besides its CLAP information, for the
// wrappers into formats that describe parameters more richly (an LV2 bundle's ports: a symbol,
// a unit, a logarithmic scale). A plug-in without it is described from its CLAP information.
#pragma once

#include "vel/clap/id.h"
#include "vel/clap/plugin.h"
#include "vel/clap/string_sizes.h"

static CLAP_CONSTEXPR const char VEL_EXT_PARAM_HINTS[] = "vel.param-hints/1";

#ifdef __cplusplus
extern "C" {
#endif

enum {
    VEL_PARAM_UNIT_NONE = 0,
    VEL_PARAM_UNIT_DECIBELS = 1,
    VEL_PARAM_UNIT_PERCENT = 2,
    VEL_PARAM_UNIT_HERTZ = 3,
    VEL_PARAM_UNIT_MILLISECONDS = 4,
};

typedef struct vel_param_hints_info {
    char key[CLAP_NAME_SIZE]; // the machine name ("mono_below"), zero-terminated
    uint32_t unit;            // a VEL_PARAM_UNIT_ value
    bool logarithmic;         // positions map to values exponentially (min and max above 0)
} vel_param_hints_info_t;

typedef struct vel_plugin_param_hints {
    // False for an id the plug-in does not have.
    // [main-thread]
    bool(CLAP_ABI* get)(const clap_plugin_t* plugin, clap_id param_id, vel_param_hints_info_t* info);
} vel_plugin_param_hints_t;

#ifdef __cplusplus
}
#endif
