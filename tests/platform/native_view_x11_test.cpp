// The X11 child view on a private Xvfb: a real GLX context, events made with XTest, the
// CLIPBOARD selection served by another client, and an XDND drag played by a fake source.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "tests/support/wait_until.h"
#include "tests/support/x_server.h"
#include "vel/platform/gl_loader.h"
#include "vel/platform/native_view.h"

namespace vel::platform {
namespace {

// A copy of a ViewEvent that owns its text, so tests can look at it after the callback has
// returned.
struct Recorded {
    ViewEventType type;
    double x, y;
    uint32_t modifiers;
    Button button;
    double scroll;
    Key key;
    uint32_t character;
    std::string text;
};

// The parent's place on the root window. The view sits at the parent's origin, so root coordinates
// for XTest are these plus the view's own pixels.
constexpr int kParentX = 40;
constexpr int kParentY = 30;

class X11ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vel::testing::startXServer()) << "Xvfb could not start";
        host = XOpenDisplay(nullptr);
        ASSERT_NE(host, nullptr);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        parent = XCreateWindow(host, DefaultRootWindow(host), kParentX, kParentY, 400, 300, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(host, parent);
        XSync(host, False);
        view = NativeView::create([this](const ViewEvent& e) {
            onEvent(e);
            return true;
        });
        ASSERT_TRUE(view->realize(parent, 200, 100, "test view"));
        view->show();
        ASSERT_TRUE(pumpUntil([&] { return exposes > 0; })) << "the view never drew";
        events.clear();
    }

    void TearDown() override
    {
        // The view goes first, while the host's connection and the members its callback writes to
        // are still there.
        view.reset();
        if (host) {
            // Zero when the test has destroyed the window itself; a second destroy would raise an
            // X error.
            if (parent)
                XDestroyWindow(host, parent);
            XCloseDisplay(host);
        }
    }

    void onEvent(const ViewEvent& e)
    {
        if (e.type == ViewEventType::Realize)
            glReady = loadGlFunctions();
        if (e.type == ViewEventType::Draw) {
            ++exposes;
            if (glReady) {
                glViewport(0, 0, view->width(), view->height());
                glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                // Reads one pixel back inside the draw callback, giving the colour as rendered,
                // apart from what later reaches the screen.
                glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, backPixel);
            }
        }
        events.push_back({e.type, e.x, e.y, e.modifiers, e.button, e.scroll, e.key, e.character, std::string(e.text)});
    }

    // Repeats until done() holds and returns whether it did. Each round first sends the host's
    // queued requests, XTest events among them, and waits for the server to handle them, then lets
    // the view read its own connection. XSync with False keeps the host's queued events.
    template <typename Done> bool pumpUntil(Done done)
    {
        return vel::testing::waitUntil(done, [&] {
            XSync(host, False);
            view->pumpEvents();
        });
    }

    // Searches from the newest event back. The pointer leads into `events`, so it is good only
    // until the vector is cleared or grows with the next pump.
    const Recorded* last(ViewEventType type) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == type)
                return &*it;
        return nullptr;
    }

    Display* host = nullptr;
    Window parent = 0;
    std::unique_ptr<NativeView> view;
    std::vector<Recorded> events;
    // Counts draws apart from `events`, so clearing the records does not lose them.
    int exposes = 0;
    bool glReady = false;
    uint8_t backPixel[4] = {};
};

