// A host's normalised value as the CLAP event that sets the parameter at a frame.
#pragma once

#include "vel/clap/clap.h"
#include "vel/clap/param_value_event.h"
#include "vel/vst3/param_mapping.h"

namespace vel::vst3 {

// [thread-safe] (process and the params flush)
inline clap_event_param_value valueEvent(const clap_param_info& info, uint32_t time, double normalized)
{
    return paramValueEvent(info.id, time, toPlain(info, normalized), info.cookie);
}

} // namespace vel::vst3
