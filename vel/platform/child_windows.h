#pragma once
// The windows a parent holds, for a wrapper that must name the child window an editor made
// inside the host's window (an LV2 X11 UI hands it back as its widget).
#include <cstdint>

namespace vel::platform {

// [main-thread] The topmost child window of parent (the one made last), or 0 when it has none
// or the window system cannot be reached.
uintptr_t topChildWindow(uintptr_t parent);

} // namespace vel::platform
