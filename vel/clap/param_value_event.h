// The one way the framework builds a CLAP parameter value event: the plug-in's edits on their
// way out, the wrapper's host values on their way in, and the host side's input lists. The
// event is for every note, port, channel and key (-1), as a plain automation value is.
#pragma once

#include "vel/clap/events.h"

namespace vel {

inline clap_event_param_value paramValueEvent(uint32_t time, clap_id id, double value, void* cookie = nullptr)
{
    clap_event_param_value event{};
    event.header = {sizeof(clap_event_param_value), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = id;
    event.cookie = cookie;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    return event;
}

} // namespace vel
