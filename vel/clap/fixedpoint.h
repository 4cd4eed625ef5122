// Musical and wall-clock positions as 64-bit fixed point with 31 fraction bits.
#pragma once

#include "vel/clap/abi.h"

#define CLAP_BEATTIME_FACTOR (1LL << 31)
#define CLAP_SECTIME_FACTOR (1LL << 31)

typedef int64_t clap_beattime; // beats * CLAP_BEATTIME_FACTOR
typedef int64_t clap_sectime;  // seconds * CLAP_SECTIME_FACTOR
