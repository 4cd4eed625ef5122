#pragma once
#include <string_view>

#include "vel/clap/clap.h"

// The shell's CLAP extension tables, one file each, for get_extension; not for use outside
// vel/shell.
namespace vel::shell {

const clap_plugin_audio_ports* audioPortsExtension();
const clap_plugin_note_ports* notePortsExtension();
const clap_plugin_latency* latencyExtension();
const clap_plugin_render* renderExtension();
const clap_plugin_params* paramsExtension();
const clap_plugin_state* stateExtension();

// name into a CLAP name field (CLAP_NAME_SIZE bytes): cut to fit, always terminated.
void copyName(char* dest, std::string_view name);

} // namespace vel::shell
