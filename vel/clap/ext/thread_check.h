// Thread check: the host says which of CLAP's two threads the calling thread is.
#pragma once

#include "vel/clap/host.h"

static CLAP_CONSTEXPR const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clap_host_thread_check {
    // True when the calling thread is the main thread.
    // [thread-safe]
    bool(CLAP_ABI* is_main_thread)(const clap_host_t* host);

    // True when the calling thread is the audio thread (there is one at a time).
    // [thread-safe]
    bool(CLAP_ABI* is_audio_thread)(const clap_host_t* host);
} clap_host_thread_check_t;

#ifdef __cplusplus
}
#endif
