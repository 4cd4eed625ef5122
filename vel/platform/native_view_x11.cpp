// The child view on X11: a window of its own display connection inside the host's window (X
// window ids are the server's, so any connection can use the host's), a GLX 3.3 core context,
// the CLIPBOARD selection and XDND file drops.
#include "vel/platform/native_view.h"

#include "vel/platform/file_uri.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <poll.h>
#include <time.h>

#include <cstring>
#include <functional>

namespace vel::platform {

// CLOCK_MONOTONIC does not jump when the wall clock is set, so differences between two readings
// are sound durations; a single value has no calendar meaning. For example 12 s and 500000000 ns
// give 12.5.
double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const char* NativeView::windowApi() { return "x11"; }

namespace {

using CreateContextAttribs = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned int);
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// X reports errors through a handler that by default ends the process. While a context is made
// (a refused one is an error) and while the view goes (the host may have destroyed its parent,
// and with it our window, first), errors are expected: they are only noted.
bool errorSeen = false;
// Xlib ignores the returned value. The handler belongs to the whole process rather than to one
// display, hence the file-level flag instead of a member.
int noteError(Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

class ErrorTrap {
public:
    // A trap inside another keeps its errors to itself: a refusal on another client's window
    // must not read, in the trap around it, as our own window gone.
    explicit ErrorTrap(Display* display) : display_(display)
    {
        XSync(display_, False);
        outerSeen_ = errorSeen;
        errorSeen = false;
        previous_ = XSetErrorHandler(noteError);
    }
    ~ErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
        errorSeen = outerSeen_;
    }
    bool failed()
    {
        XSync(display_, False);
        return errorSeen;
    }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
    bool outerSeen_ = false;
};

// Unicode of a keysym: Latin-1 keysyms are their code point, others carry it above 0x1000000.
uint32_t keysymCharacter(KeySym sym)
{
    // The gaps leave out control codes 0x00-0x1f and 0x7f-0x9f. Keys such as Return (0xff0d) fall
    // through both tests and yield 0, which callers read as "no character".
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        return static_cast<uint32_t>(sym);
    // For example the keysym 0x010020ac gives 0x20ac, the euro sign.
    if ((sym & 0xff000000) == 0x01000000)
        return static_cast<uint32_t>(sym & 0x00ffffff);
    return 0;
}

// Writes one code point and returns its length in bytes; out needs room for 4 and gets no
// terminator. For example 0xe9 becomes c3 a9, and 0x20ac becomes e2 82 ac. A result of 0 means the
// value cannot be encoded and out was left untouched.
size_t encodeUtf8(uint32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xc0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3f));
        return 2;
    }
    if (c < 0x10000) {
        // Surrogate halves are not characters of their own, and UTF-8 does not allow them.
        if (c >= 0xd800 && c < 0xe000)
            return 0;
        out[0] = static_cast<char>(0xe0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out[2] = static_cast<char>(0x80 | (c & 0x3f));
        return 3;
    }
    if (c < 0x110000) {
        out[0] = static_cast<char>(0xf0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out[3] = static_cast<char>(0x80 | (c & 0x3f));
        return 4;
    }
    return 0;
}

// Lock, Num Lock and the other X modifier bits are dropped, so a shortcut compares equal whether
// or not those locks are on.
uint32_t modifiersOf(unsigned int state)
{
    uint32_t m = 0;
    if (state & ShiftMask)
        m |= kShift;
    if (state & ControlMask)
        m |= kCtrl;
    if (state & Mod1Mask)
        m |= kAlt;
    return m;
}

class X11View final : public NativeView {
public:
    explicit X11View(EventHandler handler) : handler_(std::move(handler)) {}
    // On a realized view this still delivers Unrealize, so whatever the handler refers to must
    // outlive the view.
    ~X11View() override { unrealize(); }

    bool realize(uintptr_t parent, int width, int height, const char* title) override;
    void unrealize() override;
    bool realized() const override { return window_ != 0; }
    void show() override;
    void hide() override;
    bool visible() const override { return mapped_ && !gone_; }
    void setSize(int width, int height) override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void redraw() override;
    void presentBox(const PixelBox& box) override { box_ = box, boxGiven_ = true; }
    PresentPath presentPath() const override
    {
        return copySubBuffer_ ? PresentPath::CopySubBuffer : PresentPath::WholeSwap;
    }
    void pumpEvents() override;
    void grabFocus() override;
    bool hasFocus() const override;
    void returnFocus() override;
    double clock() const override { return monotonicSeconds(); }
    std::string clipboardText() override;
    void acceptFiles(const DropRoutes* routes) override;
    uintptr_t handle() const override { return window_; }

private:
    // Filled by position in realize(), so a new member has to be added at the same place in both
    // lists.
    struct Atoms {
        Atom clipboard, utf8String, targets, incr, selectionData;
        Atom xdndAware, xdndEnter, xdndPosition, xdndStatus, xdndLeave, xdndDrop, xdndFinished;
        Atom xdndSelection, xdndTypeList, xdndActionCopy, uriList;
    };

    bool createContext(GLXFBConfig config);
    bool deliver(const ViewEvent& event) { return handler_(event); }
    void dispatch(XEvent& event);
    void onKey(XKeyEvent& key);
    void passToParent(XKeyEvent key);
    void onClientMessage(const XClientMessageEvent& message);
    void onDropData(const XSelectionEvent& selection);
    void finishDrop();
    bool sendToSource(Atom message, long flags, long data2, long data4); // false: the source is gone
    void sendStatus(bool accept);
    void sendFinished(bool accepted);
    void endDrag();
    bool readProperty(Window window, Atom property, Atom& type, std::string& bytes);
    bool waitForSelection(Window window, Atom selection, XEvent& out);

    EventHandler handler_;
    std::vector<unsigned> passedKeys_; // keys pressed that went to the parent: their releases follow
    Display* display_ = nullptr;
    Window parent_ = 0;
    Window window_ = 0;
    Colormap colormap_ = 0;
    GLXContext context_ = nullptr;
    Atoms atoms_{};
    int width_ = 0;
    int height_ = 0;
    bool mapped_ = false;
    bool exposePending_ = false;
    CopySubBuffer copySubBuffer_ = nullptr; // GLX_MESA_copy_sub_buffer, when the screen offers it
    PixelBox box_;
    bool boxGiven_ = false;
    bool pointerInside_ = false;
    bool gone_ = false; // the host destroyed our window with its own
    void onOurWindow(const std::function<void()>& requests);
    // Requests on a window of another client, which may be gone or may never have existed:
    // false when the server refused them.
    bool onTheirWindow(const std::function<void()>& requests);

    // XDND: the drag in progress.
    const DropRoutes* routes_ = nullptr;
    // Zero means no drag is in progress. Messages and data that come in that state are dropped,
    // apart from an XdndEnter, which starts one.
    Window dragSource_ = 0;
    long dragVersion_ = 0;
    bool dragOffersFiles_ = false;
    // Keeps the file list to one request per drag, though positions arrive many times.
    bool dragDataAsked_ = false;
    // Set once the source has answered, even with a refusal, so the paths may still be empty. It
    // also gates the leave callback: routes that were never shown a path have nothing to undo.
    bool dragDataKnown_ = false;
    bool dragAccepted_ = false;
    // The user let go before the file list arrived; onDropData() then completes the drop.
    bool dropPending_ = false;
    Time dragTime_ = CurrentTime;
    double dragX_ = 0.0;
    double dragY_ = 0.0;
    std::vector<std::string> dragPaths_;
};

// Returns false if the view is already realized, if the parent is 0 or a size is not positive, or
// if a step fails; a failed step closes the connection again, so the call can be repeated. On
// success the window exists but is unmapped until show().
bool X11View::realize(uintptr_t parent, int width, int height, const char* title)
{
    if (window_ || parent == 0 || width <= 0 || height <= 0)
        return false;
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    int screen = DefaultScreen(display_);

    const int attributes[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_X_VISUAL_TYPE,
                              GLX_TRUE_COLOR,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_ALPHA_SIZE,
                              8,
                              GLX_STENCIL_SIZE,
                              8,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display_, screen, attributes, &count);
    // GLX sorts the matching configs by preference, so the first one is taken. The listed sizes
    // are minimums.
    XVisualInfo* visual = count > 0 ? glXGetVisualFromFBConfig(display_, configs[0]) : nullptr;
    if (!visual) {
        if (configs)
            XFree(configs);
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    GLXFBConfig config = configs[0];
    // Frees only the array; the config handle copied out of it stays valid for creating the
    // context.
    XFree(configs);

    // A window whose visual may differ from its parent's needs a colormap made for that visual;
    // inheriting the parent's could be refused with BadMatch.
    colormap_ = XCreateColormap(display_, static_cast<Window>(parent), visual->visual, AllocNone);
    XSetWindowAttributes set{};
    set.colormap = colormap_;
    // Must be set for the same reason: the default border is copied from the parent, which fails
    // when the depths differ.
    set.border_pixel = 0;
    // With no background the server does not fill exposed areas before the view draws, which
    // avoids a flash.
    set.background_pixmap = None;
    set.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask;
    window_ = XCreateWindow(display_, static_cast<Window>(parent), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, visual->depth, InputOutput, visual->visual,
                            CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &set);
    XFree(visual);
    // Kept so that returnFocus() can hand the keyboard back to the host's window.
    parent_ = static_cast<Window>(parent);
    width_ = width;
    height_ = height;
    if (title)
        XStoreName(display_, window_, title);

    // False makes the server create a name it does not know yet, so no member ends up as None
    // merely because no other program used the name first.
    auto atom = [this](const char* name) { return XInternAtom(display_, name, False); };
    atoms_ = {atom("CLIPBOARD"),     atom("UTF8_STRING"),  atom("TARGETS"),        atom("INCR"),
              atom("VEL_SELECTION"), atom("XdndAware"),    atom("XdndEnter"),      atom("XdndPosition"),
              atom("XdndStatus"),    atom("XdndLeave"),    atom("XdndDrop"),       atom("XdndFinished"),
              atom("XdndSelection"), atom("XdndTypeList"), atom("XdndActionCopy"), atom("text/uri-list")};

    if (!createContext(config)) {
        XDestroyWindow(display_, window_);
        XFreeColormap(display_, colormap_);
        XCloseDisplay(display_);
        window_ = 0;
        display_ = nullptr;
        return false;
    }
    XSync(display_, False);
    // createContext() left the context current, so the handler can create its GL objects during
    // this event.
    ViewEvent event;
    event.type = ViewEventType::Realize;
    deliver(event);
    return true;
}

bool X11View::createContext(GLXFBConfig config)
{
    auto create = reinterpret_cast<CreateContextAttribs>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (!create)
        return false;
    const int attributes[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,    3,   GLX_CONTEXT_MINOR_VERSION_ARB, 3, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
    ErrorTrap trap(display_);
    context_ = create(display_, config, nullptr, True, attributes);
    if (trap.failed() || !context_) {
        if (context_)
            glXDestroyContext(display_, context_);
        context_ = nullptr;
        return false;
    }
    if (!glXMakeCurrent(display_, window_, context_)) {
        glXDestroyContext(display_, context_);
        context_ = nullptr;
        return false;
    }
    // The host's timer paces the frames, so a swap must never wait for the display.
    if (auto ext = reinterpret_cast<SwapIntervalExt>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT"))))
        ext(display_, window_, 0);
    else if (auto mesa = reinterpret_cast<SwapIntervalMesa>(
                 glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA"))))
        mesa(0);
    // A frame that changed in a box puts only that box on screen where the window system can
    // copy part of the back buffer; otherwise every frame swaps whole.
    const char* extensions = glXQueryExtensionsString(display_, DefaultScreen(display_));
    if (extensions && extensionListed(extensions, "GLX_MESA_copy_sub_buffer"))
        copySubBuffer_ = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    return true;
}

void X11View::unrealize()
{
    if (!window_)
        return;
    if (dragSource_)
        endDrag();
    {
        ErrorTrap trap(display_);
        // Without its window the context cannot be made current; the Unrealize still comes, so
        // what draws with it lets go (its GL objects go with the context).
        glXMakeCurrent(display_, gone_ ? None : window_, gone_ ? nullptr : context_);
        ViewEvent event;
        event.type = ViewEventType::Unrealize;
        deliver(event);
        glXMakeCurrent(display_, None, nullptr);
        glXDestroyContext(display_, context_);
        context_ = nullptr;
        copySubBuffer_ = nullptr;
        if (!gone_)
            XDestroyWindow(display_, window_);
        XFreeColormap(display_, colormap_);
    }
    XCloseDisplay(display_);
    window_ = 0;
    display_ = nullptr;
    mapped_ = false;
    gone_ = false;
    routes_ = nullptr;
}

// Runs the requests at once and returns after the server has handled them, so callers may capture
// locals by reference. Any error in the batch marks the window as gone, so put in only requests
// that a living window would not refuse.
void X11View::onOurWindow(const std::function<void()>& requests)
{
    // The host may have destroyed its window, and ours with it, before we heard of it: the
    // requests go inside the trap, and an error says our window is gone.
    ErrorTrap trap(display_);
    requests();
    if (trap.failed())
        gone_ = true;
}

// Leaves gone_ alone, as a failure here says nothing about our own window.
bool X11View::onTheirWindow(const std::function<void()>& requests)
{
    ErrorTrap trap(display_);
    requests();
    return !trap.failed();
}

void X11View::show()
{
    if (!window_ || gone_ || mapped_)
        return;
    onOurWindow([&] { XMapWindow(display_, window_); });
    mapped_ = !gone_;
    // Lets the next pumpEvents() draw without waiting for the server's Expose.
    exposePending_ = true;
}

void X11View::hide()
{
    if (!window_ || gone_ || !mapped_)
        return;
    onOurWindow([&] { XUnmapWindow(display_, window_); });
    mapped_ = false;
}

// The new size can be read back at once; a later ConfigureNotify overwrites it with what the
// server reports. Sizes of zero are turned away because X refuses them with an error.
void X11View::setSize(int width, int height)
{
    if (!window_ || gone_ || width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    onOurWindow([&] { XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height)); });
}

void X11View::redraw()
{
    if (!window_ || gone_)
        return;
    // An exposed window may have lost what it showed: that frame goes on screen whole.
    const bool partial = copySubBuffer_ && !exposePending_;
    exposePending_ = false;
    glXMakeCurrent(display_, window_, context_);
    ViewEvent event;
    event.type = ViewEventType::Draw;
    event.partialPresent = partial;
    boxGiven_ = false;
    deliver(event);
    if (!window_ || gone_)
        return;
    if (!partial || !boxGiven_ || box_.covers(width_, height_)) {
        glXSwapBuffers(display_, window_);
        return;
    }
    if (box_.empty())
        return;
    // GLX counts rows from the bottom.
    copySubBuffer_(display_, window_, box_.left, height_ - box_.bottom, box_.width(), box_.height());
}

void X11View::pumpEvents()
{
    if (!window_)
        return;
    // window_ is tested again each time because a handler may unrealize the view from within an
    // event, which closes display_.
    while (window_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(event);
    }
    // Drawing waits until the queue is empty, so a burst of exposes costs one frame. While the
    // view is unmapped the request stays pending.
    if (window_ && exposePending_ && mapped_)
        redraw();
}

void X11View::dispatch(XEvent& event)
{
    ViewEvent out;
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0)
            exposePending_ = true;
        return;
    case MapNotify:
        exposePending_ = true;
        return;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_)
            gone_ = true;
        return;
    case ConfigureNotify:
        width_ = event.xconfigure.width;
        height_ = event.xconfigure.height;
        return;
    case FocusOut:
        // NotifyPointer only says the focus, held by an ancestor (the host's window), no longer
        // reaches the child through the pointer; it is what the child's own grab for a text
        // entry brings, not a loss of its focus.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyPointer)
            return;
        out.type = ViewEventType::FocusLost;
        deliver(out);
        return;
    case KeyPress:
        onKey(event.xkey);
        return;
    case KeyRelease:
        if (std::erase(passedKeys_, event.xkey.keycode) > 0)
            passToParent(event.xkey);
        return;
    case EnterNotify:
    case LeaveNotify:
        if (event.xcrossing.mode != NotifyNormal)
            return;
        pointerInside_ = event.type == EnterNotify;
        out.type = pointerInside_ ? ViewEventType::PointerEnter : ViewEventType::PointerLeave;
        out.x = event.xcrossing.x;
        out.y = event.xcrossing.y;
        out.modifiers = modifiersOf(event.xcrossing.state);
        deliver(out);
        return;
    case ButtonPress:
    case ButtonRelease: {
        unsigned b = event.xbutton.button;
        out.x = event.xbutton.x;
        out.y = event.xbutton.y;
        out.modifiers = modifiersOf(event.xbutton.state);
        if (b == Button4 || b == Button5) {
            // The wheel arrives as buttons 4 (away from the user) and 5; each press is a notch.
            if (event.type == ButtonRelease)
                return;
            out.type = ViewEventType::Scroll;
            out.scroll = b == Button4 ? 1.0 : -1.0;
            deliver(out);
            return;
        }
        out.button = b == Button1   ? Button::Primary
                     : b == Button3 ? Button::Secondary
                     : b == Button2 ? Button::Middle
                                    : Button::Other;
        if (out.button == Button::Other)
            return;
        out.type = event.type == ButtonPress ? ViewEventType::ButtonDown : ViewEventType::ButtonUp;
        deliver(out);
        return;
    }
    case MotionNotify:
        out.type = ViewEventType::PointerMove;
        out.x = event.xmotion.x;
        out.y = event.xmotion.y;
        out.modifiers = modifiersOf(event.xmotion.state);
        deliver(out);
        return;
    // A drag's answers make requests on our window, which the host may have destroyed with its
    // own before we heard of it.
    case ClientMessage:
        if (!gone_)
            onOurWindow([&] { onClientMessage(event.xclient); });
        return;
    case SelectionNotify:
        if (event.xselection.selection == atoms_.xdndSelection && !gone_)
            onOurWindow([&] { onDropData(event.xselection); });
        return;
    default:
        return;
    }
}

void X11View::onKey(XKeyEvent& key)
{
    ViewEvent out;
    out.type = ViewEventType::KeyDown;
    out.modifiers = modifiersOf(key.state);
    KeySym plain = XLookupKeysym(&key, 0);
    switch (plain) {
    case XK_BackSpace:
        out.key = Key::Backspace;
        break;
    case XK_Tab:
    case XK_ISO_Left_Tab:
        out.key = Key::Tab;
        break;
    case XK_Return:
        out.key = Key::Enter;
        break;
    case XK_KP_Enter:
        out.key = Key::KeypadEnter;
        break;
    case XK_Escape:
        out.key = Key::Escape;
        break;
    case XK_Up:
        out.key = Key::Up;
        break;
    case XK_Down:
        out.key = Key::Down;
        break;
    default:
        out.character = keysymCharacter(plain);
        out.key = out.character ? Key::Character : Key::Other;
        break;
    }
    if (!deliver(out)) {
        passToParent(key);
        return;
    }
    if (!window_ || (key.state & (ControlMask | Mod1Mask)))
        return;
    // The character the key types with the modifiers held (Shift, Caps Lock, Num Lock).
    char latin[8];
    KeySym typed = NoSymbol;
    XLookupString(&key, latin, sizeof latin, &typed, nullptr);
    uint32_t c = keysymCharacter(typed);
    if (c < 0x20 || c == 0x7f)
        return;
    char utf8[4];
    size_t n = encodeUtf8(c, utf8);
    if (n == 0)
        return;
    ViewEvent text;
    text.type = ViewEventType::Text;
    text.modifiers = out.modifiers;
    text.text = std::string_view(utf8, n);
    deliver(text);
}

// X gives a key to the deepest window under the pointer that asked for keys, inside the focus
// window: our view, while the host keeps the focus on its own window around it. What the editor
// does not use goes on as if the view had never asked, so the host's shortcuts stay in reach.
void X11View::passToParent(XKeyEvent key)
{
    if (!parent_ || gone_)
        return;
    if (key.type == KeyPress)
        passedKeys_.push_back(key.keycode);
    const long mask = key.type == KeyPress ? KeyPressMask : KeyReleaseMask;
    onTheirWindow([&] {
        Window child = 0;
        XTranslateCoordinates(display_, window_, parent_, key.x, key.y, &key.x, &key.y, &child);
        key.window = parent_;
        key.subwindow = None;
        // Propagated as the server would: to the nearest ancestor where someone asked for keys.
        XSendEvent(display_, parent_, True, mask, reinterpret_cast<XEvent*>(&key));
        XFlush(display_);
    });
}

void X11View::grabFocus()
{
    if (!window_ || gone_ || !mapped_)
        return;
    // Refused (BadMatch) while the host keeps its window unmapped, which hides ours: no error
    // to end the host for, and no sign that our window is gone.
    ErrorTrap trap(display_);
    // With RevertToParent the focus passes to the host's window if ours stops being viewable.
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
}

bool X11View::hasFocus() const
{
    if (!window_)
        return false;
    Window focus = 0;
    int revert = 0;
    // Asks the server each time instead of tracking focus events, at the cost of a round trip.
    XGetInputFocus(display_, &focus, &revert);
    return focus == window_;
}

void X11View::returnFocus()
{
    if (!window_ || gone_)
        return;
    // The host's window may be unmapped or already destroyed.
    onTheirWindow([&] { XSetInputFocus(display_, parent_, RevertToParent, CurrentTime); });
}

// Reads the whole property in chunks of up to 65536 units (256 KiB) and does not delete it. A
// property that does not exist gives true with empty bytes and type None, so callers must be ready
// for an empty result.
bool X11View::readProperty(Window window, Atom property, Atom& type, std::string& bytes)
{
    bytes.clear();
    long offset = 0;
    for (;;) {
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Lengths and offsets count 32-bit units.
        if (XGetWindowProperty(display_, window, property, offset, 65536, False, AnyPropertyType, &type, &format,
                               &items, &after, &data) != Success)
            return false;
        // Xlib hands 32-bit items over as longs, but the server counts them as 4 bytes each.
        size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        if (data) {
            bytes.append(reinterpret_cast<const char*>(data), items * unit);
            XFree(data);
        }
        if (after == 0)
            return true;
        // Advances in 32-bit units whatever the format: a full chunk of 262144 byte items moves by
        // 262144 * 1 / 4 = 65536, and so does one of 65536 items of 32 bits.
        offset += static_cast<long>(items * static_cast<unsigned long>(format / 8) / 4);
        // Stops a property that has more to come after 16 MiB were collected; the caller then sees
        // a failed read.
        if (bytes.size() > (16u << 20))
            return false;
    }
}

bool X11View::waitForSelection(Window window, Atom selection, XEvent& out)
{
    // A paste waits at most a moment for the owner; events of other kinds stay queued.
    const double deadline = monotonicSeconds() + 0.5;
    for (;;) {
        while (XCheckTypedWindowEvent(display_, window, SelectionNotify, &out)) {
            if (out.xselection.selection == selection)
                return true;
            if (out.xselection.selection == atoms_.xdndSelection && !gone_)
                onOurWindow([&] { onDropData(out.xselection); });
        }
        double left = deadline - monotonicSeconds();
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left * 1000) + 1);
    }
}

