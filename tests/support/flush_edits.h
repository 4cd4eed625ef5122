#pragma once
// What a host hears at its next flush: the plug-in's queued edits, through "clap.params"'s flush
// as a host takes them outside process.
#include "vel/clap/clap.h"
#include "vel/shell/plugin.h"

namespace vel::testing {

inline void flushEdits(Plugin& plugin, const clap_output_events* out)
{
    const clap_plugin* clap = plugin.clap();
    static_cast<const clap_plugin_params*>(clap->get_extension(clap, CLAP_EXT_PARAMS))->flush(clap, nullptr, out);
}

} // namespace vel::testing
