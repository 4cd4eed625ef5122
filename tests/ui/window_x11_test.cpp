// Ivra.clap's editor as a host shows it, on a private Xvfb: the built plug-in loaded through
// clap_entry, embedded in a top-level window, driven by the host's timer and by XTest input.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/gfx/png_reader.h"
#include "tests/support/ivra_under_x.h"
#include "tests/support/scratch.h"
#include "tests/support/wait_until.h"
#include "vel/gfx/palette.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/platform/host_window.h"

namespace vel::testing {
namespace {

// Ivra's layout at zoom 1, in editor pixels.
constexpr int kGainDialX = 96, kGainDialY = 138;
constexpr int kWidthDialX = 322, kWidthDialY = 138;
constexpr int kWidthBoxX = 322, kWidthBoxY = 175;
constexpr int kZoomButtonX = 612, kZoomButtonY = 23;
constexpr uint32_t kGain = 0, kWidth = 2;

// One open editor of one instance inside its own top-level window.
struct OpenEditor {
    OpenEditor(hosting::HostedPlugin& hosted, const clap_plugin* plugin, int x) : hosted(hosted), plugin(plugin)
    {
        gui = static_cast<const clap_plugin_gui*>(plugin->get_extension(plugin, CLAP_EXT_GUI));
        timers = static_cast<const clap_plugin_timer_support*>(plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT));
        EXPECT_TRUE(gui && timers);
        EXPECT_TRUE(gui->create(plugin, CLAP_WINDOW_API_X11, false));
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(gui->get_size(plugin, &w, &h));
        window = platform::HostWindow::create(int(w), int(h), "test host");
        Display* d = XOpenDisplay(nullptr);
        XMoveWindow(d, Window(window->handle()), x, 0);
        XSync(d, False);
        XCloseDisplay(d);
        clap_window parent{};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window->handle();
        EXPECT_TRUE(gui->set_parent(plugin, &parent));
        EXPECT_TRUE(gui->show(plugin));
    }
    ~OpenEditor()
    {
        gui->destroy(plugin);
        window.reset();
    }
    void tick()
    {
        window->pump();
        for (const auto& timer : std::vector<hosting::HostRecord::Timer>(hosted.hostRecord().timers))
            timers->on_timer(plugin, timer.id);
    }

    hosting::HostedPlugin& hosted;
    const clap_plugin* plugin;
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_timer_support* timers = nullptr;
    std::unique_ptr<platform::HostWindow> window;
};

class EditorUnderX : public IvraUnderX {
protected:
    void TearDown() override
    {
        editor.reset();
        IvraUnderX::TearDown();
    }

    // Opens the editor and waits until it is on screen, so that input finds its window.
    void open()
    {
        editor = std::make_unique<OpenEditor>(*hosted, hosted->plugin(), 0);
        ASSERT_TRUE(pumpUntil([&] { return drawn(0); })) << "the editor never drew";
    }

    // Host timer ticks, as a DAW's main loop gives them, until done() holds.
    template <typename Done> bool pumpUntil(Done done)
    {
        return waitUntil(done, [&] {
            XSync(input, False);
            editor->tick();
        });
    }

    uint32_t pixel(int x, int y) { return screenPixel(input, x, y); }
    // The editor whose window is at `left` shows its background below the panels.
    bool drawn(int left) { return pixel(left + 300, 350) == palette::background; }

    // Every edit the editor makes (a gesture's begin, each value, its end) asks for a flush.
    int edits() const { return hosted->hostRecord().requestFlushCount; }

    // The editor's own window inside the host's.
    Window editorChild()
    {
        Window root = 0, parentOfChild = 0, child = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(input, Window(editor->window->handle()), &root, &parentOfChild, &children, &count);
        EXPECT_EQ(count, 1u);
        if (count > 0)
            child = children[0];
        if (children)
            XFree(children);
        return child;
    }
    Window focus()
    {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(input, &window, &revert);
        return window;
    }
    double value(uint32_t id) { return hosted->value(id).value_or(-1e9); }