TEST_F(X11ViewTest, CoreContextDrawsIntoAChildOfTheHostWindow)
{
    ASSERT_TRUE(glReady);
    // These queries run outside a draw callback and count on the view's context being current.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // atof stops at the first character that cannot belong to the number, so a string such as "4.5
    // (Core Profile)" reads as 4.5.
    EXPECT_GE(std::atof(version), 3.3) << version;
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_EQ(backPixel[0], 255);
    EXPECT_EQ(backPixel[1], 0);

    Window root = 0, parentOfView = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(host, static_cast<Window>(view->handle()), &root, &parentOfView, &children, &count);
    // Only the parent is wanted, but XQueryTree allocates the child list and the caller has to
    // free it.
    if (children)
        XFree(children);
    EXPECT_EQ(parentOfView, parent);

    // What the swap put on screen, read back through the host's connection, which may see it a
    // moment after the view's own.
    auto shown = [&] { return vel::testing::screenPixel(host, kParentX + 10, kParentY + 10); };
    // The result is not checked here because the expectation that follows prints the pixel
    // actually seen.
    pumpUntil([&] { return shown() == 0xff0000u; });
    EXPECT_EQ(shown(), 0xff0000u);

    // The view's requests travel on its own connection, so the host's sees them a moment later.
    XWindowAttributes a{};
    auto attributes = [&] {
        XGetWindowAttributes(host, static_cast<Window>(view->handle()), &a);
        return a;
    };
    view->setSize(300, 150);
    // The call on the left refills `a` before the right side reads it, so width and height come
    // from one query.
    EXPECT_TRUE(pumpUntil([&] { return attributes().width == 300 && a.height == 150; })) << a.width << "x" << a.height;
    view->hide();
    // The view's own flag changes at once, while the server's map state has to be waited for.
    EXPECT_FALSE(view->visible());
    EXPECT_TRUE(pumpUntil([&] { return attributes().map_state == IsUnmapped; }));
}

TEST_F(X11ViewTest, HostDestroyingItsWindowFirstIsSurvived)
{
    // Hosts may destroy their window, and with it ours, before closing the editor. Xlib's default
    // answer to the errors that follow would end the host's process.
    XDestroyWindow(host, parent);
    XSync(host, False);
    // Tells TearDown that the window is already gone.
    parent = 0;
    pumpUntil([&] { return !view->visible(); });
    EXPECT_FALSE(view->visible());
    // Both calls now concern a window that the server no longer has, and must pass without ending
    // the process.
    view->redraw();
    view->setSize(10, 10);
    // From here only what unrealize itself reports is counted.
    events.clear();
    view->unrealize();
    EXPECT_FALSE(view->realized());
    ASSERT_EQ(events.size(), 1u) << "what draws still lets go of the context";
    EXPECT_EQ(events[0].type, ViewEventType::Unrealize);
}

// Focus asked for while the host keeps its window unmapped, or given back to a window the host
// has just destroyed: the server refuses, and the host (without an error handler) goes on.
TEST_F(X11ViewTest, FocusRequestsTheServerRefusesAreSurvived)
{
    XUnmapWindow(host, parent);
    XSync(host, False);
    // X answers a focus request for a window that is not viewable with a BadMatch error, whose
    // default handler exits the process.
    view->grabFocus();
    view->returnFocus();
    XMapWindow(host, parent);
    XSync(host, False);
    // Without the reset, the draw counted in SetUp would satisfy the wait at once.
    exposes = 0;
    ASSERT_TRUE(pumpUntil([&] { return exposes > 0; })) << "the view draws again once shown";
    EXPECT_TRUE(view->visible());

    XDestroyWindow(host, parent);
    XSync(host, False);
    parent = 0;
    view->returnFocus();
    EXPECT_TRUE(pumpUntil([&] { return !view->visible(); }));
}

