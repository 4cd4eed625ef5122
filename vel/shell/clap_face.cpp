// The plug-in's CLAP face: the clap_plugin callbacks and the extension lookup.
#include "vel/shell/clap_face.h"

#include <string_view>

#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

Plugin* self(const clap_plugin* plugin) { return Plugin::from(plugin); }

// --- clap_plugin callbacks ---

// [main-thread]
bool CLAP_ABI pluginInit(const clap_plugin* plugin)
{
    Plugin* p = self(plugin);
    p->face().attachThreadCheck(p->host());
    return true;
}

void CLAP_ABI pluginDestroy(const clap_plugin* plugin) { delete self(plugin); } // [main-thread]

// [main-thread]
bool CLAP_ABI pluginActivate(const clap_plugin* plugin, double sampleRate, uint32_t, uint32_t)
{
    Plugin* p = self(plugin);
    if (!p->frame().activate(sampleRate))
        return false;
    p->face().setActive(true);
    return true;
}

// [main-thread & active] Nothing is released; the next activate prepares again.
void CLAP_ABI pluginDeactivate(const clap_plugin* plugin) { self(plugin)->face().setActive(false); }
bool CLAP_ABI pluginStartProcessing(const clap_plugin*) { return true; } // [audio-thread & active]
void CLAP_ABI pluginStopProcessing(const clap_plugin*) {}                // [audio-thread & active]
void CLAP_ABI pluginReset(const clap_plugin* plugin)
{
    self(plugin)->frame().requestFreshStart();
} // [audio-thread & active]
// [main-thread] While the editor is in its tick, the next tick tells the notices instead.
void CLAP_ABI pluginOnMainThread(const clap_plugin* plugin)
{
    Plugin* p = self(plugin);
    if (!p->editor().busy())
        p->notices().onMainThread();
}

// [audio-thread & active]
clap_process_status CLAP_ABI pluginProcess(const clap_plugin* plugin, const clap_process* process)
{
    return self(plugin)->frame().process(process);
}

// The shell's own tables, one file each (extensions.h); the note ports only for the kinds with a
// note input.
struct Table {
    const char* id;
    const void* (*table)();
};
template <auto Get> const void* tableOf() { return Get(); }
const Table kTables[] = {
    {CLAP_EXT_LATENCY, tableOf<shell::latencyExtension>},
    {CLAP_EXT_RENDER, tableOf<shell::renderExtension>},
    {CLAP_EXT_TAIL, tableOf<shell::tailExtension>},
    {CLAP_EXT_PARAMS, tableOf<shell::paramsExtension>},
    {CLAP_EXT_STATE, tableOf<shell::stateExtension>},
    {CLAP_EXT_AUDIO_PORTS, tableOf<shell::audioPortsExtension>},
    {VEL_EXT_PARAM_HINTS, tableOf<shell::paramHintsExtension>},
    {VEL_EXT_FACTORY_PRESETS, tableOf<shell::factoryPresetsExtension>},
};

// [thread-safe]
const void* CLAP_ABI pluginGetExtension(const clap_plugin* plugin, const char* id)
{
    if (!id)
        return nullptr;
    Plugin* p = self(plugin);
    std::string_view name(id);
    if (name == CLAP_EXT_NOTE_PORTS)
        return p->kind() != PluginKind::Effect ? shell::notePortsExtension() : nullptr;
    for (const Table& table : kTables)
        if (name == table.id)
            return table.table();
    // The editor layer's tables, when the product record names them.
    if (const EditorLink* link = p->editorLink()) {
        if (name == CLAP_EXT_GUI)
            return link->gui;
        if (name == CLAP_EXT_TIMER_SUPPORT)
            return link->timerSupport;
        if (link->extension)
            return link->extension(id);
    }
    return nullptr;
}

} // namespace

ClapFace::ClapFace(Plugin& owner, const clap_plugin_descriptor* descriptor)
    : record_{descriptor,
              &owner,
              guardOn<ThreadRule::MainThread, pluginInit, false>,
              guardOn<ThreadRule::MainThread, pluginDestroy>,
              guardOn<ThreadRule::MainThreadInactive, pluginActivate, false>,
              guardOn<ThreadRule::MainThreadActive, pluginDeactivate>,
              guardOn<ThreadRule::AudioThreadActive, pluginStartProcessing, false>,
              guardOn<ThreadRule::AudioThreadActive, pluginStopProcessing>,
              guardOn<ThreadRule::AudioThreadActive, pluginReset>,
              guardOn<ThreadRule::AudioThreadActive, pluginProcess, CLAP_PROCESS_ERROR>,
              guardOn<ThreadRule::ThreadSafe, pluginGetExtension, nullptr>,
              guardOn<ThreadRule::MainThread, pluginOnMainThread>}
{}

bool ClapFace::setRenderMode(clap_plugin_render_mode mode)
{
    if (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE)
        return false; // a mode of a later CLAP, or none: what the host asks is not what we do
    renderMode_ = mode;
    return true;
}

} // namespace vel