std::string X11View::clipboardText()
{
    if (!window_ || gone_ || XGetSelectionOwner(display_, atoms_.clipboard) == None)
        return {};
    for (Atom target : {atoms_.utf8String, static_cast<Atom>(XA_STRING)}) {
        onOurWindow([&] {
            XDeleteProperty(display_, window_, atoms_.selectionData);
            XConvertSelection(display_, atoms_.clipboard, target, atoms_.selectionData, window_, CurrentTime);
        });
        if (gone_)
            return {};
        XEvent event;
        if (!waitForSelection(window_, atoms_.clipboard, event))
            return {};
        if (event.xselection.property == None)
            continue;
        Atom type = None;
        std::string bytes;
        bool read = readProperty(window_, atoms_.selectionData, type, bytes);
        XDeleteProperty(display_, window_, atoms_.selectionData);
        // Transfers in pieces (INCR) are for large selections, not for a typed value.
        if (!read || type == atoms_.incr)
            return {};
        if (target == atoms_.utf8String)
            return bytes;
        std::string utf8;
        for (unsigned char c : bytes) {
            char buffer[4];
            utf8.append(buffer, encodeUtf8(c, buffer));
        }
        return utf8;
    }
    return {};
}

// Keeps the pointer and not a copy, so the routes must stay alive until this is called with null
// or the view is unrealized. It needs a realized view; earlier calls are ignored.
void X11View::acceptFiles(const DropRoutes* routes)
{
    if (!window_)
        return;
    routes_ = routes;
    if (gone_)
        return;
    onOurWindow([&] {
        if (routes) {
            // Xlib takes 32-bit property items as longs, so the version must be a long even where
            // that has 64 bits.
            long version = 5;
            XChangeProperty(display_, window_, atoms_.xdndAware, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&version), 1);
        } else {
            // Sources look for this property before they offer a drag, so without it they pass the
            // window over.
            XDeleteProperty(display_, window_, atoms_.xdndAware);
        }
    });
}

