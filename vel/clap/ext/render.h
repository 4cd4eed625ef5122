// Render: whether the host renders in real time or offline.
#pragma once

#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char CLAP_EXT_RENDER[] = "clap.render";

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CLAP_RENDER_REALTIME = 0, // default: process must keep up with the audio interface
    CLAP_RENDER_OFFLINE = 1,  // process may take as long as it needs
};
typedef int32_t clap_plugin_render_mode;

// The plug-in side only; the host has no record for this extension.
typedef struct clap_plugin_render {
    // True if the plug-in cannot work offline (e.g. it talks to hardware).
    // [main-thread]
    bool(CLAP_ABI* has_hard_realtime_requirement)(const clap_plugin_t* plugin);

    // [main-thread]
    bool(CLAP_ABI* set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

#ifdef __cplusplus
}
#endif
