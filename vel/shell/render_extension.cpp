// "clap.render": realtime and offline are taken, and nothing needs hard real time.
#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

using enum ThreadRule;

bool CLAP_ABI renderHasHardRealtimeRequirement(const clap_plugin*) { return false; } // [main-thread]

// [main-thread]
bool CLAP_ABI renderSet(const clap_plugin* plugin, clap_plugin_render_mode mode)
{
    return Plugin::from(plugin)->face().setRenderMode(mode);
}

const clap_plugin_render kRender = {guardOn<MainThread, renderHasHardRealtimeRequirement, false>,
                                    guardOn<MainThread, renderSet, false>};

} // namespace

const clap_plugin_render* shell::renderExtension() { return &kRender; }

} // namespace vel
