// Ivra.clap's editor as a host shows it, on a private Xvfb: the built plug-in loaded through
// clap_entry, embedded in a top-level window, driven by the host's timer and by XTest input.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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
