// The small extensions: "clap.audio-ports", "clap.note-ports", "clap.latency", "clap.render" and
// "clap.tail".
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

const clap_plugin_audio_ports kAudioPorts = {guard<audioPortsCount, 0u>, guard<audioPortsGet, false>};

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

const clap_plugin_note_ports kNotePorts = {guard<notePortsCount, 0u>, guard<notePortsGet, false>};

// --- "clap.latency" and "clap.render" ---

uint32_t CLAP_ABI latencyGet(const clap_plugin* plugin) { return self(plugin)->reportedLatency(); } // [main-thread]
const clap_plugin_latency kLatency = {guard<latencyGet, 0u>};

bool CLAP_ABI renderHasHardRealtimeRequirement(const clap_plugin*) { return false; }  // [main-thread]
// [main-thread]
bool CLAP_ABI renderSet(const clap_plugin* plugin, clap_plugin_render_mode mode)
{
    return self(plugin)->setRenderMode(mode);
}
const clap_plugin_render kRender = {guard<renderHasHardRealtimeRequirement, false>, guard<renderSet, false>};

uint32_t CLAP_ABI tailGet(const clap_plugin* plugin) { return self(plugin)->tail(); } // [main-thread, audio-thread]
const clap_plugin_tail kTail = {guard<tailGet, 0u>};

} // namespace

bool Plugin::setRenderMode(clap_plugin_render_mode mode)
{
    if (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE)
        return false; // a mode of a later CLAP, or none: what the host asks is not what we do
    renderMode_ = mode;
    return true;
}

namespace shell {

const clap_plugin_audio_ports* audioPortsExtension() { return &kAudioPorts; }
const clap_plugin_note_ports* notePortsExtension() { return &kNotePorts; }
const clap_plugin_latency* latencyExtension() { return &kLatency; }
const clap_plugin_render* renderExtension() { return &kRender; }
const clap_plugin_tail* tailExtension() { return &kTail; }

void copyName(char* dest, std::string_view name)
{
    size_t n = std::min(name.size(), size_t(CLAP_NAME_SIZE - 1));
    std::memcpy(dest, name.data(), n);
    dest[n] = 0;
}

} // namespace shell
} // namespace vel
