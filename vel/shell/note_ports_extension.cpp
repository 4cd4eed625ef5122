// "clap.note-ports", for the kinds with a note input: one CLAP note port in.
#include <cstring>

#include "vel/shell/extensions.h"
#include "vel/shell/thread_check.h"

namespace vel {
namespace {

using shell::copyName;
using enum ThreadRule;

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

} // namespace

const clap_plugin_note_ports* shell::notePortsExtension() { return &kNotePorts; }

} // namespace vel
