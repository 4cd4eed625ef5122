#pragma once
// The editor's child window inside the host's window, with its own OpenGL 3.3 core context
// (double buffered, 8 stencil bits, no vertical sync). One implementation per window system,
// chosen by the build: X11 with GLX, Win32 with WGL. Everything here is [main-thread].
#include "vel/platform/pixel_box.h"
#include "vel/platform/present_path.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vel::platform {

enum class ViewEventType : uint8_t {
    Realize,   // the context exists and is current: create what draws into it
    Unrealize, // the context is current for the last time: release what draws into it
    Draw,      // draw a frame; it is put on screen afterwards (see partialPresent)
    FocusLost, // the view lost the keyboard focus
    KeyDown,
    Text, // UTF-8 text typed on the keyboard
    PointerEnter,
    PointerLeave,
    ButtonDown,
    ButtonUp,
    PointerMove,
    Scroll,
};

enum Modifier : uint32_t { kShift = 1, kCtrl = 2, kAlt = 4 };

enum class Key : uint8_t { Other, Character, Backspace, Tab, Enter, KeypadEnter, Escape, Up, Down };

enum class Button : uint8_t { Other, Primary, Secondary, Middle };

struct ViewEvent {
    ViewEventType type = ViewEventType::Draw;
    double x = 0.0; // pixels from the view's top-left corner, pointer events only
    double y = 0.0;
    uint32_t modifiers = 0;
    Button button = Button::Other;
    double scroll = 0.0; // vertical notches, positive away from the user
    Key key = Key::Other;
    uint32_t character = 0; // for Key::Character: the key's Unicode character without Shift
    std::string_view text;  // for Text: the typed UTF-8 bytes
    // For Draw: the view can put only a box of the back buffer on screen (presentBox); false
    // when the window system exposed the window (what it showed may be lost) or the view only
    // swaps whole, and then the whole back buffer must hold the frame.
    bool partialPresent = false;
};

// Files dragged over the view: where the pointer is (pixels) and the local paths (UTF-8).
struct DropRoutes {
    std::function<bool(double x, double y, const std::vector<std::string>& paths)> over;
    std::function<void()> leave;
    std::function<bool(double x, double y, const std::vector<std::string>& paths)> drop;
};

class NativeView {
public:
    // Answers whether the editor used the event; only a KeyDown's answer counts: a key the
    // editor did not use goes on to the parent window (the host's), and so do its release and
    // what it types, so that the host's own shortcuts work with the pointer over the editor.
    using EventHandler = std::function<bool(const ViewEvent&)>;

    // The implementation of this system; the handler receives every event of the view.
    static std::unique_ptr<NativeView> create(EventHandler handler);

    virtual ~NativeView() = default;

    // The window-system api the view embeds into: "x11" or "win32".
    static const char* windowApi();

    // Creates the child window of `parent` (an X11 window id or an HWND) at the pixel size and
    // its context; delivers Realize. False, with nothing left behind, on any failure.
    virtual bool realize(uintptr_t parent, int width, int height, const char* title) = 0;
    // Delivers Unrealize and destroys the context and the window. Nothing when not realized.
    virtual void unrealize() = 0;
    virtual bool realized() const = 0;

    // Maps the window without activating anything, or unmaps it.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;

    virtual void setSize(int width, int height) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Delivers a Draw now with the context current, then puts the frame on screen: the box given
    // to presentBox during the Draw, or the whole back buffer.
    virtual void redraw() = 0;
    // [main-thread] During a Draw with partialPresent: only this box of the back buffer changed;
    // an empty box puts nothing on screen. A box covering the whole view is swapped whole.
    virtual void presentBox(const PixelBox& box) { (void)box; }
    // How this view's frames reach the screen, decided from what its context reports.
    virtual PresentPath presentPath() const { return PresentPath::WholeSwap; }
    // Delivers the window system's pending events, never waiting for more.
    virtual void pumpEvents() = 0;

    // Keyboard focus for the view, whether it has it, and giving it back to the parent.
    virtual void grabFocus() = 0;
    virtual bool hasFocus() const = 0;
    virtual void returnFocus() = 0;

    // Seconds on a monotonic clock.
    virtual double clock() const = 0;

    // The clipboard's text as UTF-8; empty when it holds none or cannot be read.
    virtual std::string clipboardText() = 0;

    // Installs (or, with null, removes) the routes of files dragged onto the view. The routes
    // must outlive the view or be removed first.
    virtual void acceptFiles(const DropRoutes* routes) = 0;

    // The view's own window (an X11 window id or an HWND), 0 when not realized.
    virtual uintptr_t handle() const = 0;
};

// Seconds on the monotonic clock the views use.
double monotonicSeconds();

} // namespace vel::platform
