// Ivra.vst3's own editor as a VST3 host shows it, on a private Xvfb: the view attached to a
// top-level window, its timers in the host's run loop, a knob dragged with XTest while an audio
// thread processes. The gesture must reach IComponentHandler as begin, perform and end, all on
// the main thread; the zoom button's resize goes through the host's frame.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_server.h"
#include "tests/vst3/recording_handler.h"
#include "vel/vst3/key_codes.h"
#include "vel/gfx/palette.h"
#include "vel/hosting/vst3_plugin.h"
#include "vel/platform/host_window.h"

namespace {

using namespace vel::vst3;
using vel::hosting::HostObject;

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Ivra's layout at zoom 1, in editor pixels.
constexpr int kGainDialX = 96, kGainDialY = 138;
constexpr int kZoomButtonX = 612, kZoomButtonY = 23;

class Vst3EditorUnderX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vel::testing::startXServer());
        input = XOpenDisplay(nullptr);
        ASSERT_NE(input, nullptr);
        std::string error;
        plugin = vel::hosting::Vst3Plugin::load(IVRA_VST3_PATH, error);
        ASSERT_TRUE(plugin) << error;
        plugin->controller()->setComponentHandler(&handler);
        view = plugin->controller()->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->setFrame(&frame), kResultOk);
        ViewRect size{};
        ASSERT_EQ(view->getSize(&size), kResultOk);
        window = vel::platform::HostWindow::create(size.getWidth(), size.getHeight(), "vst3 test host");
        ASSERT_TRUE(window);
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(window->handle()), kPlatformTypeX11EmbedWindowID), kResultOk);
    }
    void TearDown() override
    {
        if (view) {
            EXPECT_EQ(view->removed(), kResultOk);
            view->release();
        }
        EXPECT_TRUE(loop.timers().empty()) << "the view left a timer in the host's loop";
        window.reset();
        plugin.reset();
        if (input)
            XCloseDisplay(input);
    }
    // The host's run loop: its window's events and the view's timers, until done() holds.
    template <typename Done> bool pumpUntil(Done done)
    {
        return vel::testing::waitUntil(done, [&] {
            XSync(input, False);
            window->pump();
            loop.fireTimers();
        });
    }
    // The view is on screen once its background shows below the panels; input before that
    // would find no window of its own.
    bool drawn() { return vel::testing::screenPixel(input, 300, 350) == vel::palette::background; }
    // Input goes to the server at once and reaches the view in order; the tests wait for its
    // effect afterwards.
    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(input, -1, x, y, CurrentTime);
        XSync(input, False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(input, 1, down, CurrentTime);
        XSync(input, False);
    }

    Display* input = nullptr;
    vel::testing::RecordingHandler handler;
    vel::hosting::HostRunLoop loop;
    vel::hosting::HostPlugFrame frame{&loop};
    std::unique_ptr<vel::hosting::Vst3Plugin> plugin;
    std::unique_ptr<vel::platform::HostWindow> window;
    IPlugView* view = nullptr;
};

TEST_F(Vst3EditorUnderX, AKnobDragReachesTheHostAsOneGestureOnTheMainThread)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    ASSERT_TRUE(plugin->activate(48000.0, 128));
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> l(128, 0.1f), r(128, 0.1f), ol(128), orr(128);
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), orr.data()};
        while (!stop.load()) {
            plugin->process(in, 2, out, 2, 128);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the view never drew";
    const double before = plugin->controller()->getParamNormalized(0);
    moveTo(kGainDialX, kGainDialY);
    button(true);
    moveTo(kGainDialX, kGainDialY - 30);
    moveTo(kGainDialX, kGainDialY - 60);
    button(false);
    pumpUntil([&] { return !handler.calls.empty() && handler.calls.back().kind == 'e'; });
    stop.store(true);
    audio.join();

    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls.front().kind, 'b');
    EXPECT_EQ(handler.calls.back().kind, 'e');
    double last = before;
    for (const auto& call : handler.calls) {
        EXPECT_EQ(call.id, 0u) << "only Gain moved";
        EXPECT_EQ(call.thread, mainThread) << "the host hears of edits on its main thread only";
        if (call.kind == 'p') {
            EXPECT_GE(call.value, last) << "dragging up raises the gain";
            last = call.value;
        }
    }
    EXPECT_GT(last, before);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(0), last);
}