// Follows the protocol's order: Enter starts a drag, Position repeats, and Leave or Drop ends it.
// The file list is fetched separately and may arrive before or after the drop, which the drag
// flags keep track of.
void X11View::onClientMessage(const XClientMessageEvent& message)
{
    if (message.format != 32)
        return;
    const long* l = message.data.l;
    Window source = static_cast<Window>(l[0]);
    if (message.message_type == atoms_.xdndEnter) {
        // A new Enter while a drag is still open means the old one ended without a word, so its
        // widget is released first.
        if (dragSource_)
            endDrag();
        dragSource_ = source;
        // The top byte is the version and the lowest bit says whether the types are in a property:
        // 0x05000001 means version 5 with a list. Without that bit up to three types sit in the
        // message itself.
        dragVersion_ = (l[1] >> 24) & 0xff;
        dragOffersFiles_ = false;
        if (l[1] & 1) {
            Atom type = None;
            std::string bytes;
            bool read = false;
            if (!onTheirWindow([&] { read = readProperty(source, atoms_.xdndTypeList, type, bytes); })) {
                // No such window: a source that vanished, or never was, is ignored.
                dragSource_ = 0;
                return;
            }
            if (read) {
                // readProperty() stores 32-bit items as longs, so the list is walked in steps of
                // sizeof(long).
                const auto* list = reinterpret_cast<const long*>(bytes.data());
                for (size_t i = 0; i < bytes.size() / sizeof(long); ++i)
                    dragOffersFiles_ = dragOffersFiles_ || static_cast<Atom>(list[i]) == atoms_.uriList;
            }
        } else {
            for (int i = 2; i < 5; ++i)
                dragOffersFiles_ = dragOffersFiles_ || static_cast<Atom>(l[i]) == atoms_.uriList;
        }
        dragDataAsked_ = dragDataKnown_ = dragAccepted_ = dropPending_ = false;
        dragPaths_.clear();
        return;
    }
    // Past this point only the source that opened the current drag is heard.
    if (source != dragSource_ || !dragSource_)
        return;
    if (message.message_type == atoms_.xdndPosition) {
        // Root coordinates are packed as x in the upper and y in the lower 16 bits: 0x012c00c8 is
        // 300, 200. They are then translated into the view's own coordinates.
        int rootX = static_cast<int>((l[2] >> 16) & 0xffff);
        int rootY = static_cast<int>(l[2] & 0xffff);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, DefaultRootWindow(display_), window_, rootX, rootY, &x, &y, &child);
        dragX_ = x;
        dragY_ = y;
        // The time stamp came with version 1 of the protocol; older sources send none.
        dragTime_ = dragVersion_ >= 1 ? static_cast<Time>(l[3]) : CurrentTime;
        if (dragOffersFiles_ && !dragDataAsked_) {
            // The paths decide whether a widget takes them, so they are fetched at once.
            dragDataAsked_ = true;
            XConvertSelection(display_, atoms_.xdndSelection, atoms_.uriList, atoms_.selectionData, window_, dragTime_);
            XFlush(display_);
        }
        if (dragDataKnown_ && routes_ && routes_->over && !dragPaths_.empty())
            dragAccepted_ = routes_->over(dragX_, dragY_, dragPaths_);
        // Each position is answered even while the file list is missing; until then the answer is
        // a refusal.
        sendStatus(dragAccepted_);
        return;
    }
    if (message.message_type == atoms_.xdndLeave) {
        if (dragDataKnown_ && routes_ && routes_->leave)
            routes_->leave();
        dragSource_ = 0;
        dragPaths_.clear();
        return;
    }
    if (message.message_type == atoms_.xdndDrop) {
        dragTime_ = static_cast<Time>(l[2]);
        // The source waits for a reply after a drop, so one without files is declined explicitly.
        if (!dragOffersFiles_) {
            sendFinished(false);
            dragSource_ = 0;
            return;
        }
        if (dragDataKnown_) {
            finishDrop();
            return;
        }
        // The data is still on its way: the drop completes when it arrives.
        dropPending_ = true;
        // A drop can come without any position before it, and then nothing has asked for the data
        // yet.
        if (!dragDataAsked_) {
            dragDataAsked_ = true;
            XConvertSelection(display_, atoms_.xdndSelection, atoms_.uriList, atoms_.selectionData, window_, dragTime_);
            XFlush(display_);
        }
    }
}

