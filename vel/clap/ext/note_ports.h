// Note ports: the note inputs and outputs of a plug-in and the note formats they speak.
#pragma once

#include "vel/clap/plugin.h"
#include "vel/clap/string_sizes.h"

static CLAP_CONSTEXPR const char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

#ifdef __cplusplus
extern "C" {
#endif

enum clap_note_dialect {
    CLAP_NOTE_DIALECT_CLAP = 1 << 0, // CLAP_EVENT_NOTE_* and note expressions
    CLAP_NOTE_DIALECT_MIDI = 1 << 1, // CLAP_EVENT_MIDI and CLAP_EVENT_MIDI_SYSEX
    CLAP_NOTE_DIALECT_MIDI_MPE = 1 << 2,
    CLAP_NOTE_DIALECT_MIDI2 = 1 << 3, // CLAP_EVENT_MIDI2
};

typedef struct clap_note_port_info {
    clap_id id;
    uint32_t supported_dialects; // bit set of clap_note_dialect
    uint32_t preferred_dialect;  // one clap_note_dialect
    char name[CLAP_NAME_SIZE];
} clap_note_port_info_t;

typedef struct clap_plugin_note_ports {
    // [main-thread]
    uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin, bool is_input);

    // [main-thread]
    bool(CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
} clap_plugin_note_ports_t;

enum {
    CLAP_NOTE_PORTS_RESCAN_ALL = 1 << 0, // needs the plug-in to be deactivated
    CLAP_NOTE_PORTS_RESCAN_NAMES = 1 << 1,
};

typedef struct clap_host_note_ports {
    // Bit set of the dialects the host can send and receive.
    // [main-thread]
    uint32_t(CLAP_ABI* supported_dialects)(const clap_host_t* host);

    // [main-thread]
    void(CLAP_ABI* rescan)(const clap_host_t* host, uint32_t flags);
} clap_host_note_ports_t;

#ifdef __cplusplus
}
#endif