    std::unique_ptr<OpenEditor> editor;
};

TEST_F(EditorUnderX, KnobDragUndoRedoAndTypedValue)
{
    open();
    const double gainBefore = value(kGain);
    const int editsBefore = edits();
    hands->moveTo(kGainDialX, kGainDialY);
    hands->button(1, true);
    hands->moveTo(kGainDialX, kGainDialY - 30);
    hands->moveTo(kGainDialX, kGainDialY - 60);
    hands->button(1, false);
    ASSERT_TRUE(pumpUntil([&] { return edits() >= editsBefore + 4; })) << "begin, two values and end";
    const double dragged = value(kGain);
    EXPECT_GT(dragged, gainBefore + 1.0) << "dragging the Gain knob up raises the gain";

    // No text entry is open, so the shortcuts reach the history. Keys go to the focus window;
    // the host hands its keyboard focus to the editor's child, as a DAW does for a plug-in.
    hands->moveTo(500, 300);
    const Window child = editorChild();
    ASSERT_NE(child, 0u);
    XSetInputFocus(input, child, RevertToParent, CurrentTime);
    hands->key(XK_z, XK_Control_L);
    pumpUntil([&] { return value(kGain) == gainBefore; });
    EXPECT_EQ(value(kGain), gainBefore) << "Ctrl+Z undoes the whole drag as one step";
    hands->key(XK_y, XK_Control_L);
    pumpUntil([&] { return value(kGain) == dragged; });
    EXPECT_EQ(value(kGain), dragged) << "Ctrl+Y redoes it";

    // A double click on the Width value box, typing and Enter.
    hands->doubleClick(kWidthBoxX, kWidthBoxY);
    hands->key(XK_7);
    hands->key(XK_5);
    hands->key(XK_z, XK_Control_L); // no undo while typing
    hands->key(XK_Return);
    pumpUntil([&] { return std::fabs(value(kWidth) - 75.0) < 1e-9; });
    EXPECT_NEAR(value(kWidth), 75.0, 1e-9);
    EXPECT_EQ(value(kGain), dragged);
}

// Where the window system copies part of the back buffer (Mesa's GLX offers
// GLX_MESA_copy_sub_buffer, on this Xvfb too), a frame puts only what it changed on screen. What
// the screen shows must still be the whole frame: a knob dragged and meters moving, then every
// pixel of the screen against the editor's own capture of its last frame; and the statistics
// line names the path.
TEST_F(EditorUnderX, TheScreenShowsTheWholeFrameWhenFramesPresentOnlyTheirChangedBox)
{
    const std::filesystem::path folder = scratchFolder("screen-frames", true);
    setenv("VEL_SHOT_FRAMES", folder.string().c_str(), 1);
    setenv("VEL_SHOT", (folder / "shot.png").string().c_str(), 1);
    ASSERT_TRUE(hosted->activate(48000.0, 256));
    open();
    unsetenv("VEL_SHOT_FRAMES");
    const int editsBefore = edits();
    hands->moveTo(kGainDialX, kGainDialY);
    hands->button(1, true);
    hands->moveTo(kGainDialX, kGainDialY - 40);
    hands->button(1, false);
    hands->moveTo(500, 300);
    ASSERT_TRUE(pumpUntil([&] { return edits() >= editsBefore + 3; }));
    // Then only the meters move: loud blocks, softer ones, silence, each for a few ticks.
    std::vector<float> left(256), right(256);
    float* channels[] = {left.data(), right.data()};
    for (float level : {0.9f, 0.5f, 0.2f, 0.0f}) {
        for (int i = 0; i < 4; ++i) {
            for (size_t n = 0; n < left.size(); ++n)
                left[n] = right[n] = (n % 2 ? level : -level) * (1.0f - 0.1f * static_cast<float>(i));
            hosted->process(channels, 2, channels, 2, 256);
            XSync(input, False);
            editor->tick();
        }
    }
    XSync(input, False);
    int last = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png" && entry.path().stem().string().rfind("frame-", 0) == 0)
            last = std::max(last, std::atoi(entry.path().stem().string().c_str() + 6));
    ASSERT_GT(last, 2);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", last);
    test::PngImage frame;
    ASSERT_TRUE(test::readPng((folder / name).string(), frame));

    XImage* screen = XGetImage(input, DefaultRootWindow(input), 0, 0, static_cast<unsigned>(frame.width),
                               static_cast<unsigned>(frame.height), AllPlanes, ZPixmap);
    ASSERT_NE(screen, nullptr);
    int differing = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
            const uint32_t drawn = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            differing += (XGetPixel(screen, x, y) & 0xffffff) != drawn;
        }
    XDestroyImage(screen);
    EXPECT_EQ(differing, 0) << "pixels on screen that differ from " << name;

