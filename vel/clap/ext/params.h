// Params: the plug-in's automatable parameters, their values and texts.
#pragma once

#include "vel/clap/plugin.h"
#include "vel/clap/string_sizes.h"

static CLAP_CONSTEXPR const char CLAP_EXT_PARAMS[] = "clap.params";

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CLAP_PARAM_IS_STEPPED = 1 << 0,  // integer values only
    CLAP_PARAM_IS_PERIODIC = 1 << 1, // max wraps around to min
    CLAP_PARAM_IS_HIDDEN = 1 << 2,
    CLAP_PARAM_IS_READONLY = 1 << 3,
    CLAP_PARAM_IS_BYPASS = 1 << 4,

    CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
    CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1 << 6,
    CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1 << 7,
    CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1 << 8,
    CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1 << 9,

    CLAP_PARAM_IS_MODULATABLE = 1 << 10,
    CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1 << 11,
    CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1 << 12,
    CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1 << 13,
    CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1 << 14,

    // A change needs a process or flush call to take effect.
    CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,

    // Stepped, and every step has a name from value_to_text.
    CLAP_PARAM_IS_ENUM = 1 << 16,
};
typedef uint32_t clap_param_info_flags;

typedef struct clap_param_info {
    clap_id id; // stable across versions and sessions
    clap_param_info_flags flags;

    // Opaque value the host echoes in param events, for a fast look-up. May be null.
    void* cookie;

    char name[CLAP_NAME_SIZE];
    char module[CLAP_PATH_SIZE]; // "group/sub group", may be empty

    double min_value;
    double max_value;
    double default_value;
} clap_param_info_t;

typedef struct clap_plugin_params {
    // [main-thread]
    uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin);

    // [main-thread]
    bool(CLAP_ABI* get_info)(const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);

    // Current plain value, without modulation.
    // [main-thread]
    bool(CLAP_ABI* get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);

    // Writes a zero-terminated text of at most out_buffer_capacity bytes.
    // [main-thread]
    bool(CLAP_ABI* value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer,
                                  uint32_t out_buffer_capacity);

    // [main-thread]
    bool(CLAP_ABI* text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text,
                                  double* out_value);

    // Applies in and produces out without processing audio. Never while process runs.
    // [active ? audio-thread : main-thread]
    void(CLAP_ABI* flush)(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
} clap_plugin_params_t;

enum {
    CLAP_PARAM_RESCAN_VALUES = 1 << 0, // values changed, e.g. a preset load
    CLAP_PARAM_RESCAN_TEXT = 1 << 1,   // value texts changed
    CLAP_PARAM_RESCAN_INFO = 1 << 2,   // names, flags other than the structural ones
    CLAP_PARAM_RESCAN_ALL = 1 << 3,    // the list changed; needs the plug-in to be deactivated
};
typedef uint32_t clap_param_rescan_flags;

enum {
    CLAP_PARAM_CLEAR_ALL = 1 << 0,
    CLAP_PARAM_CLEAR_AUTOMATIONS = 1 << 1,
    CLAP_PARAM_CLEAR_MODULATIONS = 1 << 2,
};
typedef uint32_t clap_param_clear_flags;

typedef struct clap_host_params {
    // [main-thread]
    void(CLAP_ABI* rescan)(const clap_host_t* host, clap_param_rescan_flags flags);

    // Drops references to a parameter (automation, modulation).
    // [main-thread]
    void(CLAP_ABI* clear)(const clap_host_t* host, clap_id param_id, clap_param_clear_flags flags);

    // Asks for a flush or process call soon, to deliver parameter changes made by the plug-in.
    // [thread-safe, not audio-thread]
    void(CLAP_ABI* request_flush)(const clap_host_t* host);
} clap_host_params_t;

#ifdef __cplusplus
}
#endif
