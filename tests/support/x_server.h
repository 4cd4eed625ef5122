#pragma once
#include <cstdint>
#include <string>

using Display = struct _XDisplay;

namespace vel::testing {

// Starts a private Xvfb for this test process (once; it ends with the process) and points
// DISPLAY at it, so window tests never touch a desktop. False when Xvfb cannot start.
bool startXServer();

// The display name of that server (":N"), empty before it started.
std::string xDisplayName();

// The screen's pixel at (x, y) as 0xRRGGBB, read back over `display`: what windows show.
uint32_t screenPixel(Display* display, int x, int y);

} // namespace vel::testing
