// vel's own extension, not one of CLAP's: keys a host hands to the open editor itself (VST3's
// onKeyDown, through the wrapper) instead of the window system delivering them to its view.
#pragma once

#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char VEL_EXT_EDITOR_KEYS[] = "vel.editor-keys/1";

#ifdef __cplusplus
extern "C" {
#endif

// The keys the editor tells apart; every other one is VEL_KEY_OTHER, or VEL_KEY_CHARACTER
// with the character it stands for.
enum {
    VEL_KEY_OTHER = 0,
    VEL_KEY_CHARACTER = 1,
    VEL_KEY_BACKSPACE = 2,
    VEL_KEY_TAB = 3,
    VEL_KEY_ENTER = 4,
    VEL_KEY_KEYPAD_ENTER = 5,
    VEL_KEY_ESCAPE = 6,
    VEL_KEY_UP = 7,
    VEL_KEY_DOWN = 8,
};
enum { VEL_KEY_SHIFT = 1, VEL_KEY_CTRL = 2, VEL_KEY_ALT = 4 };

typedef struct vel_plugin_editor_keys {
    // A key pressed with the editor open: key one of the VEL_KEY values, character the key's
    // character without Shift (for VEL_KEY_CHARACTER), typed what it types as UTF-8 (may be
    // empty), modifiers the VEL_KEY_SHIFT, _CTRL and _ALT bits. True when the editor used
    // it; false leaves it to the host (a shortcut of its own).
    // [main-thread]
    bool(CLAP_ABI* key_down)(const clap_plugin_t* plugin, uint32_t key, uint32_t character, const char* typed,
                             uint32_t modifiers);
} vel_plugin_editor_keys_t;

#ifdef __cplusplus
}
#endif
