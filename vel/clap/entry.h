// The record a plug-in binary exports as `clap_entry`.
#pragma once

#include "vel/clap/version.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_plugin_entry {
    clap_version_t clap_version; // the version the binary was built with

    // Called once after loading, before anything else; plugin_path is the binary's path.
    // [main-thread]
    bool(CLAP_ABI* init)(const char* plugin_path);

    // Called once before unloading; undoes init.
    // [main-thread]
    void(CLAP_ABI* deinit)(void);

    // Returns the factory for factory_id (e.g. CLAP_PLUGIN_FACTORY_ID), or null.
    // [thread-safe]
    const void*(CLAP_ABI* get_factory)(const char* factory_id);
} clap_plugin_entry_t;

CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;

#ifdef __cplusplus
}
#endif
