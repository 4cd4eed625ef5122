#pragma once

namespace vel::platform {

// True when the process's standard error goes to an interactive terminal (not a file or a
// pipe), so a tool may draw progress there.
// [main-thread]
bool standardErrorIsTerminal();

} // namespace vel::platform
