#pragma once
#include <string_view>

#include "vel/clap/clap.h"
#include "vel/clap/ext/vel_factory_presets.h"
#include "vel/clap/ext/vel_param_hints.h"

// The shell's CLAP extension tables, one file each, for get_extension; not for use outside
// vel/shell.
namespace vel::shell {

const clap_plugin_audio_ports* audioPortsExtension();
const clap_plugin_note_ports* notePortsExtension();
const clap_plugin_latency* latencyExtension();
const clap_plugin_render* renderExtension();
const clap_plugin_tail* tailExtension();
const clap_plugin_params* paramsExtension();
const clap_plugin_state* stateExtension();
// vel's own, for the wrappers into formats that list more than CLAP tells.
const vel_plugin_param_hints* paramHintsExtension();
const vel_plugin_factory_presets* factoryPresetsExtension();

// name into a CLAP name field (CLAP_NAME_SIZE bytes): cut to fit, always terminated.
void copyName(char* dest, std::string_view name);

} // namespace vel::shell
