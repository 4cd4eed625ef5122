#include "vel/shell/param_events.h"

namespace vel::shell {

bool applyParamValue(Params& params, const clap_event_header& header)
{
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID || header.type != CLAP_EVENT_PARAM_VALUE)
        return false;
    auto* event = fullRecord<clap_event_param_value>(header);
    if (!event)
        return false;
    const ParamDef* def = params.find(event->param_id);
    if (!def)
        return false;
    const double before = params.value(event->param_id);
    params.set(event->param_id, event->value);
    return isStepped(def->kind) && params.value(event->param_id) != before;
}

bool applyParamValues(Params& params, const clap_input_events* in, uint32_t first)
{
    if (!in || !in->size || !in->get)
        return false;
    bool stepped = false;
    const uint32_t count = in->size(in);
    for (uint32_t i = first; i < count; ++i)
        if (const clap_event_header* header = in->get(in, i))
            stepped = applyParamValue(params, *header) || stepped;
    return stepped;
}

} // namespace vel::shell
