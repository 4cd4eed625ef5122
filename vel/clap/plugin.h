// A plug-in instance and the descriptor of its kind.
#pragma once

#include "vel/clap/host.h"
#include "vel/clap/process.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_plugin_descriptor {
    clap_version_t clap_version;

    // id is required and stable ("com.vendor.product"); the other strings may be null or empty.
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;

    // Null-terminated array of CLAP_PLUGIN_FEATURE_* strings (or custom ones).
    const char* const* features;
} clap_plugin_descriptor_t;

typedef struct clap_plugin {
    const clap_plugin_descriptor_t* desc;

    void* plugin_data; // reserved for the plug-in

    // Called once after creation; the host side of extensions may be queried from here.
    // [main-thread]
    bool(CLAP_ABI* init)(const struct clap_plugin* plugin);

    // Frees the instance; the plug-in is deactivated first.
    // [main-thread & !active]
    void(CLAP_ABI* destroy)(const struct clap_plugin* plugin);

    // Prepares for processing at sample_rate with blocks of min..max frames.
    // [main-thread & !active]
    bool(CLAP_ABI* activate)(const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                             uint32_t max_frames_count);
    // [main-thread & active]
    void(CLAP_ABI* deactivate)(const struct clap_plugin* plugin);

    // [audio-thread & active & !processing]
    bool(CLAP_ABI* start_processing)(const struct clap_plugin* plugin);
    // [audio-thread & active & processing]
    void(CLAP_ABI* stop_processing)(const struct clap_plugin* plugin);

    // Clears all buffers and voices, as after a new activation.
    // [audio-thread & active]
    void(CLAP_ABI* reset)(const struct clap_plugin* plugin);

    // [audio-thread & active & processing]
    clap_process_status(CLAP_ABI* process)(const struct clap_plugin* plugin, const clap_process_t* process);

    // Returns the plug-in side of an extension, or null.
    // [thread-safe]
    const void*(CLAP_ABI* get_extension)(const struct clap_plugin* plugin, const char* id);

    // Answer to clap_host->request_callback().
    // [main-thread]
    void(CLAP_ABI* on_main_thread)(const struct clap_plugin* plugin);
} clap_plugin_t;

#ifdef __cplusplus
}
#endif
