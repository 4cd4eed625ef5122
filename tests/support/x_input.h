#pragma once
// A musician's hands on a private X server, through XTest. Input goes to the server at once and
// X hands it to the windows in order, so a test sends what it means and then waits for the
// effect it expects.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vel::testing {

class XInput {
public:
    XInput() : display_(XOpenDisplay(nullptr)) {}
    ~XInput()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    Display* display() const { return display_; }
    void sync() { XSync(display_, False); }

    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        sync();
    }
    void button(unsigned b, bool down)
    {
        XTestFakeButtonEvent(display_, b, down, CurrentTime);
        sync();
    }
    // All the presses and releases go out at once, so the editor handles a double click in one
    // pump, well inside its double-click time however slowly the machine runs.
    void click(int x, int y, unsigned b = 1, int times = 1)
    {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        for (int i = 0; i < times; ++i) {
            XTestFakeButtonEvent(display_, b, True, CurrentTime);
            XTestFakeButtonEvent(display_, b, False, CurrentTime);
        }
        sync();
    }
    void doubleClick(int x, int y) { click(x, y, 1, 2); }
    void key(KeySym sym, KeySym modifier = NoSymbol)
    {
        if (modifier != NoSymbol)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), True, CurrentTime);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), True, CurrentTime);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), False, CurrentTime);
        if (modifier != NoSymbol)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), False, CurrentTime);
        sync();
    }

private:
    Display* display_;
};

} // namespace vel::testing
