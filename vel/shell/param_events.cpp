#include "vel/shell/param_events.h"

#include <cmath>

#include "vel/clap/param_value_event.h"
#include "vel/shell/session.h"

namespace vel::shell {

ParamValue readParamValue(const Params& params, const clap_event_header& header)
{
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID || header.type != CLAP_EVENT_PARAM_VALUE)
        return {};
    auto* event = fullRecord<clap_event_param_value>(header);
    if (!event)
        return {};
    const int32_t index = params.indexOf(event->param_id);
    if (index < 0)
        return {};
    return {index, params.storedForm(ParamIndex(index), event->value)};
}

bool storeParamValue(Params& params, const ParamValue& value)
{
    if (value.index < 0 || std::isnan(value.value))
        return false;
    const auto index = static_cast<uint32_t>(value.index);
    return params.storeAt(ParamIndex(index), value.value) && isStepped(params.defs()[index].kind);
}

bool applyParamValue(Params& params, const clap_event_header& header)
{
    return storeParamValue(params, readParamValue(params, header));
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

void flushEdits(Session& session, const clap_output_events* out)
{
    EditEvent edit;
    while (session.takeEdit(edit)) {
        if (!out || !out->try_push)
            continue;
        if (edit.kind == EditEvent::Value) {
            const clap_event_param_value event = paramValueEvent(edit.paramId, 0, edit.value);
            out->try_push(out, &event.header);
        } else {
            clap_event_param_gesture event{};
            uint16_t type =
                edit.kind == EditEvent::GestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
            event.param_id = edit.paramId;
            out->try_push(out, &event.header);
        }
    }
}

} // namespace vel::shell
