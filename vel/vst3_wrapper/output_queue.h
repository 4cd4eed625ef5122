// What the plug-in tells its host about parameters (gestures and values) travels from the
// thread that produced it to the main thread here: one producer at a time (the audio thread
// in process, or the main thread in a flush while nothing processes), one consumer (the main
// thread). An edit that does not fit is lost.
#pragma once

#include "vel/core/edit_queue.h"
#include "vel/core/spsc_ring.h"

namespace vel::vst3 {

// push: [active ? audio-thread : main-thread]; pop: [main-thread].
using OutputQueue = SpscRing<EditEvent, 1024>;

} // namespace vel::vst3