    ::testing::internal::CaptureStdout();
    editor.reset();
    const std::string line = ::testing::internal::GetCapturedStdout();
    unsetenv("VEL_SHOT");
    EXPECT_NE(line.find("presented by copy-sub-buffer"), std::string::npos) << line;
}

// A DAW keeps the keyboard focus on its own window around the editor. With the pointer over the
// plug-in, X tells the child of that focus with events of the pointer's kind, and the child's
// own grab for a text entry ends them: that is no loss of the focus, and typing must go on.
TEST_F(EditorUnderX, TypedValueWhileTheHostWindowHoldsTheFocus)
{
    open();
    XSetInputFocus(input, Window(editor->window->handle()), RevertToParent, CurrentTime);
    hands->doubleClick(kWidthBoxX, kWidthBoxY);
    const Window child = editorChild();
    ASSERT_TRUE(pumpUntil([&] { return focus() == child; })) << "the text entry takes the focus";
    hands->key(XK_6);
    hands->key(XK_0);
    hands->key(XK_Return);
    pumpUntil([&] { return std::fabs(value(kWidth) - 60.0) < 1e-9; });
    EXPECT_NEAR(value(kWidth), 60.0, 1e-9);
}

TEST_F(EditorUnderX, RightClickResetsAndZoomButtonResizesThroughTheHost)
{
    open();
    const int editsBefore = edits();
    hands->moveTo(kGainDialX, kGainDialY);
    hands->button(1, true);
    hands->moveTo(kGainDialX, kGainDialY - 40);
    hands->button(1, false);
    ASSERT_TRUE(pumpUntil([&] { return edits() >= editsBefore + 3; })) << "begin, a value and end";
    ASSERT_NE(value(kGain), 0.0);
    // The menu lays out its items when it first draws; a click before that would miss them.
    hands->click(kGainDialX, kGainDialY, 3);
    ASSERT_TRUE(pumpUntil([&] { return pixel(kGainDialX + 6, kGainDialY + 12) == palette::well; }))
        << "the menu never drew";
    hands->click(kGainDialX + 20, kGainDialY + 12); // "Reset to", the menu's first item
    pumpUntil([&] { return value(kGain) == 0.0; });
    EXPECT_EQ(value(kGain), 0.0);

    const auto& requests = hosted->hostRecord().resizeRequests;
    hands->click(kZoomButtonX, kZoomButtonY);
    ASSERT_TRUE(pumpUntil([&] { return !requests.empty(); }));
    EXPECT_EQ(requests.back(), std::make_pair(984u, 540u)) << "100 % steps to 150 %";
    uint32_t w = 0, h = 0;
    editor->gui->get_size(hosted->plugin(), &w, &h);
    EXPECT_EQ(w, 984u);
    EXPECT_FALSE(editor->gui->set_size(hosted->plugin(), 1000, 540)) << "any other size is refused";
    EXPECT_TRUE(editor->gui->set_size(hosted->plugin(), 984, 540));
}