void X11View::onDropData(const XSelectionEvent& selection)
{
    if (!dragSource_)
        return;
    // Set even when the source refused, so a drop that follows is finished with no paths instead
    // of waiting for more data.
    dragDataKnown_ = true;
    dragPaths_.clear();
    if (selection.property != None) {
        Atom type = None;
        std::string bytes;
        if (readProperty(window_, selection.property, type, bytes) && type != atoms_.incr)
            dragPaths_ = pathsFromUriList(bytes);
        XDeleteProperty(display_, window_, selection.property);
    }
    if (dropPending_) {
        finishDrop();
        return;
    }
    if (routes_ && routes_->over && !dragPaths_.empty())
        dragAccepted_ = routes_->over(dragX_, dragY_, dragPaths_);
    // Sent without a new position, so the source learns the answer even if the pointer rests.
    sendStatus(dragAccepted_);
}

// Delivers the paths at the last known position and reports back whether or not they were taken. A
// drop ends the drag without the leave callback, so the drop route has to clear its own highlight.
void X11View::finishDrop()
{
    bool accepted = false;
    if (routes_ && routes_->drop && !dragPaths_.empty())
        accepted = routes_->drop(dragX_, dragY_, dragPaths_);
    sendFinished(accepted);
    dragSource_ = 0;
    dragPaths_.clear();
}

