// A host's normalised value as the CLAP event that sets the parameter at a frame.
#pragma once

#include "vel/clap/clap.h"
#include "vel/vst3/param_mapping.h"

namespace vel::vst3 {

inline clap_event_param_value valueEvent(const clap_param_info& info, uint32_t time, double normalized)
{
    clap_event_param_value event{};
    event.header = {sizeof(clap_event_param_value), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = info.id;
    event.cookie = info.cookie;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = toPlain(info, normalized);
    return event;
}

} // namespace vel::vst3