// A host that records automation from gestures as Qtractor does: a gesture's begin stores
// the parameter's minimum, each value replaces it, and the end applies what is stored to the
// plug-in at the next block, as one recorded point.
class RecordingHost : public EditorUnderX {
protected:
    static constexpr uint32_t kBlock = 64;
    // One block: what the host has to apply goes in, the editor's events come out.
    void play()
    {
        std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), orr.data()};
        hosting::OutputEvents edits;
        hosted->process(in, 2, out, 2, kBlock, &toApply, &edits);
        toApply.clear();
        for (const auto& e : edits.events) {
            if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN)
                stored[e.paramId] = hosted->findParam(std::to_string(e.paramId))->min_value;
            else if (e.type == CLAP_EVENT_PARAM_VALUE)
                stored[e.paramId] = e.value;
            else if (e.type == CLAP_EVENT_PARAM_GESTURE_END) {
                points.push_back(stored[e.paramId]);
                toApply.addParamValue(0, e.paramId, stored[e.paramId]);
            }
        }
    }
    hosting::InputEvents toApply;
    std::map<clap_id, double> stored;
    std::vector<double> points;
};

struct RecordedCase {
    const char* name;
    std::function<void(XInput&)> act; // on the Width knob, set to 150 %
    bool changes;
};

class RecordedGesture : public RecordingHost, public ::testing::WithParamInterface<RecordedCase> {};

