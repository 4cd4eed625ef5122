// The editor window's logic over a fake child view: the gui and timer callbacks, sizes and
// zoom, when frames are drawn, and the input rules of the window (shortcuts, focus, menus,
// double clicks, paste and drops).
#include "tests/ui/window_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "tests/gfx/png_reader.h"

#include "vel/core/param_def.h"
#include "vel/platform/gl_loader.h"

namespace vel::testing {
namespace {

using platform::Button;
using platform::kCtrl;
using platform::Key;
using platform::kShift;
using platform::ViewEventType;

// The gui callbacks are called directly on the fixture's plug-in, first with no editor open. Each
// row of the table holds for both is_api_supported and create, so a host that skips the question
// and creates at once gets the same answer.
TEST_F(WindowTest, GuiOffersOnlyTheEmbeddedApiOfThisSystem)
{
    const clap_plugin* p = plugin->clap();
    struct ApiCase {
        const char* api;
        bool floating;
        bool supported;
    };
    // The first two rows differ in the floating flag alone: X11 is accepted embedded and refused
    // as a floating window. The last row passes a null name, which has to come back as a plain
    // refusal.
    const ApiCase cases[] = {
        {CLAP_WINDOW_API_X11, false, true},
        {CLAP_WINDOW_API_X11, true, false},
        {CLAP_WINDOW_API_WIN32, false, false},
        {CLAP_WINDOW_API_COCOA, false, false},
        {nullptr, false, false},
    };
    for (const ApiCase& c : cases) {
        EXPECT_EQ(gui()->is_api_supported(p, c.api, c.floating), c.supported) << (c.api ? c.api : "null");
        EXPECT_EQ(gui()->create(p, c.api, c.floating), c.supported) << (c.api ? c.api : "null");
        // Runs after refused creates too, so destroy must cope with having no window. After the
        // accepted row it takes the window away again, which the get_size check at the end of this
        // test depends on.
        gui()->destroy(p);
    }
    // Both outputs start at the opposite of the expected answer, null and true, so the checks
    // below pass only if the call really writes them.
    const char* api = nullptr;
    bool floating = true;
    EXPECT_TRUE(gui()->get_preferred_api(p, &api, &floating));
    EXPECT_STREQ(api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui()->set_scale(p, 2.0));
    EXPECT_FALSE(gui()->can_resize(p));
    clap_gui_resize_hints hints{};
    EXPECT_FALSE(gui()->get_resize_hints(p, &hints));
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(gui()->get_size(p, &w, &h)) << "no window, no size";
}

TEST_F(WindowTest, CreateRegistersOneSixteenMillisecondTimerAndDestroyUnregistersIt)
{
    const clap_plugin* p = plugin->clap();
    ASSERT_TRUE(gui()->create(p, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(gui()->create(p, CLAP_WINDOW_API_X11, false)) << "a second create replaces the window";
    EXPECT_EQ(guiHost.periods, std::vector<uint32_t>{16});
    EXPECT_EQ(guiHost.liveTimers.size(), 1u);
    gui()->destroy(p);
    EXPECT_TRUE(guiHost.liveTimers.empty());
    EXPECT_EQ(plugin->editor().timerId(), UINT32_MAX);
    EXPECT_EQ(plugin->editor().window(), nullptr);

    // Without timer support (and no descriptor reactor) the editor would never tick: none.
    guiHost.offerTimers = false;
    EXPECT_FALSE(gui()->create(p, CLAP_WINDOW_API_X11, false));
    EXPECT_EQ(plugin->editor().timerId(), UINT32_MAX);
    EXPECT_EQ(plugin->editor().window(), nullptr);
}

TEST_F(WindowTest, OpeningAndClosingAHundredTimesLeavesNoTimerAndNoWindow)
{
    for (int i = 0; i < 100; ++i) {
        open();
        tick();
        if (i % 2)
            close();
        else
            plugin->editor().replace(nullptr); // the plug-in may also go with its editor open
        if (!plugin->editor().window() && plugin->editor().timerId() != UINT32_MAX)
            close();
    }
    EXPECT_TRUE(guiHost.liveTimers.empty());
    EXPECT_EQ(guiHost.periods.size(), 100u);
    // Destroying the plug-in with its editor open unregisters the timer too.
    open();
    plugin.reset();
    EXPECT_TRUE(guiHost.liveTimers.empty());
}

// An editor variant, which neither product has: a changed number makes the next tick build the
// widgets anew, and an unchanged one builds nothing.
TEST_F(WindowTest, AChangedEditorVariantRebuildsTheWidgetsAtTheNextTick)
{
    open();
    tick();
    const int built = plugin->builds;
    ASSERT_GE(built, 1);
    tick();
    EXPECT_EQ(plugin->builds, built);
    plugin->variant = 1;
    tick();
    EXPECT_EQ(plugin->builds, built + 1);
    tick();
    EXPECT_EQ(plugin->builds, built + 1);
    close();
}

TEST_F(WindowTest, HostSetSizeTakesOnlyTheZoomedEditorSize)
{
    const clap_plugin* p = plugin->clap();
    open();
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(gui()->get_size(p, &w, &h));
    EXPECT_EQ(w, 656u);
    EXPECT_EQ(h, 360u);
    struct SizeCase {
        uint32_t w, h;
        bool taken;
    };
    // The second and third rows are wrong in one dimension each, so width and height must both be
    // compared. The size is read back after each row to show that a refusal leaves it unchanged.
    for (SizeCase c :
         {SizeCase{656, 360, true}, SizeCase{800, 360, false}, SizeCase{656, 359, false}, SizeCase{1, 1, false}}) {
        EXPECT_EQ(gui()->set_size(p, c.w, c.h), c.taken) << c.w << "x" << c.h;
        ASSERT_TRUE(gui()->get_size(p, &w, &h));
        EXPECT_EQ(w, 656u);
        EXPECT_EQ(h, 360u);
    }
    // One dimension is too large and the other too small. adjust_size still succeeds and
    // overwrites both with the one size this fixed editor accepts, which is what a host then
    // passes to set_size.
    w = 1000, h = 10;
    ASSERT_TRUE(gui()->adjust_size(p, &w, &h));
    EXPECT_EQ(w, 656u);
    EXPECT_EQ(h, 360u);
    // This covers the accepted row as well: being given the size it already has sends no resize to
    // the view either.
    EXPECT_TRUE(view().sizes.empty()) << "a refused size never reaches the view";
}

TEST_F(WindowTest, ZoomIsClampedScalesThePixelsAndAsksTheHostToResize)
{
    open();
    struct ZoomCase {
        double asked, zoom;
        uint32_t w, h;
    };
    for (ZoomCase c : {ZoomCase{5.0, 3.0, 1968, 1080}, ZoomCase{0.2, 0.5, 328, 180}, ZoomCase{1.5, 1.5, 984, 540}}) {
        guiHost.resizeRequests.clear();
        plugin->session().setZoom(c.asked);
        EXPECT_EQ(plugin->session().editorSettings().zoom, c.zoom);
        EXPECT_EQ(window()->zoom(), c.zoom);
        ASSERT_EQ(guiHost.resizeRequests.size(), 1u);
        EXPECT_EQ(guiHost.resizeRequests[0], std::make_pair(c.w, c.h));
        EXPECT_EQ(view().sizes.back(), std::make_pair(int(c.w), int(c.h)));
        uint32_t w = 0, h = 0;
        gui()->get_size(plugin->clap(), &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    // Closing and reopening keeps the zoom: it lives in the plug-in.
    close();
    open();
    EXPECT_EQ(view().w, 984);
    EXPECT_EQ(view().h, 540);
}

TEST_F(WindowTest, ResizableEditorKeepsItsMinimumAndTheGripAsksTheHost)
{
    plugin->resizable = true;
    const clap_plugin* p = plugin->clap();
    open();
    plugin->session().setZoom(2.0);
    uint32_t w = 100, h = 100;
    ASSERT_TRUE(gui()->adjust_size(p, &w, &h));
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 400u);
    EXPECT_FALSE(gui()->set_size(p, 700, 500));
    ASSERT_TRUE(gui()->set_size(p, 1000, 600));
    EXPECT_EQ(plugin->session().editorSettings().savedWidth, 500.0f);
    EXPECT_EQ(plugin->session().editorSettings().savedHeight, 300.0f);
    EXPECT_EQ(window()->editorView().host.width(), 500.0f) << "a new size lays the editor out again";
    EXPECT_EQ(plugin->session().editorSettings().zoom, 2.0) << "resizing never changes the zoom";

    // The grip: the 16 by 16 square at the bottom-right corner, dragged 40 units out.
    guiHost.resizeRequests.clear();
    view().send(ViewEventType::ButtonDown, 995, 595);
    view().send(ViewEventType::PointerMove, 1075, 635);
    view().send(ViewEventType::ButtonUp, 1075, 635);
    ASSERT_EQ(guiHost.resizeRequests.size(), 1u);
    EXPECT_EQ(guiHost.resizeRequests[0], std::make_pair(1080u, 640u));
    EXPECT_EQ(view().sizes.back(), std::make_pair(1080, 640));
    EXPECT_TRUE(plugin->session().history().undo.empty()) << "a grip drag is no edit";
}

TEST_F(WindowTest, FramesAreDrawnOnlyWhenSomethingChanged)
{
    // The gui calls are made one by one here instead of through open(), so that a tick can be
    // tried after create, after set_parent and after show. Drawing starts after the last of them.
    ASSERT_TRUE(gui()->create(plugin->clap(), CLAP_WINDOW_API_X11, false));
    tick();
    EXPECT_EQ(fake->draws, 0) << "not realized: nothing to draw on";
    clap_window parent{CLAP_WINDOW_API_X11, {}};
    // Any number does as the parent's handle, since the child view is a fake.
    parent.x11 = 42;
    ASSERT_TRUE(gui()->set_parent(plugin->clap(), &parent));
    tick();
    EXPECT_EQ(fake->draws, 0) << "not shown yet";
    gui()->show(plugin->clap());
    tick();
    EXPECT_EQ(fake->draws, 1) << "the first tick after realizing draws";
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(fake->draws, 1) << "an idle editor draws nothing";

    // The change comes from outside the window, so a tick has to notice it. Three ticks follow to
    // show that the first frame also settles the change and the later ticks find nothing new.
    plugin->params().set(1, 150.0); // host automation of a parameter without a widget
    tick();
    tick();
    tick();
    EXPECT_EQ(fake->draws, 2) << "a host change draws exactly one frame";

    view().send(ViewEventType::PointerMove, 300, 300);
    tick();
    EXPECT_EQ(fake->draws, 3);
    gui()->hide(plugin->clap());
    plugin->params().set(1, 50.0);
    tick();
    EXPECT_EQ(fake->draws, 3) << "hidden: nothing drawn";
}

// A host that closes the editor, or opens a new one in its place, from inside the window's event
// pump (a key it handles itself, a dialog's own event loop): the old window's tick ends there and
// draws nothing more, and the window still unrealizes its view once the tick has returned.
TEST_F(WindowTest, AWindowTheHostClosesOrReplacesInsideThePumpEndsItsTickAndUnrealizes)
{
    struct Case {
        const char* name;
        bool replace;
    };
    viewsDraw = true; // a NanoVG context of its own, which the unrealized window deletes
    for (const Case c : {Case{"closed", false}, Case{"replaced", true}}) {
        SCOPED_TRACE(c.name);
        open();
        tick();
        FakeView* old = fake;
        int drawsAfter = 0, unrealized = 0;
        old->onRedraw = [&] { ++drawsAfter; };
        old->onUnrealize = [&] { ++unrealized; };
        bool acted = false;
        old->onPump = [&] {
            if (std::exchange(acted, true))
                return;
            if (c.replace)
                EXPECT_TRUE(gui()->create(plugin->clap(), CLAP_WINDOW_API_X11, false));
            else
                close();
        };
        plugin->params().set(1, c.replace ? 150.0 : 50.0); // a change the tick would draw
        tick();
        EXPECT_EQ(drawsAfter, 0) << "the tick went on after the host closed its window";
        EXPECT_EQ(unrealized, 1);
        EXPECT_EQ(window() != nullptr, c.replace);
        if (c.replace) {
            clap_window parent{CLAP_WINDOW_API_X11, {}};
            parent.x11 = 42;
            ASSERT_TRUE(gui()->set_parent(plugin->clap(), &parent));
            gui()->show(plugin->clap());
            tick();
            EXPECT_EQ(view().draws, 1) << "the new window draws";
            close();
        }
        EXPECT_TRUE(guiHost.liveTimers.empty());
    }
}

TEST_F(WindowTest, FrameCostSwitchesTheDividerWithHysteresis)
{
    viewsDraw = true;
    open();
    struct CostCase {
        double cost;
        int frames;
        uint32_t divider;
    };
    // Smoothed by a tenth per frame: 7 ms at once, then 5 fast frames leave about 4 ms (between
    // the thresholds: unchanged), 5 more about 2.4 ms.
    const CostCase cases[] = {{0.007, 1, 2}, {0.0, 5, 2}, {0.0, 5, 1}, {0.0045, 40, 1}};
    for (const CostCase& c : cases) {
        view().clockStep = c.cost;
        for (int i = 0; i < c.frames; ++i) {
            window()->markDirty();
            tick();
        }
        EXPECT_EQ(window()->divider(), c.divider) << c.cost << " for " << c.frames;
    }
}

TEST_F(WindowTest, AHostChangeShowsInTheNextFrameExactlyAsAWholeFrame)
{
    viewsDraw = true;
    open();
    tick();
    const std::vector<uint8_t> before = view().gl->readPixels();
    plugin->params().set(0, 12.0); // the knob's gain, moved by the host
    tick();
    const std::vector<uint8_t> repainted = view().gl->readPixels();
    EXPECT_NE(repainted, before) << "the new value is drawn";
    window()->editorView().damageDrawing = false;
    window()->markDirty();
    tick();
    EXPECT_EQ(view().gl->readPixels(), repainted) << "as a frame painted whole shows it";
}

// Frames are counted, not timed: the clock moves a 60th of a second a tick, as the host's
// timer would move it.
TEST_F(WindowTest, AMeterDrawsOnlyTheTicksThatChangeWhatItShows)
{
    plugin->withMeter = true;
    viewsDraw = true;
    open();
    if (!window()->hasGlContext())
        GTEST_SKIP() << "no headless OpenGL context here";
    auto tickWith = [&](float left, float right) {
        plugin->peakLeft = left;
        plugin->peakRight = right;
        view().now += 1.0 / 60.0;
        tick();
    };
    // -6.0 dB lights 22 of 24 segments (each 2.5 dB), and the readout shows the held -6.0.
    tickWith(0.5f, 0.5f);
    const int first = view().draws;
    EXPECT_GE(first, 1);
    // Peaks between -6.0 and -7.4 dB stay in that segment and under the held peak; within the
    // 1.5 s hold nothing a person could see changes.
    const float inside[] = {0.5f, 0.45f, 0.43f, 0.48f};
    for (int i = 0; i < 60; ++i)
        tickWith(inside[i % 4], inside[(i + 1) % 4]);
    EXPECT_EQ(view().draws, first) << "a level moving inside one segment draws no frame";

    // Crossing into the next segment up (and raising the held peak and its readout): one frame.
    tickWith(0.6f, 0.45f);
    EXPECT_EQ(view().draws, first + 1) << "a segment lit draws one frame";
    tickWith(0.6f, 0.45f);
    tickWith(0.58f, 0.45f);
    EXPECT_EQ(view().draws, first + 1) << "and nothing more while it stays there";
}

TEST_F(WindowTest, APartialPresentPutsOnlyTheChangedBoxOnScreenWithTheWholeFramesPixels)
{
    viewsDraw = true;
    open();
    if (!window()->hasGlContext())
        GTEST_SKIP() << "no headless OpenGL context here";
    view().partialPresent = true;
    tick();
    ASSERT_EQ(view().presented.size(), 1u);
    EXPECT_TRUE(view().presented[0].covers(656, 360)) << "the first frame is whole";

    plugin->params().set(0, 12.0); // the knob's gain, moved by the host
    tick();
    ASSERT_EQ(view().presented.size(), 2u);
    const platform::PixelBox box = view().presented[1];
    EXPECT_FALSE(box.covers(656, 360)) << "only the knob changed";
    EXPECT_LE(box.left, 40);
    EXPECT_GE(box.right, 136);
    EXPECT_LT(box.width() * box.height(), 656 * 360 / 8);
    const std::vector<uint8_t> partial = view().gl->readPixels();

    // The view's buffer got only that box, yet holds what a frame painted whole shows.
    window()->editorView().damageDrawing = false;
    view().partialPresent = false;
    window()->markDirty();
    tick();
    EXPECT_EQ(view().gl->readPixels(), partial);
    EXPECT_EQ(view().presented.size(), 2u) << "a whole swap takes no box";

    // Nothing changed: an asked-for frame puts nothing on screen.
    window()->editorView().damageDrawing = true;
    view().partialPresent = true;
    window()->markDirty();
    tick(); // whole again: the kept frame missed the frame painted straight into the buffer
    window()->markDirty();
    tick();
    ASSERT_EQ(view().presented.size(), 4u);
    EXPECT_TRUE(view().presented[3].empty());
}

// A renderer that works on its own threads: its work ends only when the window waits for it,
// and that wait is what a frame costs.
FakeView* slowRendererView = nullptr;
// slowFinish is installed as a plain function pointer and can't capture anything, so the view and
// the real function reach it through these globals. Both must be set before it is installed.
PFNGLFINISHPROC realFinish = nullptr;
void APIENTRY slowFinish()
{
    // The real finish still runs, so the frame is properly completed. The 8 ms are added to the
    // fake clock instead of being slept, which keeps the test fast and the figure exact.
    realFinish();
    slowRendererView->now += 0.008;
}

TEST_F(WindowTest, TheRenderersOwnTimeEngagesTheDivider)
{
    viewsDraw = true;
    open();
    slowRendererView = &view();
    realFinish = platform::glFunctions.Finish;
    platform::glFunctions.Finish = slowFinish;
    window()->markDirty();
    tick();
    platform::glFunctions.Finish = realFinish;
    EXPECT_EQ(window()->divider(), 2u) << "8 ms spent after the main thread's share";
    EXPECT_NEAR(window()->smoothedFrameCost(), 0.008, 1e-9) << "the figure the statistics line prints";
}

TEST_F(WindowTest, CaptureWritesTheSeventyFifthFrameAtTheZoomedSizeAndOneStatisticsLine)
{
    const char* tmp = std::getenv("VEL_TEST_TMP");
    std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "window-capture";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "frames");
    const std::string shot = (folder / "shot.png").string();
    setenv("VEL_SHOT", shot.c_str(), 1);
    viewsDraw = true;
    plugin->session().setZoom(1.5);
    open();
    for (int i = 0; i < 100; ++i)
        tick();
    EXPECT_EQ(window()->framesDrawn(), 1u) << "an idle editor never reaches the 75th frame";
    EXPECT_FALSE(std::filesystem::exists(shot));
    close();

    // A busy editor: every tick has pointer input, so every tick draws.
    open();
    for (int i = 0; i < 74; ++i) {
        view().send(ViewEventType::PointerMove, 600, 300 + i % 2);
        tick();
    }
    EXPECT_FALSE(std::filesystem::exists(shot));
    view().send(ViewEventType::PointerMove, 600, 300);
    tick();
    vel::test::PngImage image;
    ASSERT_TRUE(vel::test::readPng(shot, image));
    EXPECT_EQ(image.width, 984);
    EXPECT_EQ(image.height, 540);
    // The top-left pixel is the editor's background, not the black of an empty read-back.
    EXPECT_GT(int(image.rgba[0]) + image.rgba[1] + image.rgba[2], 0);
    ::testing::internal::CaptureStdout();
    close();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("   frames: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);

    // Streaks: a text entry open for several frames is captured once, and the icons are
    // exported once per window, at its first frame.
    unsetenv("VEL_SHOT");
    const std::string edit = (folder / "edit.png").string();
    const std::string logo = (folder / "logo").string();
    setenv("VEL_SHOT_EDIT", edit.c_str(), 1);
    setenv("VEL_SHOT_LOGO", logo.c_str(), 1);
    plugin->session().setZoom(1.0);
    open();
    tick();
    for (const char* suffix : {".svg", ".png", "-dark.png"})
        EXPECT_TRUE(std::filesystem::exists(logo + suffix)) << suffix;
    view().click(kBoxX, kBoxY);
    view().now += 0.1;
    view().click(kBoxX, kBoxY);
    tick();
    EXPECT_FALSE(std::filesystem::exists(edit)) << "the first frame of a streak is not captured";
    view().type("2");
    tick();
    ASSERT_TRUE(vel::test::readPng(edit, image));
    EXPECT_EQ(image.width, 656);
    std::filesystem::remove(edit);
    for (int i = 0; i < 5; ++i) {
        view().type("1");
        tick();
    }
    EXPECT_FALSE(std::filesystem::exists(edit)) << "one capture per streak";
    close();
    unsetenv("VEL_SHOT_EDIT");
    unsetenv("VEL_SHOT_LOGO");

    // Every frame into a folder, numbered from 1, drawn at every tick even when idle.
    setenv("VEL_SHOT_FRAMES", (folder / "frames").string().c_str(), 1);
    open();
    tick();
    tick();
    EXPECT_TRUE(std::filesystem::exists(folder / "frames" / "frame-00001.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "frames" / "frame-00002.png"));
    close();
    unsetenv("VEL_SHOT_FRAMES");
}

TEST_F(WindowTest, KnobDragIsOneUndoStepAndCtrlShortcutsUndoAndRedo)
{
    open();
    const double before = plugin->params().value(0);
    dragKnob(44.0f); // a fifth of the full 220 units
    const double after = plugin->params().value(0);
    EXPECT_NEAR(toNormalised(plugin->params().defs()[0], after) - toNormalised(plugin->params().defs()[0], before), 0.2,
                1e-9);
    EXPECT_EQ(plugin->session().history().undo.size(), 1u);

    struct ShortcutCase {
        uint32_t character;
        uint32_t modifiers;
        double expected;
    };
    const ShortcutCase cases[] = {
        {'z', kCtrl, before},         {'y', kCtrl, after}, {'Z', kCtrl, before},
        {'z', kCtrl | kShift, after}, {'q', kCtrl, after}, {'z', 0, after},
    };
    for (const ShortcutCase& c : cases) {
        view().key(Key::Character, c.character, c.modifiers);
        EXPECT_EQ(plugin->params().value(0), c.expected) << char(c.character) << " modifiers " << c.modifiers;
    }
}

TEST_F(WindowTest, DoubleClickOnTheValueBoxTypesAValueAndShortcutsWaitWhileTyping)
{
    open();
    dragKnob(22.0f);
    const double dragged = plugin->params().value(0);
    view().click(kBoxX, kBoxY);
    view().now += 0.1;
    view().click(kBoxX + 1, kBoxY);
    ASSERT_TRUE(window()->editorView().host.textEntryActive());
    EXPECT_TRUE(view().focused) << "typing takes the keyboard focus";
    view().key(Key::Character, 'z', kCtrl); // no undo while typing
    EXPECT_EQ(plugin->params().value(0), dragged);
    view().type("-6");
    view().key(Key::Enter);
    EXPECT_FALSE(window()->editorView().host.textEntryActive());
    EXPECT_NEAR(plugin->params().value(0), -6.0, 1e-9);
    EXPECT_FALSE(view().focused) << "the focus goes back to the host once typing ends";
    EXPECT_EQ(view().focusReturns, 1);

    // A third quick press after a double click is an ordinary press: no second entry.
    view().now += 1.0;
    view().click(kBoxX, kBoxY);
    view().now += 0.1;
    view().click(kBoxX, kBoxY);
    ASSERT_TRUE(window()->editorView().host.textEntryActive());
    view().key(Key::Escape);
    view().now += 0.1;
    view().click(kBoxX, kBoxY);
    EXPECT_FALSE(window()->editorView().host.textEntryActive());
    // Slow or distant second clicks are no double click.
    view().now += 1.0;
    view().click(kBoxX, kBoxY);
    view().now += 0.4;
    view().click(kBoxX, kBoxY);
    EXPECT_FALSE(window()->editorView().host.textEntryActive());
    view().now += 1.0;
    view().click(kBoxX, kBoxY);
    view().now += 0.1;
    view().click(kBoxX + 5, kBoxY);
    EXPECT_FALSE(window()->editorView().host.textEntryActive());
}

// A window manager's grab can take the release of the press that opened the entry: the typed
// value and the next drag are still an undo step each.
TEST_F(WindowTest, AValueTypedAfterALostReleaseIsAStepOfItsOwn)
{
    open();
    view().click(kBoxX, kBoxY);
    view().now += 0.1;
    view().send(ViewEventType::ButtonDown, kBoxX, kBoxY); // its release never comes
    ASSERT_TRUE(window()->editorView().host.textEntryActive());
    view().type("-6");
    view().key(Key::Enter);
    view().now += 1.0;
    dragKnob(22.0f);
    const double dragged = plugin->params().value(0);
    ASSERT_NE(dragged, -6.0);
    ASSERT_EQ(plugin->session().history().undo.size(), 2u);
    view().key(Key::Character, 'z', kCtrl);
    EXPECT_NEAR(plugin->params().value(0), -6.0, 1e-9) << "one Ctrl+Z takes back the drag only";
    view().key(Key::Character, 'z', kCtrl);
    EXPECT_EQ(plugin->params().value(0), 0.0);
}

TEST_F(WindowTest, CtrlVPastesOnlyIntoAnActiveEntry)
{
    open();
    view().clipboard = "-1\xC3\xA9"
                       "2";
    view().key(Key::Character, 'v', kCtrl);
    EXPECT_FALSE(window()->editorView().host.textEntryActive());
    EXPECT_EQ(plugin->params().value(0), 0.0);
    view().click(kBoxX, kBoxY);
    view().now += 0.1;
    view().click(kBoxX, kBoxY);
    ASSERT_TRUE(window()->editorView().host.textEntryActive());
    view().key(Key::Character, 'v', kCtrl);
    EXPECT_EQ(window()->editorView().host.entry().text, "-12") << "only the printable ASCII of the clipboard";
    view().key(Key::KeypadEnter);
    EXPECT_NEAR(plugin->params().value(0), -12.0, 1e-9);
}

TEST_F(WindowTest, RightClickMenuResetsAndEscapeClosesMenuAndHelp)
{
    viewsDraw = true; // the menu lays its items out when drawn
    open();
    dragKnob(44.0f);
    ASSERT_NE(plugin->params().value(0), 0.0);
    // Over empty space a right click opens nothing.
    view().send(ViewEventType::ButtonUp, 500, 300, 0, Button::Secondary);
    EXPECT_FALSE(window()->editorView().host.menuOpen());
    view().send(ViewEventType::ButtonUp, kDialX, kDialY, 0, Button::Secondary);
    ASSERT_TRUE(window()->editorView().host.menuOpen());
    EXPECT_TRUE(view().focused);
    tick();
    // The first item, "Reset to", lies just below the anchor.
    view().click(kDialX + 20, kDialY + 12);
    EXPECT_FALSE(window()->editorView().host.menuOpen());
    EXPECT_EQ(plugin->params().value(0), 0.0);
    EXPECT_FALSE(view().focused);

    view().send(ViewEventType::ButtonUp, kDialX, kDialY, 0, Button::Secondary);
    ASSERT_TRUE(window()->editorView().host.menuOpen());
    view().key(Key::Escape);
    EXPECT_FALSE(window()->editorView().host.menuOpen());
    window()->editorView().host.toggleHelp();
    ASSERT_TRUE(window()->editorView().host.helpMode());
    view().key(Key::Escape);
    EXPECT_FALSE(window()->editorView().host.helpMode());
}

TEST_F(WindowTest, FocusLossCommitsTheEntry)
{
    open();
    view().click(kBoxX, kBoxY);
    view().now += 0.1;
    view().click(kBoxX, kBoxY);
    view().type("3");
    view().send(ViewEventType::FocusLost);
    EXPECT_FALSE(window()->editorView().host.textEntryActive());
    EXPECT_NEAR(plugin->params().value(0), 3.0, 1e-9);
}

TEST_F(WindowTest, FileDropsReachTheWidgetsInLogicalUnitsAndAddNoUndoStep)
{
    open();
    plugin->session().setZoom(2.0);
    ASSERT_NE(view().routes, nullptr) << "set_parent installs the drop routes";
    const std::vector<std::string> paths{"/tmp/a.wav"};
    window()->markClean();
    EXPECT_FALSE(view().routes->over(200, 200, paths)) << "no widget of this editor takes files";
    EXPECT_TRUE(window()->isDirty());
    view().routes->leave();
    EXPECT_FALSE(view().routes->drop(200, 200, paths));
    EXPECT_EQ(plugin->session().history().undo.size(), 0u);
    EXPECT_EQ(plugin->session().changeDepth(), 0u);
    close();
    EXPECT_EQ(plugin->editor().window(), nullptr);
}

} // namespace
} // namespace vel::testing
