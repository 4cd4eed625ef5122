// X11: the children of a window through a connection of our own (window ids are the server's).
#include "vel/platform/child_windows.h"

#include <X11/Xlib.h>

namespace vel::platform {
namespace {

// A parent that is already gone is an X error, which by default ends the process.
int ignoreError(Display*, XErrorEvent*) { return 0; }

} // namespace

uintptr_t topChildWindow(uintptr_t parent)
{
    if (parent == 0)
        return 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    uintptr_t top = 0;
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreError);
    // Stacking order, bottom first: the last is the newest window unless one was raised.
    if (XQueryTree(display, static_cast<Window>(parent), &root, &parentOfParent, &children, &count) && count > 0)
        top = static_cast<uintptr_t>(children[count - 1]);
    if (children)
        XFree(children);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return top;
}

} // namespace vel::platform
