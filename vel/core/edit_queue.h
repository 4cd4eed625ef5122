#pragma once
#include <cstdint>

#include "vel/core/spsc_ring.h"

namespace vel {

// One editor change of a parameter, on its way to the host.
struct EditEvent {
    enum class Kind : uint8_t { GestureBegin = 0, Value = 1, GestureEnd = 2 };
    using enum Kind;
    Kind kind = Value;
    uint32_t paramId = 0;
    double value = 0.0;
    uint32_t generation = 0; // the parameter's EditGenerations count when it was queued
};

// The editor's edits from the main thread to whoever flushes: 511 of them fit.
using EditQueue = SpscRing<EditEvent, 512>;

} // namespace vel
