#include "vel/shell/param_events.h"

namespace vel::shell {

bool applyParamValue(Params& params, const clap_event_header& header)
{
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID || header.type != CLAP_EVENT_PARAM_VALUE)
        return false;
    auto& event = reinterpret_cast<const clap_event_param_value&>(header);
    params.set(event.param_id, event.value);
    return true;
}

void applyParamValues(Params& params, const clap_input_events* in, uint32_t first)
{
    if (!in || !in->size || !in->get)
        return;
    const uint32_t count = in->size(in);
    for (uint32_t i = first; i < count; ++i)
        if (const clap_event_header* header = in->get(in, i))
            applyParamValue(params, *header);
}

} // namespace vel::shell
