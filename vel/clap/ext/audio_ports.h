// Audio ports: how many audio inputs and outputs a plug-in has and of which kind.
#pragma once

#include "vel/clap/plugin.h"
#include "vel/clap/string_sizes.h"

static CLAP_CONSTEXPR const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
static CLAP_CONSTEXPR const char CLAP_PORT_MONO[] = "mono";
static CLAP_CONSTEXPR const char CLAP_PORT_STEREO[] = "stereo"; // channel 0 left, 1 right

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CLAP_AUDIO_PORT_IS_MAIN = 1 << 0, // the main input or output
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
    // With 64-bit processing, every port with this flag uses the same sample size.
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

typedef struct clap_audio_port_info {
    clap_id id; // stable, need not be dense
    char name[CLAP_NAME_SIZE];
    uint32_t flags; // CLAP_AUDIO_PORT_*
    uint32_t channel_count;
    const char* port_type; // CLAP_PORT_*, or null when unspecified
    clap_id in_place_pair; // port that may share its buffer, or CLAP_INVALID_ID
} clap_audio_port_info_t;

typedef struct clap_plugin_audio_ports {
    // [main-thread]
    uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin, bool is_input);

    // [main-thread]
    bool(CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

enum {
    // The host may rescan these while the plug-in is active.
    CLAP_AUDIO_PORTS_RESCAN_NAMES = 1 << 0,
    // These need the plug-in to be deactivated.
    CLAP_AUDIO_PORTS_RESCAN_FLAGS = 1 << 1,
    CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT = 1 << 2,
    CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE = 1 << 3,
    CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR = 1 << 4,
    CLAP_AUDIO_PORTS_RESCAN_LIST = 1 << 5,
};

typedef struct clap_host_audio_ports {
    // [main-thread]
    bool(CLAP_ABI* is_rescan_flag_supported)(const clap_host_t* host, uint32_t flag);

    // [main-thread]
    void(CLAP_ABI* rescan)(const clap_host_t* host, uint32_t flags);
} clap_host_audio_ports_t;

#ifdef __cplusplus
}
#endif
