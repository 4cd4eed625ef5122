#pragma once
// The one way a CLAP_EVENT_PARAM_VALUE is made, for every note, port, channel and key: by the
// wrappers from their hosts' values, by the shell for the editor's edits, by the host side.
#include "vel/clap/events.h"

namespace vel {

inline clap_event_param_value paramValueEvent(clap_id id, uint32_t time, double value, void* cookie = nullptr)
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
