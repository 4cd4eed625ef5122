// One audio port's channels for one process call.
#pragma once

#include "vel/clap/abi.h"

#ifdef __cplusplus
extern "C" {
#endif

// Exactly one of data32 and data64 is set.
typedef struct clap_audio_buffer {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;       // latency from/to the audio interface
    uint64_t constant_mask; // bit N set: channel N holds one value over the whole block
} clap_audio_buffer_t;

#ifdef __cplusplus
}
#endif
