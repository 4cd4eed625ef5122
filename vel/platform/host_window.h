#pragma once
// A plain top-level window for a host program to embed a plug-in's editor in: the parent that a
// DAW would otherwise give. For tools only; never part of the plug-in.
#include <cstdint>
#include <memory>

namespace vel::platform {

class HostWindow {
public:
    // The system's top-level window with a client area of width by height pixels, shown; none
    // when no window can be made (no display). [main-thread]
    static std::unique_ptr<HostWindow> create(int width, int height, const char* title);
    virtual ~HostWindow() = default;

    // The window api of CLAP that embeds into it: "x11" or "win32".
    static const char* windowApi();

    // The window id (X11) or HWND that embedding takes as its parent.
    virtual uintptr_t handle() const = 0;
    virtual void resize(int width, int height) = 0;
    // Handles the window system's pending events without waiting (on Windows every message of
    // the thread, as a host's message loop does, the editor's too). False once the user closed it.
    virtual bool pump() = 0;
};

} // namespace vel::platform
