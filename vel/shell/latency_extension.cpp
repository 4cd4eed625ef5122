// "clap.latency": the latency the host was last told of.
#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

using enum ThreadRule;

uint32_t CLAP_ABI latencyGet(const clap_plugin* plugin)
{
    return Plugin::from(plugin)->frame().reportedLatency();
} // [main-thread]
const clap_plugin_latency kLatency = {guardOn<MainThread, latencyGet, 0u>};

} // namespace

const clap_plugin_latency* shell::latencyExtension() { return &kLatency; }

} // namespace vel
