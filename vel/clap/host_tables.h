#pragma once
// The clap_host a wrapper shows the plug-in it wraps, with the host extensions it answers: each
// wrapper fills the tables with its own callbacks, and the plug-in's get_extension finds them here.
#include <cstring>

#include "vel/clap/ext/gui.h"
#include "vel/clap/ext/latency.h"
#include "vel/clap/ext/params.h"
#include "vel/clap/ext/state.h"
#include "vel/clap/ext/tail.h"
#include "vel/clap/ext/timer_support.h"
#include "vel/clap/host.h"

namespace vel {

struct HostTables {
    clap_host host{};
    clap_host_params params{};
    clap_host_latency latency{};
    clap_host_tail tail{};
    clap_host_state state{};
    clap_host_gui gui{};
    clap_host_timer_support timers{};

    // [thread-safe] The table for an extension id; null for one the wrapper does not answer.
    const void* extension(const char* id) const
    {
        if (!id)
            return nullptr;
        if (std::strcmp(id, CLAP_EXT_PARAMS) == 0)
            return &params;
        if (std::strcmp(id, CLAP_EXT_LATENCY) == 0)
            return &latency;
        if (std::strcmp(id, CLAP_EXT_TAIL) == 0)
            return &tail;
        if (std::strcmp(id, CLAP_EXT_STATE) == 0)
            return &state;
        if (std::strcmp(id, CLAP_EXT_GUI) == 0)
            return &gui;
        if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
            return &timers;
        return nullptr;
    }
};

} // namespace vel