// The host closes the editor while the musician still holds a knob: the gesture the closing
// editor ends reaches the host as the view is removed, since no tick of the view's loop comes
// after it and the host would keep the parameter touched.
TEST_F(Vst3EditorUnderX, AKnobHeldWhileTheHostClosesTheEditorEndsItsGestureForTheHost)
{
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the view never drew";
    moveTo(kGainDialX, kGainDialY);
    button(true);
    moveTo(kGainDialX, kGainDialY - 30);
    ASSERT_TRUE(pumpUntil([&] { return !handler.calls.empty() && handler.calls.back().kind == 'p'; }));
    EXPECT_EQ(view->removed(), kResultOk);
    ASSERT_FALSE(handler.calls.empty());
    EXPECT_EQ(handler.calls.front().kind, 'b');
    EXPECT_EQ(handler.calls.back().kind, 'e');
    button(false);
    view->release();
    view = nullptr;
}

TEST_F(Vst3EditorUnderX, TheZoomButtonResizesThroughTheHostsFrame)
{
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the view never drew";
    moveTo(kZoomButtonX, kZoomButtonY);
    button(true);
    button(false);
    pumpUntil([&] { return !frame.resizes().empty(); });
    ASSERT_FALSE(frame.resizes().empty());
    EXPECT_EQ(frame.resizes().back().getWidth(), 984) << "100 % steps to 150 %";
    EXPECT_EQ(frame.resizes().back().getHeight(), 540);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 984);
}

// A host that hands keys to the view itself (Ardour does) hears whether the editor used them:
// Ctrl+Z and Ctrl+Y with nothing to undo or redo, and a key the editor has no use for, stay the
// host's (kResultFalse); an undo the editor has is its own.
TEST_F(Vst3EditorUnderX, OnKeyDownAnswersWhetherTheEditorUsedTheKey)
{
    constexpr char16 kZ = u'z', kY = u'y', kA = u'a';
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the view never drew";
    EXPECT_EQ(view->onKeyDown(kZ, 0, kCommandKey), kResultFalse) << "nothing to undo";
    EXPECT_EQ(view->onKeyDown(kY, 0, kCommandKey), kResultFalse) << "nothing to redo";
    EXPECT_EQ(view->onKeyDown(kA, 0, 0), kResultFalse) << "a letter the editor has no use for";
    EXPECT_EQ(view->onKeyDown(0, KEY_ESCAPE, 0), kResultFalse) << "Escape with nothing open";

    const double before = plugin->controller()->getParamNormalized(0);
    moveTo(kGainDialX, kGainDialY);
    button(true);
    moveTo(kGainDialX, kGainDialY - 40);
    button(false);
    ASSERT_TRUE(pumpUntil([&] { return !handler.calls.empty() && handler.calls.back().kind == 'e'; }));
    ASSERT_NE(plugin->controller()->getParamNormalized(0), before);
    EXPECT_EQ(view->onKeyDown(kZ, 0, kCommandKey), kResultTrue) << "the drag to undo";
    EXPECT_TRUE(pumpUntil([&] { return plugin->controller()->getParamNormalized(0) == before; }));
    EXPECT_EQ(view->onKeyDown(kZ, 0, kCommandKey), kResultFalse) << "nothing left to undo";
    EXPECT_EQ(view->onKeyDown(kY, 0, kCommandKey), kResultTrue) << "the undo to redo";
}

// vel-host edit on the bundle: the same view in the tool's own window, for a short while.
TEST(Vst3EditCommand, OpensTheBundlesEditorAndSavesWhatWasEdited)
{
    ASSERT_TRUE(vel::testing::startXServer());
    // vel-host opens a real window too, whose drivers the leak check cannot follow (as for this
    // program, see startXServer); a sanitized vel-host is checked for everything else.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const std::string dir = vel::testing::scratchFolder("vst3_edit", true).string();
    const std::string state = dir + "/edited.state", out = dir + "/out.txt";
    const std::string command = std::string("\"") + VEL_HOST_PATH + "\" edit \"" + IVRA_VST3_PATH +
                                "\" --seconds 0.3 --set \"Width=50 %\" --save-state \"" + state + "\" >\"" + out +
                                "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(out);
    EXPECT_NE(slurp(out).find("edit: the editor ran for"), std::string::npos) << slurp(out);
    const std::string saved = slurp(state);
    EXPECT_EQ(saved.rfind("vel-vst3-state ", 0), 0u) << saved;
    EXPECT_NE(saved.find("\nwidth=50\n"), std::string::npos) << saved;
}

} // namespace
