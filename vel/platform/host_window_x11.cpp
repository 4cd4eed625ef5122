/*
 * Opens a plain X11 top-level window on a display connection of its own and reports when it is
 * closed. create() asks the window manager for a close message instead of a kill, and pump()
 * recognises that message by the atom stored in the object. The object owns both window and
 * connection and gives them up in that order.
 */
#include "vel/platform/host_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vel::platform {
namespace {

class X11HostWindow final : public HostWindow {
public:
    X11HostWindow(Display* display, Window window, Atom deleteWindow)
        : display_(display), window_(window), deleteWindow_(deleteWindow)
    {}
    ~X11HostWindow() override
    {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    uintptr_t handle() const override { return window_; }
    void resize(int width, int height) override
    {
        // Xlib buffers requests, so without the flush the resize could wait until some later call
        // sends it.
        XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(display_);
    }
    bool pump() override
    {
        // XNextEvent blocks on an empty queue; checking XPending before each call keeps pump()
        // from waiting.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_)
                open_ = false;
            // Covers a window destroyed by other means than the close button; StructureNotifyMask
            // is what makes this event arrive.
            if (event.type == DestroyNotify && event.xdestroywindow.window == window_)
                open_ = false;
        }
        return open_;
    }

private:
    Display* display_;
    Window window_;
    Atom deleteWindow_;
    bool open_ = true;
};

} // namespace

const char* HostWindow::windowApi() { return "x11"; }

std::unique_ptr<HostWindow> HostWindow::create(int width, int height, const char* title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, BlackPixel(display, DefaultScreen(display)));
    XStoreName(display, window, title);
    // Closing the window by the window manager's button ends the program instead of killing it.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XSync(display, False);
    return std::make_unique<X11HostWindow>(display, window, deleteWindow);
}

} // namespace vel::platform
