#pragma once
#include <optional>
#include <string>

namespace vel::platform {

// [main-thread] The value of an environment variable as narrow bytes; none when it is unset.
std::optional<std::string> environmentValue(const char* name);

// The folder where a user's own application data lives when APPDATA is not set: on Linux and
// other POSIX systems XDG_DATA_HOME (when absolute) or else HOME/.local/share; empty on Windows,
// where APPDATA is that folder. Empty when there is none. [main-thread]
std::string userDataFolder();

// The system's temporary folder without a trailing separator; empty when there is none. [main-thread]
std::string temporaryFolder();

} // namespace vel::platform
