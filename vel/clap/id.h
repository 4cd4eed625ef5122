// Identifiers for parameters, ports, timers and menu actions.
#pragma once

#include "vel/clap/abi.h"

typedef uint32_t clap_id;

static const CLAP_CONSTEXPR clap_id CLAP_INVALID_ID = UINT32_MAX;
