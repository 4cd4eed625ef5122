// The window system an editor embeds into on this build's platform, by CLAP's name for it.
#pragma once

namespace vel::platform {

#ifdef _WIN32
inline constexpr bool kWin32Windows = true;
inline constexpr const char* kWindowApi = "win32";
#else
inline constexpr bool kWin32Windows = false;
inline constexpr const char* kWindowApi = "x11";
#endif

} // namespace vel::platform