TEST_F(X11ViewTest, PointerEventsArriveInViewPixels)
{
    // Root position (70, 50) is (30, 20) in the view. The -1 means the screen the pointer is
    // already on.
    XTestFakeMotionEvent(host, -1, kParentX + 30, kParentY + 20, CurrentTime);
    ASSERT_TRUE(pumpUntil([&] { return last(ViewEventType::PointerMove) != nullptr; }));
    EXPECT_NE(last(ViewEventType::PointerEnter), nullptr);
    EXPECT_EQ(last(ViewEventType::PointerMove)->x, 30);
    EXPECT_EQ(last(ViewEventType::PointerMove)->y, 20);

    struct ButtonCase {
        unsigned xButton;
        ViewEventType type;
        Button button;
        double scroll;
    };
    // The core protocol has no wheel events: a notch up is a press and release of button 4, a
    // notch down of button 5. The view has to turn the press into one Scroll of +1 or -1 and
    // report nothing for the release.
    const ButtonCase cases[] = {
        {1, ViewEventType::ButtonDown, Button::Primary, 0},
        {3, ViewEventType::ButtonDown, Button::Secondary, 0},
        {4, ViewEventType::Scroll, Button::Other, 1},
        {5, ViewEventType::Scroll, Button::Other, -1},
    };
    for (const ButtonCase& c : cases) {
        events.clear();
        XTestFakeButtonEvent(host, c.xButton, True, CurrentTime);
        XTestFakeButtonEvent(host, c.xButton, False, CurrentTime);
        ASSERT_TRUE(pumpUntil([&] { return last(c.type) != nullptr; })) << c.xButton;
        // Used up before the next pump, which may move the vector's storage and leave `e`
        // dangling.
        const Recorded* e = last(c.type);
        EXPECT_EQ(e->button, c.button) << c.xButton;
        EXPECT_EQ(e->scroll, c.scroll) << c.xButton;
        EXPECT_EQ(e->x, 30);
        if (c.type == ViewEventType::ButtonDown) {
            // The release was sent with the press, but may be read in a later round, so it gets a
            // wait of its own.
            ASSERT_TRUE(pumpUntil([&] { return last(ViewEventType::ButtonUp) != nullptr; }));
            EXPECT_EQ(last(ViewEventType::ButtonUp)->button, c.button);
        } else {
            // Pointer motions after the notch mark the end of what it brought: all of it is in
            // once they are seen, and the pointer is back for the next case.
            XTestFakeMotionEvent(host, -1, kParentX + 31, kParentY + 20, CurrentTime);
            // The pointer already stands at 30, and a move to the same place need not produce an
            // event; hence the detour over 31.
            XTestFakeMotionEvent(host, -1, kParentX + 30, kParentY + 20, CurrentTime);
            ASSERT_TRUE(pumpUntil([&] {
                return last(ViewEventType::PointerMove) && last(ViewEventType::PointerMove)->x == 30;
            }));
            EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                    [](const Recorded& r) { return r.type == ViewEventType::Scroll; }),
                      1)
                << "one notch, one scroll";
            EXPECT_EQ(last(ViewEventType::ButtonUp), nullptr) << "a wheel notch is no button release";
        }
    }

    events.clear();
    // x = 300 is still inside the 400 pixel parent but beyond the 200 pixel view.
    XTestFakeMotionEvent(host, -1, kParentX + 300, kParentY + 20, CurrentTime);
    EXPECT_TRUE(pumpUntil([&] { return last(ViewEventType::PointerLeave) != nullptr; }));
}

