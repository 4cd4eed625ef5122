// Our declarations of the VST3 key codes and modifiers that IPlugView::onKeyDown carries, the
// ones the editor tells apart.
#pragma once

#include "vel/vst3/base.h"

namespace vel::vst3 {

// VirtualKeyCodes: a key without a character of its own; 0 for one that has a character.
enum VirtualKeyCode : int16 {
    KEY_BACK = 1,
    KEY_TAB = 2,
    KEY_RETURN = 4,
    KEY_ESCAPE = 6,
    KEY_UP = 12,
    KEY_DOWN = 14,
    KEY_ENTER = 19, // the keypad's
};

// KeyModifier: Command is Ctrl on Windows and Linux, Control the Mac's Ctrl key.
enum KeyModifier : int16 {
    kShiftKey = 1 << 0,
    kAlternateKey = 1 << 1,
    kCommandKey = 1 << 2,
    kControlKey = 1 << 3,
};

} // namespace vel::vst3
