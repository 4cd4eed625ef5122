// The small extensions: "clap.audio-ports", "clap.note-ports", "clap.latency" and "clap.render".
#include <algorithm>
#include <cstring>

#include "vel/clap/guard.h"
#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

Plugin* self(const clap_plugin* plugin) { return Plugin::from(plugin); }
using shell::copyName;

// --- "clap.audio-ports" ---

// [main-thread]
uint32_t CLAP_ABI audioPortsCount(const clap_plugin* plugin, bool isInput)
{
    Plugin* p = self(plugin);
    if (!isInput)
        return 1;
    if (p->kind() == Plugin::Instrument)
        return 0;
    return p->hasSidechain() ? 2 : 1;
}

// [main-thread]
bool CLAP_ABI audioPortsGet(const clap_plugin* plugin, uint32_t index, bool isInput, clap_audio_port_info* info)
{
    if (!info || index >= audioPortsCount(plugin, isInput))
        return false;
    Plugin* p = self(plugin);
    std::memset(info, 0, sizeof *info);
    info->id = index;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    if (!isInput) {
        copyName(info->name, "Output");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->in_place_pair = p->kind() == Plugin::Instrument ? CLAP_INVALID_ID : 0;
    } else if (index == 0) {
        copyName(info->name, "Input");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->in_place_pair = 0;
    } else {
        copyName(info->name, "Sidechain");
        info->flags = 0;
        info->in_place_pair = CLAP_INVALID_ID;
    }
    return true;
}

using enum ThreadRule;
const clap_plugin_audio_ports kAudioPorts = {guardOn<MainThread, audioPortsCount, 0u>,
                                             guardOn<MainThread, audioPortsGet, false>};

// --- "clap.note-ports" (kinds with a note input) ---

// [main-thread]
uint32_t CLAP_ABI notePortsCount(const clap_plugin*, bool isInput) { return isInput ? 1 : 0; }

// [main-thread]
bool CLAP_ABI notePortsGet(const clap_plugin*, uint32_t index, bool isInput, clap_note_port_info* info)
{
    if (!info || index != 0 || !isInput)
        return false;
    std::memset(info, 0, sizeof *info);
    info->id = 0;
    info->supported_dialects = CLAP_NOTE_DIALECT_CLAP;
    info->preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
    copyName(info->name, "Notes");
    return true;
}

const clap_plugin_note_ports kNotePorts = {guardOn<MainThread, notePortsCount, 0u>,
                                           guardOn<MainThread, notePortsGet, false>};

// --- "clap.latency" and "clap.render" ---

uint32_t CLAP_ABI latencyGet(const clap_plugin* plugin) { return self(plugin)->reportedLatency(); } // [main-thread]
const clap_plugin_latency kLatency = {guardOn<MainThread, latencyGet, 0u>};

bool CLAP_ABI renderHasHardRealtimeRequirement(const clap_plugin*) { return false; }  // [main-thread]
bool CLAP_ABI renderSet(const clap_plugin*, clap_plugin_render_mode) { return true; } // [main-thread]
const clap_plugin_render kRender = {guardOn<MainThread, renderHasHardRealtimeRequirement, false>,
                                    guardOn<MainThread, renderSet, false>};

} // namespace

namespace shell {

const clap_plugin_audio_ports* audioPortsExtension() { return &kAudioPorts; }
const clap_plugin_note_ports* notePortsExtension() { return &kNotePorts; }
const clap_plugin_latency* latencyExtension() { return &kLatency; }
const clap_plugin_render* renderExtension() { return &kRender; }

void copyName(char* dest, std::string_view name)
{
    size_t n = std::min(name.size(), size_t(CLAP_NAME_SIZE - 1));
    std::memcpy(dest, name.data(), n);
    dest[n] = 0;
}

} // namespace shell
} // namespace vel
