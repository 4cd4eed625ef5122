#pragma once
#include <string>

namespace vel::testing {

// Starts a private Xvfb for this test process (once; it ends with the process) and points
// DISPLAY at it, so window tests never touch a desktop. False when Xvfb cannot start.
bool startXServer();

// The display name of that server (":N"), empty before it started.
std::string xDisplayName();

} // namespace vel::testing
