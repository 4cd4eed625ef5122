#pragma once
#include <cstdint>

#include "vel/clap/clap.h"
#include "vel/core/params.h"

// Host parameter values as they arrive in an input event list; not for use outside vel/shell.
namespace vel::shell {

// [any-thread] Sets the parameter of a core CLAP_EVENT_PARAM_VALUE (the store clamps it);
// false, with nothing changed, for every other event.
bool applyParamValue(Params& params, const clap_event_header& header);

// [any-thread] applyParamValue for every event of in from index first on.
void applyParamValues(Params& params, const clap_input_events* in, uint32_t first);

} // namespace vel::shell
