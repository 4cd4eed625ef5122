// The argument and result of clap_plugin.process().
#pragma once

#include "vel/clap/audio_buffer.h"
#include "vel/clap/events.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CLAP_PROCESS_ERROR = 0,                 // stop processing, the output is garbage
    CLAP_PROCESS_CONTINUE = 1,              // keep calling process
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2, // may sleep once the input is quiet
    CLAP_PROCESS_TAIL = 3,                  // runs on until the tail (see the tail extension) ends
    CLAP_PROCESS_SLEEP = 4,                 // may sleep until the next event or non-quiet input
};
typedef int32_t clap_process_status;

typedef struct clap_process {
    // Frame counter that only ever grows; -1 when the host has none.
    int64_t steady_time;

    uint32_t frames_count;

    // Null while the host is not playing or has no transport.
    const clap_event_transport_t* transport;

    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;

    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
} clap_process_t;

#ifdef __cplusplus
}
#endif
