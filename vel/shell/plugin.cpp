// The plug-in's life: construction, the clap_plugin callbacks and the extension lookup.
#include "vel/shell/plugin.h"

#include <cmath>

#include "vel/clap/guard.h"
#include "vel/gfx/theme.h"
#include "vel/shell/extensions.h"

namespace vel {
namespace {

Plugin* self(const clap_plugin* plugin) { return Plugin::from(plugin); }

// --- clap_plugin callbacks ---

// [main-thread]
bool CLAP_ABI pluginInit(const clap_plugin* plugin)
{
    self(plugin)->attachThreadCheck();
    return true;
}

void CLAP_ABI pluginDestroy(const clap_plugin* plugin) { delete self(plugin); } // [main-thread]

// [main-thread]
bool CLAP_ABI pluginActivate(const clap_plugin* plugin, double sampleRate, uint32_t, uint32_t)
{
    return self(plugin)->activate(sampleRate);
}

void CLAP_ABI pluginDeactivate(const clap_plugin* plugin) { self(plugin)->deactivate(); }     // [main-thread & active]
bool CLAP_ABI pluginStartProcessing(const clap_plugin*) { return true; }                      // [audio-thread & active]
void CLAP_ABI pluginStopProcessing(const clap_plugin*) {}                                     // [audio-thread & active]
void CLAP_ABI pluginReset(const clap_plugin* plugin) { self(plugin)->requestFreshStart(); }   // [audio-thread & active]
void CLAP_ABI pluginOnMainThread(const clap_plugin* plugin) { self(plugin)->onMainThread(); } // [main-thread]

// [audio-thread & active]
clap_process_status CLAP_ABI pluginProcess(const clap_plugin* plugin, const clap_process* process)
{
    return self(plugin)->processFrame(process);
}

// [thread-safe]
const void* CLAP_ABI pluginGetExtension(const clap_plugin* plugin, const char* id)
{
    if (!id)
        return nullptr;
    Plugin* p = self(plugin);
    std::string_view name(id);
    if (name == CLAP_EXT_NOTE_PORTS)
        return p->kind() != Plugin::Effect ? shell::notePortsExtension() : nullptr;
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
    // The editor layer's tables, when the factory installed them.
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

Plugin::Plugin(const clap_host* host, const Product& product)
    : product_(product),
      clapPlugin{product.descriptor,
                 this,
                 guardOn<ThreadRule::MainThread, pluginInit, false>,
                 guardOn<ThreadRule::MainThread, pluginDestroy>,
                 guardOn<ThreadRule::MainThreadInactive, pluginActivate, false>,
                 guardOn<ThreadRule::MainThreadActive, pluginDeactivate>,
                 guardOn<ThreadRule::AudioThreadActive, pluginStartProcessing, false>,
                 guardOn<ThreadRule::AudioThreadActive, pluginStopProcessing>,
                 guardOn<ThreadRule::AudioThreadActive, pluginReset>,
                 guardOn<ThreadRule::AudioThreadActive, pluginProcess, CLAP_PROCESS_ERROR>,
                 guardOn<ThreadRule::ThreadSafe, pluginGetExtension, nullptr>,
                 guardOn<ThreadRule::MainThread, pluginOnMainThread>},
      host_(host),
      params_(product.params),
      presets_(product.descriptor && product.descriptor->id ? product.descriptor->id : "",
               vendorFolderFor(product.descriptor && product.descriptor->vendor ? product.descriptor->vendor : "")),
      theme_(product.theme ? product.theme : &greyTheme())
{
    // The texts as the host reads them first; displayDef of a derived effect is not there yet,
    // so the first notice compares with the plain definitions.
    textsShown_.reserve(params_.count());
    for (const ParamDef& def : params_.defs())
        textsShown_.push_back(TextMapping::of(def));
}

// The window goes first: it may reach into the plug-in until its last moment.
Plugin::~Plugin() { closeEditor(); }

bool Plugin::activate(double sampleRate)
{
    // No rate, a negative one or NaN would turn every sample the effect makes into NaN.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return false;
    sampleRate_ = sampleRate;
    latency_.restartRequested = false;
    startPending_ = true;
    prepareAudio(sampleRate);
    // Only news is told: some hosts restart the plug-in on every notice, and a notice sent at
    // each activation would then never end. The host reads the latency after activating anyway.
    // The new value is taken before the notice, so an activation inside it tells nothing again.
    if (uint32_t now = latency(); now != latency_.reported) {
        latency_.reported = now;
        if (auto* hostLatency = hostExtension<clap_host_latency>(CLAP_EXT_LATENCY); hostLatency && hostLatency->changed)
            hostLatency->changed(host_);
    }
    active_ = true;
    return true;
}

void Plugin::closeEditor()
{
    if (timerId_ != UINT32_MAX)
        if (auto* timers = hostExtension<clap_host_timer_support>(CLAP_EXT_TIMER_SUPPORT);
            timers && timers->unregister_timer)
            timers->unregister_timer(host_, timerId_);
    timerId_ = UINT32_MAX;
    replaceWindow(nullptr);
}

void Plugin::replaceWindow(std::unique_ptr<EditorWindow> next)
{
    // The old window goes only once the new one has taken its place.
    std::unique_ptr<EditorWindow> old = std::move(window);
    window = std::move(next);
    if (old && old.get() == busyWindow_) {
        old->retire();
        retiredWindow_ = std::move(old);
    }
}

std::string_view Plugin::description() const
{
    const clap_plugin_descriptor* desc = clapPlugin.desc;
    return desc && desc->description ? std::string_view(desc->description) : std::string_view();
}

} // namespace vel