// Index 3 is left zero. In a status message indices 2 and 3 describe a rectangle, which stays
// empty; in a finished message index 2 is the action.
bool X11View::sendToSource(Atom message, long flags, long data2, long data4)
{
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display_;
    reply.xclient.window = dragSource_;
    reply.xclient.message_type = message;
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = static_cast<long>(window_);
    reply.xclient.data.l[1] = flags;
    reply.xclient.data.l[2] = data2;
    reply.xclient.data.l[4] = data4;
    return onTheirWindow([&] { XSendEvent(display_, dragSource_, False, NoEventMask, &reply); });
}

void X11View::sendStatus(bool accept)
{
    // Bit 1: keep sending positions, since the widget under the pointer decides.
    // A source that went away mid-drag takes its drag with it.
    if (!sendToSource(atoms_.xdndStatus, (accept ? 1 : 0) | 2, 0,
                      accept ? static_cast<long>(atoms_.xdndActionCopy) : None))
        endDrag();
}

void X11View::sendFinished(bool accepted)
{
    const long action = accepted ? static_cast<long>(atoms_.xdndActionCopy) : None;
    // The result is ignored because the callers clear the drag right after, whether or not the
    // source is still there.
    sendToSource(atoms_.xdndFinished, accepted ? 1 : 0, action, 0);
}

// Drops the drag on our side only and sends the source nothing.
void X11View::endDrag()
{
    if (dragDataKnown_ && routes_ && routes_->leave)
        routes_->leave();
    dragSource_ = 0;
    dragPaths_.clear();
}

} // namespace

// Opens no X connection; that waits for realize(), so creating a view works without a display.
std::unique_ptr<NativeView> NativeView::create(EventHandler handler)
{
    return std::make_unique<X11View>(std::move(handler));
}

} // namespace vel::platform
