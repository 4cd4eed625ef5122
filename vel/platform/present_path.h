#pragma once
// How the child view puts a drawn frame on screen: the whole back buffer swapped, or only the
// box that changed, copied by the window system (GLX_MESA_copy_sub_buffer) or blitted into the
// front buffer. Chosen from what the context reports (on Windows, from a probe at its first
// frame).
#include <cstdint>
#include <string_view>

namespace vel::platform {

// [main-thread] everything below.
enum class PresentPath : uint8_t { WholeSwap, CopySubBuffer, FrontBuffer };

// "whole-swap", "copy-sub-buffer" or "front-buffer", as the editor's statistics line names it.
const char* presentPathName(PresentPath path);

// Whether `name` is one of the space-separated names of an extension string (a whole name, not
// a prefix of a longer one).
bool extensionListed(std::string_view extensions, std::string_view name);

} // namespace vel::platform