TEST_P(RecordedGesture, IsOnePointOfTheValueSetOrNone)
{
    constexpr int kDcKeyX = 136, kDcKeyY = 319;
    constexpr uint32_t kDcFilter = 8;
    ASSERT_TRUE(hosted->activate(48000.0, kBlock));
    toApply.addParamValue(0, kWidth, 150.0);
    play();
    ASSERT_EQ(value(kWidth), 150.0);
    open();
    GetParam().act(*hands);
    // Input reaches the editor in order: once the click on DC after it took, so did the act.
    const double dc = value(kDcFilter);
    hands->click(kDcKeyX, kDcKeyY);
    ASSERT_TRUE(pumpUntil([&] { return value(kDcFilter) != dc; }));
    play();
    play();
    points.pop_back(); // DC's
    if (GetParam().changes) {
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NE(value(kWidth), 150.0);
        EXPECT_EQ(points[0], value(kWidth)) << "the host applied what the editor set";
    } else {
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(value(kWidth), 150.0) << "a click that changes nothing is recorded as nothing";
    }
    hosted->deactivate();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordedGesture,
    ::testing::Values(RecordedCase{"PlainClick", [](XInput& h) { h.click(kWidthDialX, kWidthDialY); }, false},
                      RecordedCase{"DoubleClickResets", [](XInput& h) { h.doubleClick(kWidthDialX, kWidthDialY); },
                                   true},
                      RecordedCase{"WheelNotch", [](XInput& h) { h.click(kWidthDialX, kWidthDialY, 4); }, true},
                      RecordedCase{"Drag",
                                   [](XInput& h) {
                                       h.moveTo(kWidthDialX, kWidthDialY);
                                       h.button(1, true);
                                       h.moveTo(kWidthDialX, kWidthDialY - 30);
                                       h.button(1, false);
                                   },
                                   true},
                      RecordedCase{"TypedValue",
                                   [](XInput& h) {
                                       h.doubleClick(kWidthBoxX, kWidthBoxY);
                                       h.key(XK_8);
                                       h.key(XK_0);
                                       h.key(XK_Return);
                                   },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// CLAP's false from request_resize means the host keeps its area: the editor keeps its zoom,
// its window and the size it reports, and saves the zoom it shows. A state load's zoom the host
// refuses waits for the next opening, which offers it.
TEST_F(EditorUnderX, ARefusedResizeKeepsTheZoomAndTheWindow)
{
    auto& record = hosted->hostRecord();
    record.acceptResize = false;
    open();
    const auto size = [&] {
        uint32_t w = 0, h = 0;
        editor->gui->get_size(hosted->plugin(), &w, &h);
        return std::make_pair(w, h);
    };
    const auto childSize = [&] {
        XWindowAttributes a{};
        XGetWindowAttributes(input, editorChild(), &a);
        return std::make_pair(uint32_t(a.width), uint32_t(a.height));
    };
    const std::pair<uint32_t, uint32_t> base{656, 360};
    ASSERT_EQ(size(), base);
    hands->click(kZoomButtonX, kZoomButtonY);
    ASSERT_TRUE(pumpUntil([&] { return !record.resizeRequests.empty(); }));
    EXPECT_EQ(record.resizeRequests.back(), std::make_pair(984u, 540u));
    editor->tick();
    EXPECT_EQ(size(), base);
    EXPECT_EQ(childSize(), base);
    EXPECT_EQ(record.markDirtyCount, 0) << "nothing changed that a project keeps";
    EXPECT_NE(hosted->saveState().value_or("").find("\nui.zoom=1\n"), std::string::npos);

    std::string state = hosted->saveState().value_or("");
    state.replace(state.find("\nui.zoom=1\n"), 11, "\nui.zoom=2\n");
    ASSERT_TRUE(hosted->loadState(state));
    EXPECT_EQ(record.resizeRequests.back(), std::make_pair(1312u, 720u));
    editor->tick();
    EXPECT_EQ(size(), base);
    EXPECT_EQ(childSize(), base);
    editor.reset();
    editor = std::make_unique<OpenEditor>(*hosted, hosted->plugin(), 0);
    EXPECT_EQ(size(), std::make_pair(1312u, 720u)) << "the next opening offers the loaded zoom";
    ASSERT_TRUE(pumpUntil([&] { return pixel(600, 700) == palette::background; })) << "drawn at 200 %";

    record.acceptResize = true;
    hands->click(kZoomButtonX * 2, kZoomButtonY * 2); // 200 % steps back to 75 %
    ASSERT_TRUE(pumpUntil([&] { return size() == std::make_pair(492u, 270u); }));
    EXPECT_EQ(childSize(), std::make_pair(492u, 270u));
}

// A host that gives no timer gets no editor that would never draw: create says so.
TEST_F(EditorUnderX, WithoutAnyTimerThereIsNoEditor)
{
    auto& record = hosted->hostRecord();
    const clap_plugin* plugin = hosted->plugin();
    auto* gui = hosted->extension<clap_plugin_gui>(CLAP_EXT_GUI);
    ASSERT_NE(gui, nullptr);
    record.offerTimers = false;
    EXPECT_FALSE(gui->create(plugin, CLAP_WINDOW_API_X11, false)) << "no timer support";
    record.offerTimers = true;
    record.timersWork = false;
    EXPECT_FALSE(gui->create(plugin, CLAP_WINDOW_API_X11, false)) << "register_timer fails";
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(gui->get_size(plugin, &w, &h)) << "no window was kept";
    EXPECT_TRUE(record.timers.empty());
}

// A host with a descriptor reactor and no timers: the editor ticks from a timer descriptor it
// registers there, draws, takes clicks, and takes the descriptor back when it closes.
TEST_F(EditorUnderX, APosixFdHostWithoutTimersGetsADrawingEditor)
{
    constexpr int kMuteX = 60, kMuteY = 319;
    constexpr uint32_t kMute = 9;
    auto& record = hosted->hostRecord();
    record.offerTimers = false;
    record.offerPosixFd = true;
    const clap_plugin* plugin = hosted->plugin();
    auto* fdSupport = hosted->extension<clap_plugin_posix_fd_support>(CLAP_EXT_POSIX_FD_SUPPORT);
    ASSERT_TRUE(fdSupport && fdSupport->on_fd);
    editor = std::make_unique<OpenEditor>(*hosted, plugin, 0);
    ASSERT_EQ(record.fds.size(), 1u);
    EXPECT_TRUE(record.timers.empty());
    // The host's reactor: every registered descriptor that is readable is handed back.
    const auto react = [&] {
        XSync(input, False);
        editor->window->pump();
        for (int fd : std::vector<int>(record.fds)) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 0) == 1 && (p.revents & POLLIN))
                fdSupport->on_fd(plugin, fd, CLAP_POSIX_FD_READ);
        }
    };
    ASSERT_TRUE(waitUntil([&] { return drawn(0); }, react)) << "the editor never drew";
    const double mute = value(kMute);
    hands->click(kMuteX, kMuteY);
    ASSERT_TRUE(waitUntil([&] { return value(kMute) != mute; }, react)) << "the click never arrived";
    editor.reset();
    EXPECT_TRUE(record.fds.empty()) << "the descriptor left the reactor with the editor";
}

