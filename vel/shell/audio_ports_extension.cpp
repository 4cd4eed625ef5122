// "clap.audio-ports": a stereo main input (none for an instrument), the sidechain when the
// effect takes one, and a stereo main output.
#include <algorithm>
#include <cstring>

#include "vel/shell/extensions.h"
#include "vel/shell/plugin.h"

namespace vel {
namespace {

Plugin* self(const clap_plugin* plugin) { return Plugin::from(plugin); }
using shell::copyName;

// [main-thread]
uint32_t CLAP_ABI audioPortsCount(const clap_plugin* plugin, bool isInput)
{
    Plugin* p = self(plugin);
    if (!isInput)
        return 1;
    if (p->kind() == PluginKind::Instrument)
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
        info->in_place_pair = p->kind() == PluginKind::Instrument ? CLAP_INVALID_ID : 0;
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

} // namespace

const clap_plugin_audio_ports* shell::audioPortsExtension() { return &kAudioPorts; }

void shell::copyName(char* dest, std::string_view name)
{
    size_t n = std::min(name.size(), size_t(CLAP_NAME_SIZE - 1));
    std::memcpy(dest, name.data(), n);
    dest[n] = 0;
}

} // namespace vel
