// The host as a plug-in sees it.
#pragma once

#include "vel/clap/version.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_host {
    clap_version_t clap_version;

    void* host_data; // reserved for the host

    const char* name;    // required
    const char* vendor;  // may be null
    const char* url;     // may be null
    const char* version; // required

    // Returns the host side of an extension, or null.
    // [thread-safe]
    const void*(CLAP_ABI* get_extension)(const struct clap_host* host, const char* extension_id);

    // Asks the host to deactivate and reactivate the plug-in.
    // [thread-safe]
    void(CLAP_ABI* request_restart)(const struct clap_host* host);

    // Asks the host to start processing (for example after the plug-in slept).
    // [thread-safe]
    void(CLAP_ABI* request_process)(const struct clap_host* host);

    // Asks the host for a call to plugin->on_main_thread().
    // [thread-safe]
    void(CLAP_ABI* request_callback)(const struct clap_host* host);
} clap_host_t;

#ifdef __cplusplus
}
#endif