// A DAW keeps the focus on its own window, and X gives the keys typed with the pointer over the
// editor to the editor's child. The keys the editor does not use go on to the host's window: a
// plain letter, and Ctrl+Z or Ctrl+Y with nothing to undo or redo, which are the host's own undo
// and redo then; an undo the editor has is its own.
TEST_F(EditorUnderX, KeysTheEditorDoesNotUseGoOnToTheHostWindow)
{
    open();
    Display* host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    const Window hostWindow = Window(editor->window->handle());
    XSelectInput(host, hostWindow, KeyPressMask);
    XSync(host, False);
    XSetInputFocus(input, hostWindow, RevertToParent, CurrentTime);
    hands->moveTo(500, 300);
    // The keys that reach the host's window from here on, by key symbol.
    std::vector<KeySym> arrived;
    const auto keysAtHost = [&] {
        while (XPending(host) > 0) {
            XEvent event;
            XNextEvent(host, &event);
            if (event.type == KeyPress && event.xkey.window == hostWindow)
                arrived.push_back(XLookupKeysym(&event.xkey, 0));
        }
        return arrived;
    };
    const auto arrive = [&](KeySym sym, KeySym modifier = NoSymbol) {
        hands->key(sym, modifier);
        return pumpUntil([&] { return !keysAtHost().empty() && arrived.back() == sym; });
    };
    EXPECT_TRUE(arrive(XK_a)) << "a letter the editor does not use";
    EXPECT_TRUE(arrive(XK_z, XK_Control_L)) << "Ctrl+Z with nothing to undo";
    EXPECT_TRUE(arrive(XK_y, XK_Control_L)) << "Ctrl+Y with nothing to redo";

    // A drag, and the editor's Ctrl+Z undoes it: that one is the editor's own.
    hands->moveTo(kGainDialX, kGainDialY);
    hands->button(1, true);
    hands->moveTo(kGainDialX, kGainDialY - 40);
    hands->button(1, false);
    ASSERT_TRUE(pumpUntil([&] { return value(kGain) != 0.0; }));
    hands->moveTo(500, 300);
    arrived.clear();
    hands->key(XK_z, XK_Control_L);
    EXPECT_TRUE(pumpUntil([&] { return value(kGain) == 0.0; })) << "the editor undid its drag";
    EXPECT_TRUE(arrive(XK_b)) << "a letter after it";
    EXPECT_EQ(std::count(arrived.begin(), arrived.end(), KeySym(XK_z)), 0) << "the editor's undo stayed its own";
    XCloseDisplay(host);
}

TEST_F(EditorUnderX, TwoInstancesDrawIndependentlyAndReopeningLeavesNoTimer)
{
    std::string error;
    const clap_plugin* second = hosted->createAnother(error);
    ASSERT_NE(second, nullptr) << error;
    open();
    OpenEditor other(*hosted, second, 700);
    // Each editor's own pixels, read back from the screen: its background, not black.
    waitUntil([&] { return drawn(0) && drawn(700); },
              [&] {
                  XSync(input, False);
                  editor->tick();
                  other.tick();
              });
    EXPECT_NE(pixel(300, 350), 0u);
    EXPECT_NE(pixel(700 + 300, 350), 0u);
    EXPECT_EQ(hosted->hostRecord().timers.size(), 2u);

    editor.reset();
    for (int i = 0; i < 10; ++i) {
        open();
        editor.reset();
    }
    EXPECT_EQ(hosted->hostRecord().timers.size(), 1u) << "only the second instance's timer is left";
}

} // namespace
} // namespace vel::testing