TEST_F(X11ViewTest, KeysCarryModifiersAndTypedTextComesAsUtf8)
{
    XTestFakeMotionEvent(host, -1, kParentX + 30, kParentY + 20, CurrentTime);
    view->grabFocus();
    ASSERT_TRUE(pumpUntil([&] { return view->hasFocus(); }));

    // XTest takes keycodes, so each keysym is looked up in the server's current keyboard mapping.
    auto code = [&](KeySym sym) { return XKeysymToKeycode(host, sym); };
    struct KeyCase {
        KeySym sym;
        KeySym modifier; // NoSymbol for none
        Key key;
        uint32_t character;
        uint32_t modifiers;
        const char* text; // null: no text event
    };
    // `character` names the key without Shift, while `text` is what gets typed: Shift with a gives
    // 'a' and kShift, but the text "A". Ctrl with z keeps its character and types nothing, and the
    // named keys have neither.
    const KeyCase cases[] = {
        {XK_a, NoSymbol, Key::Character, 'a', 0, "a"},
        {XK_a, XK_Shift_L, Key::Character, 'a', kShift, "A"},
        {XK_z, XK_Control_L, Key::Character, 'z', kCtrl, nullptr},
        {XK_comma, NoSymbol, Key::Character, ',', 0, ","},
        {XK_Escape, NoSymbol, Key::Escape, 0, 0, nullptr},
        {XK_Return, NoSymbol, Key::Enter, 0, 0, nullptr},
        {XK_KP_Enter, NoSymbol, Key::KeypadEnter, 0, 0, nullptr},
        {XK_BackSpace, NoSymbol, Key::Backspace, 0, 0, nullptr},
        {XK_Up, NoSymbol, Key::Up, 0, 0, nullptr},
    };
    for (const KeyCase& c : cases) {
        events.clear();
        // The modifier goes down before the key and up after it, so the key press carries it and
        // the next case starts without it.
        if (c.modifier != NoSymbol)
            XTestFakeKeyEvent(host, code(c.modifier), True, CurrentTime);
        XTestFakeKeyEvent(host, code(c.sym), True, CurrentTime);
        XTestFakeKeyEvent(host, code(c.sym), False, CurrentTime);
        if (c.modifier != NoSymbol)
            XTestFakeKeyEvent(host, code(c.modifier), False, CurrentTime);
        ASSERT_TRUE(pumpUntil([&] {
            for (const Recorded& e : events)
                if (e.type == ViewEventType::KeyDown && e.key == c.key)
                    return true;
            return false;
        })) << XKeysymToString(c.sym);
        const Recorded* press = nullptr;
        for (const Recorded& e : events)
            if (e.type == ViewEventType::KeyDown && e.key == c.key)
                press = &e;
        EXPECT_EQ(press->character, c.character) << XKeysymToString(c.sym);
        EXPECT_EQ(press->modifiers, c.modifiers) << XKeysymToString(c.sym);
        // No further wait comes before this, so a key's text has to be recorded in the same pump
        // as its KeyDown.
        const Recorded* text = last(ViewEventType::Text);
        if (c.text) {
            ASSERT_NE(text, nullptr) << XKeysymToString(c.sym);
            EXPECT_EQ(text->text, c.text);
        } else {
            EXPECT_EQ(text, nullptr) << XKeysymToString(c.sym);
        }
    }

    events.clear();
    view->returnFocus();
    EXPECT_TRUE(pumpUntil([&] { return last(ViewEventType::FocusLost) != nullptr; }));
    EXPECT_FALSE(view->hasFocus());
}

