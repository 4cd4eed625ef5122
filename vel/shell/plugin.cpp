// The plug-in's life: construction, the clap_plugin callbacks and the extension lookup.
#include "vel/shell/plugin.h"

#include "vel/gfx/theme.h"
#include "vel/shell/extensions.h"

namespace vel {
namespace {

Plugin* self(const clap_plugin* plugin) { return Plugin::from(plugin); }

// --- clap_plugin callbacks ---

bool CLAP_ABI pluginInit(const clap_plugin*) { return true; } // [main-thread]

void CLAP_ABI pluginDestroy(const clap_plugin* plugin) { delete self(plugin); } // [main-thread]

// [main-thread]
bool CLAP_ABI pluginActivate(const clap_plugin* plugin, double sampleRate, uint32_t, uint32_t)
{
    Plugin* p = self(plugin);
    p->sampleRate = sampleRate;
    p->latencyReported = p->latency();
    p->restartRequested = false;
    if (auto* latency = p->hostExtension<clap_host_latency>(CLAP_EXT_LATENCY); latency && latency->changed)
        latency->changed(p->host);
    p->prepareAudio(sampleRate);
    return true;
}

void CLAP_ABI pluginDeactivate(const clap_plugin*) {}                // [main-thread]
bool CLAP_ABI pluginStartProcessing(const clap_plugin*) { return true; } // [audio-thread]
void CLAP_ABI pluginStopProcessing(const clap_plugin*) {}            // [audio-thread]
void CLAP_ABI pluginReset(const clap_plugin* plugin) { self(plugin)->resetAudio(); } // [audio-thread]
void CLAP_ABI pluginOnMainThread(const clap_plugin*) {}              // [main-thread]

// [audio-thread]
clap_process_status CLAP_ABI pluginProcess(const clap_plugin* plugin, const clap_process* process)
{
    return self(plugin)->processFrame(process);
}

// [any-thread]
const void* CLAP_ABI pluginGetExtension(const clap_plugin* plugin, const char* id)
{
    if (!id)
        return nullptr;
    Plugin* p = self(plugin);
    std::string_view name(id);
    if (name == CLAP_EXT_NOTE_PORTS)
        return p->kind != Plugin::Effect ? shell::notePortsExtension() : nullptr;
    if (name == CLAP_EXT_LATENCY)
        return shell::latencyExtension();
    if (name == CLAP_EXT_RENDER)
        return shell::renderExtension();
    if (name == CLAP_EXT_PARAMS)
        return shell::paramsExtension();
    if (name == CLAP_EXT_STATE)
        return Plugin::stateExtension();
    if (name == CLAP_EXT_AUDIO_PORTS)
        return shell::audioPortsExtension();
    return nullptr;
}

} // namespace

Plugin::Plugin(const clap_host* host, const clap_plugin_descriptor* descriptor, std::span<const ParamDef> defs)
    : clapPlugin{descriptor,      this,          pluginInit,          pluginDestroy,
                 pluginActivate,  pluginDeactivate, pluginStartProcessing, pluginStopProcessing,
                 pluginReset,     pluginProcess,  pluginGetExtension,  pluginOnMainThread},
      host(host),
      params(defs),
      presets(descriptor && descriptor->id ? descriptor->id : "",
              vendorFolderFor(descriptor && descriptor->vendor ? descriptor->vendor : "")),
      theme(&greyTheme())
{
}

Plugin::~Plugin() = default;

std::string_view Plugin::description() const
{
    const clap_plugin_descriptor* desc = clapPlugin.desc;
    return desc && desc->description ? std::string_view(desc->description) : std::string_view();
}

} // namespace vel
