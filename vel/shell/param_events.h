#pragma once
#include <cstdint>

#include "vel/clap/clap.h"
#include "vel/core/edit_queue.h"
#include "vel/core/params.h"

// Host parameter values as they arrive in an input event list, and the editor's edits as they
// leave in an output list; not for use outside vel/shell.
namespace vel {
class Session;
}

namespace vel::shell {

// A core event as its full record; null when the host declared it smaller than that record,
// since reading it whole would then go past what the host handed over.
template <typename Event> const Event* fullRecord(const clap_event_header& header)
{
    return header.size >= sizeof(Event) ? reinterpret_cast<const Event*>(&header) : nullptr;
}

// A value event as the store would take it: the index of its parameter (one look-up) and the
// value in Params::storedForm (NaN for a NaN, which changes nothing).
struct ParamValue {
    int32_t index = -1; // -1: no core value event, a record smaller than its type, an unknown id
    double value = 0.0;
};

// [thread-safe] The value event in header, read once.
ParamValue readParamValue(const Params& params, const clap_event_header& header);

// [thread-safe] Stores a read value; true when a stepped parameter's value changed, as below.
bool storeParamValue(Params& params, const ParamValue& value);

// True when storing value would change the store.
inline bool changesStore(const Params& params, const ParamValue& value)
{
    return value.index >= 0 && value.value == value.value && // not NaN
           params.valueAt(ParamIndex(value.index)) != value.value;
}

// [thread-safe] Sets the parameter of a core CLAP_EVENT_PARAM_VALUE (the store clamps it);
// every other event, and one declared smaller than its record, changes nothing. True when the
// stored value of a stepped parameter (OnOff, Selection) changed: such a switch may change how
// other parameters show their values.
bool applyParamValue(Params& params, const clap_event_header& header);

// [thread-safe] applyParamValue for every event of in from index first on; true when any
// stepped parameter changed.
bool applyParamValues(Params& params, const clap_input_events* in, uint32_t first);

// [thread-safe] Hands the queued editor edits to the host's output queue (all of them leave the
// queue; without a queue to take them they are dropped).
void flushEdits(Session& session, const clap_output_events* out);

} // namespace vel::shell
