// Latency: the delay, in frames, the plug-in adds to its audio.
#pragma once

#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char CLAP_EXT_LATENCY[] = "clap.latency";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_plugin_latency {
    // [main-thread & (being-activated | active)]
    uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
} clap_plugin_latency_t;

typedef struct clap_host_latency {
    // Tells the host the latency changed. Only allowed while the plug-in is being activated; an
    // active plug-in asks for a restart instead and tells the host at the next activation.
    // [main-thread & being-activated]
    void(CLAP_ABI* changed)(const clap_host_t* host);
} clap_host_latency_t;

#ifdef __cplusplus
}
#endif