// Answers a selection request with `bytes` of `type` in the requested property, or refuses it
// (property None) when type is None.
void answerSelection(Display* display, const XSelectionRequestEvent& request, Atom type, const std::string& bytes)
{
    // The requestor matches the reply to its request by these fields, so they are copied back
    // unchanged.
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    if (type != None) {
        // The data must be in the property before the notification goes out, because the requestor
        // reads it as soon as it is told.
        XChangeProperty(display, reply.requestor, request.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        reply.property = request.property;
    }
    // With an empty event mask the server delivers the event to the client that created the
    // requestor window. The flush matters since the caller may send nothing else for a while.
    XSendEvent(display, reply.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

// Another client owning CLIPBOARD, answering UTF8_STRING requests until told to stop.
class ClipboardOwner {
public:
    // The answers come from a thread because clipboardText waits on the test's own thread. The
    // XSync makes the ownership known to the server before the constructor returns, and the thread
    // starts last, so that from then until the join it alone uses the connection.
    explicit ClipboardOwner(std::string text) : text_(std::move(text))
    {
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XSync(display_, False);
        thread_ = std::thread([this] { serve(); });
    }
    ~ClipboardOwner()
    {
        // The thread must have ended before its window and connection are taken away.
        stop_ = true;
        thread_.join();
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

private:
    void serve()
    {
        // XPending does not block, so `stop_` is looked at about once a millisecond even when no
        // request comes.
        while (!stop_) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == SelectionRequest)
                    answerSelection(display_, e.xselectionrequest, e.xselectionrequest.target == utf8_ ? utf8_ : None,
                                    text_);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string text_;
    Display* display_;
    Window window_;
    Atom clipboard_, utf8_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(X11ViewTest, ClipboardTextIsReadAsUtf8AndEmptyWithoutOwner)
{
    // With no owner there is nothing to fetch, and the call has to return with an empty string.
    EXPECT_EQ(view->clipboardText(), "");
    {
        ClipboardOwner owner("-3,5 dB \xC3\xA9");
        EXPECT_EQ(view->clipboardText(), "-3,5 dB \xC3\xA9");
    }
}

TEST_F(X11ViewTest, PasteAfterTheHostDestroyedItsWindowIsEmpty)
{
    ClipboardOwner owner("text");
    XDestroyWindow(host, parent);
    XSync(host, False);
    parent = 0;
    EXPECT_EQ(view->clipboardText(), "");
    EXPECT_FALSE(view->visible()) << "the request the server refused told the view its window is gone";
    EXPECT_TRUE(pumpUntil([&] { return !view->visible(); }));
}

// A drag source on its own connection, speaking XDND version 5 to the view.
class DragSource {
public:
    // Has no thread of its own: requests for the data are answered only inside pump, which a
    // waiting test has to call in each round.
    explicit DragSource(std::string uriList) : uris_(std::move(uriList))
    {
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        auto atom = [this](const char* name) { return XInternAtom(display_, name, False); };
        selection_ = atom("XdndSelection");
        uriType_ = atom("text/uri-list");
        copy_ = atom("XdndActionCopy");
        // The target fetches the files through this selection, so it has to be owned before any
        // drag message is sent.
        XSetSelectionOwner(display_, selection_, window_, CurrentTime);
        XSync(display_, False);
    }
    ~DragSource()
    {
        if (window_)
            XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    void sync() { XSync(display_, False); }

    // The source's window goes, as when the dragging program ends mid-drag; its id.
    Window vanish()
    {
        const Window gone = window_;
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        window_ = 0;
        return gone;
    }

    // A position that names `claimed` as its source, as a message still under way from a source
    // that has gone.
    void positionAs(Window claimed, Window target, int rootX, int rootY)
    {
        const Window own = window_;
        window_ = claimed;
        position(target, rootX, rootY);
        window_ = own;
        XSync(display_, False);
    }

    // The type the data comes back as: the file list, or INCR as a source that sends it in
    // pieces says (a piece of it then looks like a file list, and must not be taken for one).
    void answerAs(const char* type) { answerType_ = XInternAtom(display_, type, False); }

    // An Enter that says "more than three types: read my type list", with `count` types whose
    // last is the file list.
    void enterWithTypeList(Window target, size_t count)
    {
        std::vector<long> fillers(64);
        for (size_t i = 0; i < fillers.size(); ++i)
            fillers[i] = static_cast<long>(XInternAtom(display_, ("x-vel/filler-" + std::to_string(i)).c_str(), False));
        std::vector<long> types(count);
        for (size_t i = 0; i + 1 < count; ++i)
            types[i] = fillers[i % fillers.size()];
        types.back() = static_cast<long>(uriType_);
        // In pieces, each within one request of any server.
        const Atom list = XInternAtom(display_, "XdndTypeList", False);
        for (size_t at = 0; at < count; at += 65536)
            XChangeProperty(display_, window_, list, XA_ATOM, 32, at == 0 ? PropModeReplace : PropModeAppend,
                            reinterpret_cast<unsigned char*>(types.data() + at),
                            static_cast<int>(std::min<size_t>(65536, count - at)));
        XSync(display_, False);
        send(target, "XdndEnter", (5L << 24) | 1, 0, 0, 0);
    }

    // The same, naming a window that does not exist.
    void enterAsBogusWindow(Window target)
    {
        // Creating a window and destroying it again yields an id that surely names nothing.
        Window bogus = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(display_, bogus);
        XSync(display_, False);
        Window real = window_;
        // send writes `window_` into each message as the source, so it is swapped for the two
        // messages and then put back for the destructor.
        window_ = bogus;
        send(target, "XdndEnter", (5L << 24) | 1, 0, 0, 0);
        position(target, kParentX + 5, kParentY + 5);
        window_ = real;
        XSync(display_, False);
    }

    bool targetIsAware(Window target)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, target, XInternAtom(display_, "XdndAware", False), 0, 1, False, XA_ATOM, &type,
                           &format, &items, &after, &data);
        // The property holds one atom-sized number, the XDND version. When it is absent no data
        // comes back and the answer is false.
        bool aware = data && items == 1 && *reinterpret_cast<long*>(data) >= 5;
        if (data)
            XFree(data);
        return aware;
    }

    void send(Window target, const char* message, long l1, long l2, long l3, long l4)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = XInternAtom(display_, message, False);
        e.xclient.format = 32;
        // In each message this source sends, the first field names its window; the other four
        // depend on the message.
        e.xclient.data.l[0] = static_cast<long>(window_);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(display_, target, False, NoEventMask, &e);
        XFlush(display_);
    }
    // Version 5 sits in the top byte. Bit 0 is clear, so the target takes the types from the
    // message itself, here one.
    void enter(Window target) { send(target, "XdndEnter", 5L << 24, static_cast<long>(uriType_), 0, 0); }
    void position(Window target, int rootX, int rootY)
    {
        // Both root coordinates share one field, x in the upper 16 bits: (52, 64) becomes 52 *
        // 65536 + 64 = 3407936. Neither may be negative.
        send(target, "XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
             static_cast<long>(copy_));
    }

    // Serves data requests; records the target's replies.
    void pump()
    {
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type == SelectionRequest) {
                answerSelection(display_, e.xselectionrequest, answerType_ ? answerType_ : uriType_, uris_);
            } else if (e.type == ClientMessage) {
                char* atomName = XGetAtomName(display_, e.xclient.message_type);
                std::string name = atomName ? atomName : "";
                if (atomName)
                    XFree(atomName);
                if (name == "XdndStatus") {
                    ++statuses;
                    statusAccepts = e.xclient.data.l[1] & 1;
                    statusAction = static_cast<Atom>(e.xclient.data.l[4]);
                } else if (name == "XdndFinished") {
                    finished = true;
                    finishedAccepted = e.xclient.data.l[1] & 1;
                }
            }
        }
    }

    int statuses = 0;
    // The acceptance and action are those of the newest status, while `statuses` counts them all.
    bool statusAccepts = false;
    Atom statusAction = None;
    bool finished = false;
    bool finishedAccepted = false;
    Atom copy_;

private:
    std::string uris_;
    Display* display_;
    Window window_;
    Atom selection_, uriType_;
    Atom answerType_ = None;
};

TEST_F(X11ViewTest, XdndDragDeliversLocalPathsToOverLeaveAndDrop)
{
    struct Call {
        std::string what;
        double x, y;
        std::vector<std::string> paths;
    };
    std::vector<Call> calls;
    bool answer = true;
    DropRoutes routes;
    routes.over = [&](double x, double y, const std::vector<std::string>& p) {
        calls.push_back({"over", x, y, p});
        return answer;
    };
    routes.leave = [&] { calls.push_back({"leave", 0, 0, {}}); };
    routes.drop = [&](double x, double y, const std::vector<std::string>& p) {
        calls.push_back({"drop", x, y, p});
        return answer;
    };
    // The view gets the address of a local, and the view outlives this function, so the routes are
    // withdrawn again before the end.
    view->acceptFiles(&routes);
    // The escape is decoded, the localhost form loses its host and the http entry is left out.
    const std::vector<std::string> expected{"/tmp/a b.wav", "/srv/x"};
    const Window target = static_cast<Window>(view->handle());

    // Hovered and dropped, accepted.
    {
        DragSource source("file:///tmp/a%20b.wav\r\nhttp://host/y\r\nfile://localhost/srv/x\r\n");
        ASSERT_TRUE(source.targetIsAware(target));
        source.enter(target);
        source.position(target, kParentX + 12, kParentY + 34);
        // The first status goes out while the paths are still on their way; the widgets'
        // answer comes in the second, which may reach the source a moment after they gave it.
        ASSERT_TRUE(pumpUntil([&] {
            // View and source share this thread, so each round serves the source too; otherwise
            // the view's data request would stay unanswered.
            source.pump();
            return source.statuses >= 2 && !calls.empty();
        }));
        ASSERT_EQ(calls.back().what, "over");
        EXPECT_EQ(calls.back().x, 12);
        EXPECT_EQ(calls.back().y, 34);
        EXPECT_EQ(calls.back().paths, expected);
        EXPECT_TRUE(source.statusAccepts);
        EXPECT_EQ(source.statusAction, source.copy_);
        source.send(target, "XdndDrop", 0, CurrentTime, 0, 0);
        ASSERT_TRUE(pumpUntil([&] {
            source.pump();
            return source.finished;
        }));
        EXPECT_TRUE(source.finishedAccepted);
        ASSERT_EQ(calls.back().what, "drop");
        EXPECT_EQ(calls.back().paths, expected);
    }

    // Refused by the widgets, then the drag leaves.
    calls.clear();
    answer = false;
    {
        DragSource source("file:///tmp/a%20b.wav\r\nfile://localhost/srv/x\r\n");
        source.enter(target);
        source.position(target, kParentX + 5, kParentY + 5);
        ASSERT_TRUE(pumpUntil([&] {
            source.pump();
            return source.statuses >= 2 && !calls.empty();
        }));
        // Two statuses were awaited, so this is the answer that follows the widgets' refusal, with
        // no action named.
        EXPECT_FALSE(source.statusAccepts);
        EXPECT_EQ(source.statusAction, static_cast<Atom>(None));
        source.send(target, "XdndLeave", 0, 0, 0, 0);
        // A Leave gets no reply, so the source need not be pumped. The wait before this one made
        // sure `calls` is not empty.
        ASSERT_TRUE(pumpUntil([&] { return calls.back().what == "leave"; }));
    }

    // Only remote files: nothing reaches the widgets, and the drop is refused.
    calls.clear();
    answer = true;
    {
        DragSource source("file://elsewhere/tmp/a\r\n");
        source.enter(target);
        source.position(target, kParentX + 5, kParentY + 5);
        // The drop follows at once, without waiting for a status, and must still be answered with
        // a finished message.
        source.send(target, "XdndDrop", 0, CurrentTime, 0, 0);
        ASSERT_TRUE(pumpUntil([&] {
            source.pump();
            return source.finished;
        }));
        EXPECT_FALSE(source.finishedAccepted);
        for (const Call& c : calls)
            EXPECT_NE(c.what, "drop");
    }
    view->acceptFiles(nullptr);
    // Withdrawing the routes must also take the awareness property off the window, so that later
    // sources see no target.
    DragSource late("file:///tmp/x\r\n");
    EXPECT_FALSE(late.targetIsAware(target));
}

// The test process installs no X error handler, as some hosts do not: an X error on the view's
// connection would end it. A drag that follows the hostile ones proves the view went on.
class X11DropAgainstHostile : public X11ViewTest {
protected:
    void SetUp() override
    {
        X11ViewTest::SetUp();
        routes.over = [&](double, double, const std::vector<std::string>& p) {
            // The routes accept whatever reaches them, so a refusal seen by a source cannot come
            // from here.
            overs.push_back(p);
            return true;
        };
        routes.leave = [&] { ++leaves; };
        routes.drop = [&](double, double, const std::vector<std::string>&) { return true; };
        view->acceptFiles(&routes);
        target = static_cast<Window>(view->handle());
    }

    // A whole, ordinary drag is hovered and accepted.
    void expectAnOrdinaryDragAccepted()
    {
        // The last entry checked below must come from this drag and not from an earlier one.
        overs.clear();
        DragSource source("file:///tmp/after\r\n");
        source.enter(target);
        source.position(target, kParentX + 5, kParentY + 5);
        // An answer to the hostile drag's data request may still come first and be refused.
        ASSERT_TRUE(pumpUntil([&] {
            source.pump();
            return source.statusAccepts && !overs.empty();
        }));
        EXPECT_EQ(overs.back(), std::vector<std::string>{"/tmp/after"});
    }

    // The source drops; true once the view has answered that it refused the drop.
    bool dropsRefused(DragSource& source)
    {
        source.send(target, "XdndDrop", 0, CurrentTime, 0, 0);
        return pumpUntil([&] {
            source.pump();
            return source.finished;
        }) && !source.finishedAccepted;
    }

    DropRoutes routes;
    std::vector<std::vector<std::string>> overs;
    int leaves = 0;
    Window target = 0;
};

TEST_F(X11DropAgainstHostile, SourceGoneAfterEnterAndPositionIsIgnored)
{
    // Its connection stays, so that the next source's window does not get the same id.
    DragSource source("file:///tmp/gone\r\n");
    source.enter(target);
    source.position(target, kParentX + 5, kParentY + 5);
    // Nothing has been pumped so far, so the view reads both messages when the window they name is
    // already gone.
    source.vanish();
    expectAnOrdinaryDragAccepted();
}

TEST_F(X11DropAgainstHostile, EnterNamingNoWindowIsIgnored)
{
    DragSource source("file:///tmp/bogus\r\n");
    source.enterAsBogusWindow(target);
    expectAnOrdinaryDragAccepted();
    // The view was not pumped before the helper emptied `overs`, so the list also covers whatever
    // the bogus drag might have delivered.
    for (const auto& paths : overs)
        EXPECT_NE(paths, std::vector<std::string>{"/tmp/bogus"});
}

TEST_F(X11DropAgainstHostile, TypeListLongerThanOneReadIsReadWhole)
{
    // More types than one property read brings: the file list, last, must still be seen.
    DragSource source("file:///tmp/many\r\n");
    // 70000 atoms of 4 bytes make a property of 280000 bytes, with the file list in the last four.
    source.enterWithTypeList(target, 70000);
    source.position(target, kParentX + 5, kParentY + 5);
    ASSERT_TRUE(pumpUntil([&] {
        source.pump();
        return source.statuses >= 2 && !overs.empty();
    }));
    EXPECT_TRUE(source.statusAccepts);
    EXPECT_EQ(overs.back(), std::vector<std::string>{"/tmp/many"});
}

TEST_F(X11DropAgainstHostile, HostWindowGoneWithADragUnderWayIsSurvived)
{
    // The drag's messages wait in the view's queue while the host destroys its window, and ours.
    DragSource source("file:///tmp/x\r\n");
    source.enter(target);
    source.position(target, kParentX + 5, kParentY + 5);
    source.sync();
    XDestroyWindow(host, parent);
    XSync(host, False);
    parent = 0;
    EXPECT_TRUE(pumpUntil([&] { return !view->visible(); }));
    view->unrealize();
    EXPECT_FALSE(view->realized());
}

// The widgets heard of the drag's files; then its source goes, and a message of it still under
// way is answered: the refused answer ends the drag for the widgets, and the next one works.
TEST_F(X11DropAgainstHostile, ASourceGoneMidDragEndsItForTheWidgets)
{
    DragSource source("file:///tmp/vanishing\r\n");
    source.enter(target);
    source.position(target, kParentX + 5, kParentY + 5);
    ASSERT_TRUE(pumpUntil([&] {
        source.pump();
        return source.statuses >= 2 && !overs.empty();
    }));
    ASSERT_EQ(leaves, 0);
    const Window gone = source.vanish();
    source.positionAs(gone, target, kParentX + 6, kParentY + 6);
    EXPECT_TRUE(pumpUntil([&] { return leaves == 1; })) << "the widgets still think a drag is over them";
    expectAnOrdinaryDragAccepted();
}

// A type list larger than any real one (past 16 MiB as read) is not read to its end: the file
// list at its very end is never seen, and the drag is refused.
TEST_F(X11DropAgainstHostile, AHugeTypeListIsNotReadWhole)
{
    DragSource source("file:///tmp/huge\r\n");
    source.enterWithTypeList(target, 2200000);
    source.position(target, kParentX + 5, kParentY + 5);
    EXPECT_TRUE(dropsRefused(source));
    for (const auto& paths : overs)
        EXPECT_NE(paths, std::vector<std::string>{"/tmp/huge"});
    expectAnOrdinaryDragAccepted();
}

// Data that comes back as INCR (a transfer in pieces) is not a file list, whatever its bytes.
TEST_F(X11DropAgainstHostile, DataSentInPiecesIsNotTakenForAFileList)
{
    DragSource source("file:///tmp/incr\r\n");
    source.answerAs("INCR");
    source.enter(target);
    source.position(target, kParentX + 5, kParentY + 5);
    EXPECT_TRUE(dropsRefused(source));
    EXPECT_TRUE(overs.empty());
    expectAnOrdinaryDragAccepted();
}

} // namespace
} // namespace vel::platform
