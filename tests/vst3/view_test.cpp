// The wrapper's IPlugView and its timers over a plug-in's "clap.gui", with a host frame and run
// loop of our own, and editor gestures reaching IComponentHandler on the main thread while
// the audio thread processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wait_until.h"
#include "tests/vst3/recording_handler.h"
#include "vel/hosting/vst3_plugin.h"
#include "vel/vst3/text16.h"

namespace {

using namespace vel::vst3;
using vel::hosting::HostObject;
using vel::hosting::HostPlugFrame;
using vel::hosting::HostRunLoop;
using vel::hosting::MemoryStream;

using vel::testing::RecordingHandler;

#ifdef _WIN32
constexpr const char* kType = kPlatformTypeHWND;
#else
constexpr const char* kType = kPlatformTypeX11EmbedWindowID;
#endif

class Vst3View : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        plugin = vel::hosting::Vst3Plugin::load(VEL_GUI_PLUGIN_PATH, error);
        ASSERT_TRUE(plugin) << error;
        plugin->controller()->setComponentHandler(&handler);
    }
    void TearDown() override { plugin.reset(); }

    IPlugView* openView()
    {
        IPlugView* view = plugin->controller()->createView(ViewType::kEditor);
        EXPECT_TRUE(view);
        if (!view)
            return nullptr;
        EXPECT_EQ(view->setFrame(&frame), kResultOk);
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t{0x1234}), kType), kResultOk);
        return view;
    }

    RecordingHandler handler;
    HostRunLoop loop;
    HostPlugFrame frame{&loop};
    std::unique_ptr<vel::hosting::Vst3Plugin> plugin;
};

TEST_F(Vst3View, SizesAndPlatformComeFromTheGuiExtension)
{
    IPlugView* view = plugin->controller()->createView(ViewType::kEditor);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->isPlatformTypeSupported(kType), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported("NSView"), kResultFalse);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk); // before attached, as hosts ask
    EXPECT_EQ(size.getWidth(), 320);
    EXPECT_EQ(size.getHeight(), 200);
    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect asked{10, 10, 900, 700};
    EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
    EXPECT_EQ(asked.getWidth(), 320);
    EXPECT_EQ(asked.getHeight(), 200);
    ViewRect other{0, 0, 500, 500};
    EXPECT_NE(view->onSize(&other), kResultOk);
    EXPECT_EQ(view->onSize(&size), kResultOk);
    IPlugViewContentScaleSupport* scale = nullptr;
    ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid.bytes, reinterpret_cast<void**>(&scale)),
              kResultOk);
    // A plug-in that takes a scale answers alike each time.
    EXPECT_EQ(scale->setContentScaleFactor(2.0f), kResultOk);
    EXPECT_EQ(scale->setContentScaleFactor(2.0f), kResultOk);
    scale->release();
    EXPECT_NE(view->attached(nullptr, kType), kResultOk);
    EXPECT_NE(view->attached(reinterpret_cast<void*>(uintptr_t{1}), "NSView"), kResultOk);
    view->release();
}

// A fixed-size editor takes its own size only: a size that matches it in one dimension is
// refused like any other.
TEST_F(Vst3View, AFixedEditorRefusesEverySizeButItsOwn)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    struct Case {
        int32 width, height;
        bool taken;
    };
    const Case cases[] = {{320, 200, true}, {320, 201, false}, {319, 200, false}, {500, 500, false}};
    for (const Case& c : cases) {
        ViewRect asked{0, 0, c.width, c.height};
        EXPECT_EQ(view->onSize(&asked) == kResultOk, c.taken) << c.width << " x " << c.height;
    }
    view->release();
}

TEST_F(Vst3View, TimersRunInTheHostsLoopAndTheEditorResizesThroughTheFrame)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    // The plug-in's 16 ms timer, and the wrapper's own for handing edits to the host.
    ASSERT_EQ(loop.timers().size(), 2u);
    for (const auto& t : loop.timers())
        EXPECT_EQ(t.ms, 16u);
    loop.fireTimers(); // the gesture
    loop.fireTimers(); // the resize request
    ASSERT_EQ(frame.resizes().size(), 1u);
    EXPECT_EQ(frame.resizes()[0].getWidth(), 400);
    EXPECT_EQ(frame.resizes()[0].getHeight(), 250);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 400);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(loop.timers().empty());
    EXPECT_EQ(view->removed(), kResultFalse);
    // A host may attach the same view again.
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t{0x1234}), kType), kResultOk);
    EXPECT_FALSE(loop.timers().empty());
    view->release();
    EXPECT_TRUE(loop.timers().empty());
}

// A closed view's frame and its run loop go with it: the next view's editor, made when the host
// first asks its size (before it has a frame), puts no timer in the old view's loop.
TEST_F(Vst3View, AClosedViewsRunLoopGetsNoTimerOfTheNextView)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    ASSERT_FALSE(loop.timers().empty());
    view->release();
    EXPECT_TRUE(loop.timers().empty());
    view = plugin->controller()->createView(ViewType::kEditor);
    ASSERT_TRUE(view);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_TRUE(loop.timers().empty());
    view->release();
}

// A plug-in that takes part of a state before refusing it: the host's setState fails and the
// setting it had stays in force, every value of it.
TEST_F(Vst3View, AStateThePluginRefusesHalfwayLeavesTheSettingWhole)
{
    const std::string before = plugin->saveState().value_or("");
    ASSERT_NE(before.find("level=0.5\n"), std::string::npos) << before;
    const std::string text = "level=0.9\nmode=7\n";
    MemoryStream stream("vel-vst3-state " + std::to_string(text.size()) + "\n" + text);
    EXPECT_EQ(plugin->component()->setState(&stream), kResultFalse);
    EXPECT_EQ(plugin->saveState(), before);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(0), 0.5);
}

// A host that asks for a second view while one is open and drops it unused: the open editor
// keeps its timers (it draws, its edits reach the host) and its resizes reach its own frame.
TEST_F(Vst3View, ASecondViewIsRefusedAndLeavesTheOpenEditorWorking)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    IPlugView* second = plugin->controller()->createView(ViewType::kEditor);
    EXPECT_EQ(second, nullptr);
    if (second)
        second->release();
    EXPECT_EQ(loop.timers().size(), 2u);
    loop.fireTimers(); // the gesture
    loop.fireTimers(); // the resize request
    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[1].kind, 'p');
    ASSERT_EQ(frame.resizes().size(), 1u);
    EXPECT_EQ(frame.resizes()[0].getWidth(), 400);
    view->release();
    // Once the first is gone, a new one may be made.
    view = plugin->controller()->createView(ViewType::kEditor);
    EXPECT_NE(view, nullptr);
    if (view)
        view->release();
}

TEST_F(Vst3View, AnEditorGestureReachesTheHostOnTheMainThreadOnly)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    ASSERT_TRUE(plugin->activate(48000.0, 64));
    IPlugView* view = openView();
    ASSERT_TRUE(view);

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> l(64, 0.5f), r(64, 0.5f), ol(64), orr(64);
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), orr.data()};
        while (!stop.load()) {
            plugin->process(in, 2, out, 2, 64);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // While audio runs the gesture goes through a process call before the wrapper's timer
    // hands it to the host.
    vel::testing::waitUntil([&] { return handler.calls.size() >= 3; }, [&] { loop.fireTimers(); });
    // The editor closes and opens again while the audio runs on.
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
    view = openView();
    ASSERT_TRUE(view);
    loop.fireTimers();
    stop.store(true);
    audio.join();

    // The reopened editor may have made its own gesture by now; the first is checked.
    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0].kind, 'b');
    EXPECT_EQ(handler.calls[1].kind, 'p');
    EXPECT_DOUBLE_EQ(handler.calls[1].value, 0.25);
    EXPECT_EQ(handler.calls[2].kind, 'e');
    for (const auto& call : handler.calls) {
        EXPECT_EQ(call.id, 0u);
        EXPECT_EQ(call.thread, mainThread);
    }
    view->release();
}

TEST_F(Vst3View, AGestureWhileNothingProcessesIsFlushedOnTheMainThread)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    loop.fireTimers();
    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[1].kind, 'p');
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(0), 0.25);
    view->release();
}

// The host's ProcessContext as the CLAP transport, advanced for the later pieces of a block
// that is cut to the announced size.
TEST_F(Vst3View, TheTransportComesFromTheProcessContext)
{
    ASSERT_TRUE(plugin->activate(48000.0, 64));
    std::vector<float> l(128), r(128), ol(128), orr(128);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
    context.sampleRate = 48000.0;
    context.tempo = 140.0;
    context.projectTimeMusic = 8.5;
    ASSERT_EQ(plugin->process(in, 2, out, 2, 128, nullptr, &context), kResultOk);
    const std::string state = plugin->saveState().value_or("");
    EXPECT_NE(state.find("tempo=140\n"), std::string::npos) << state;
    EXPECT_NE(state.find("playing=1\n"), std::string::npos) << state;
    const size_t at = state.find("beats=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(state.substr(at + 6)), 8.5 + 140.0 * 64 / (60.0 * 48000.0), 1e-6);
}

// New parameter information while the audio thread reads the table: the wrapper takes it once
// processing stops, then tells the host.
TEST_F(Vst3View, AParameterInfoRescanWhileProcessingWaitsForProcessingToStop)
{
    ASSERT_TRUE(plugin->activate(48000.0, 64));
    std::vector<float> l(64), r(64), ol(64), orr(64);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    ASSERT_EQ(plugin->process(in, 2, out, 2, 64), kResultOk);
    const std::string text = "level=0.5\nmode=0\nrename\n";
    ASSERT_TRUE(plugin->loadState("vel-vst3-state " + std::to_string(text.size()) + "\n" + text));
    const auto title = [&] { return toUtf8(plugin->paramInfos().at(0).title, 128); };
    const auto told = [&] {
        return std::count_if(handler.calls.begin(), handler.calls.end(), [](const RecordingHandler::Call& call) {
            return call.kind == 'r' && (call.id & kParamTitlesChanged);
        });
    };
    EXPECT_EQ(title(), "Level");
    EXPECT_EQ(told(), 0);
    ASSERT_EQ(plugin->process(in, 2, out, 2, 64), kResultOk);
    plugin->deactivate();
    EXPECT_EQ(title(), "Volume");
    EXPECT_EQ(told(), 1);
}

// Transport values no song has (a position past any timeline, a negative or endless tempo)
// are left out of the CLAP transport instead of overflowing its fixed-point sums; a small
// negative position (a pre-roll) is a position like any other.
TEST_F(Vst3View, AHostileTransportIsLeftOutAndAPreRollKept)
{
    struct Case {
        double beats, tempo;
        double wantBeats, wantTempo; // -1: left out (the plug-in's report for none)
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1e300, -120.0, -1.0, 0.0},
        {-1e300, 120.0, -1.0, 120.0},
        {-9.2e18, 120.0, -1.0, 120.0},
        {std::nan(""), 120.0, -1.0, 120.0},
        {4.0, inf, 4.0, 0.0},
        {4.0, 1e300, -1.0, 1e300},
        {-4.0, 120.0, -4.0 + 120.0 * 64 / (60.0 * 48000.0), 120.0},
    };
    ASSERT_TRUE(plugin->activate(48000.0, 64));
    std::vector<float> l(128), r(128), ol(128), orr(128);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    for (const Case& c : cases) {
        ProcessContext context{};
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                        ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid |
                        ProcessContext::kCycleActive | ProcessContext::kCycleValid;
        context.sampleRate = 48000.0;
        context.tempo = c.tempo;
        context.projectTimeMusic = c.beats;
        context.barPositionMusic = c.beats;
        context.cycleStartMusic = c.beats;
        context.cycleEndMusic = -c.beats;
        context.projectTimeSamples = std::numeric_limits<int64>::max();
        ASSERT_EQ(plugin->process(in, 2, out, 2, 128, nullptr, &context), kResultOk);
        const std::string state = plugin->saveState().value_or("");
        const auto number = [&](const char* key) {
            const size_t at = state.find(key);
            return at == std::string::npos ? std::nan("") : std::stod(state.substr(at + std::strlen(key)));
        };
        EXPECT_NEAR(number("\nbeats="), c.wantBeats, 1e-6) << c.beats << " " << c.tempo;
        EXPECT_EQ(number("\ntempo="), c.wantTempo) << c.beats << " " << c.tempo;
    }
}

// A plug-in that throws: each VST3 call answers its failure instead of unwinding into the host,
// and the instance works on once the plug-in stops throwing.
TEST_F(Vst3View, AnExceptionInThePluginGivesTheCallsFailureAndLeavesItUsable)
{
    ASSERT_TRUE(plugin->activate(48000.0, 64));
    std::vector<float> l(64), r(64), ol(64), orr(64);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    IEditController* c = plugin->controller();
    IPlugView* view = c->createView(ViewType::kEditor);
    ASSERT_TRUE(view);
    ViewRect size{};
    String128 text{};
    MemoryStream stream;
    const auto failing = [&](bool throwing) {
        const tresult failure = throwing ? kInternalError : kResultOk;
        EXPECT_EQ(plugin->process(in, 2, out, 2, 64), failure);
        EXPECT_EQ(c->getParamStringByValue(0, 0.5, text), failure);
        EXPECT_EQ(plugin->component()->getState(&stream), failure);
        EXPECT_EQ(view->getSize(&size), failure);
        EXPECT_EQ(c->getParamNormalized(0), throwing ? 0.0 : 0.5);
    };
    failing(false);
    plugin->deactivate();
    ASSERT_EQ(c->setParamNormalized(1, 1.0), kResultOk); // Mode's last step: the plug-in throws
    ASSERT_TRUE(plugin->activate(48000.0, 64));
    failing(true);
    plugin->deactivate();
    ASSERT_EQ(c->setParamNormalized(1, 0.0), kResultOk);
    ASSERT_TRUE(plugin->activate(48000.0, 64));
    failing(false);
    view->release();
}

// A timer tick in which the plug-in throws ends in the wrapper's guard, not in the host's run
// loop; the next tick after the fault works as ever.
TEST_F(Vst3View, ATimerTickThatThrowsStopsAtTheGuard)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    ASSERT_EQ(plugin->controller()->setParamNormalized(1, 1.0), kResultOk); // the plug-in throws
    loop.fireTimers();
    EXPECT_TRUE(handler.calls.empty()) << "the throwing tick made no gesture";
    ASSERT_EQ(plugin->controller()->setParamNormalized(1, 0.0), kResultOk);
    loop.fireTimers(); // the gesture
    EXPECT_FALSE(handler.calls.empty());
    view->release();
}

TEST_F(Vst3View, TerminatingWithTheViewOpenClosesIt)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    EXPECT_EQ(plugin->component()->terminate(), kResultOk);
    EXPECT_TRUE(loop.timers().empty());
    ViewRect size{};
    EXPECT_NE(view->getSize(&size), kResultOk);
    view->release();
}

// After terminate, a view the host still holds is inert: every call fails cleanly, a new frame's
// run loop gets no timer, and releasing it is safe.
TEST_F(Vst3View, AViewLeftOpenAtTerminateFailsEveryCallAndTouchesNothing)
{
    IPlugView* view = openView();
    ASSERT_TRUE(view);
    ASSERT_EQ(plugin->component()->terminate(), kResultOk);
    HostRunLoop otherLoop;
    HostPlugFrame otherFrame{&otherLoop};
    view->setFrame(&otherFrame);
    ViewRect size{0, 0, 320, 200};
    EXPECT_NE(view->attached(reinterpret_cast<void*>(uintptr_t{0x1234}), kType), kResultOk);
    EXPECT_NE(view->getSize(&size), kResultOk);
    EXPECT_NE(view->onSize(&size), kResultOk);
    EXPECT_NE(view->checkSizeConstraint(&size), kResultTrue);
    EXPECT_NE(view->canResize(), kResultTrue);
    EXPECT_NE(view->removed(), kResultOk);
    EXPECT_TRUE(otherLoop.timers().empty());
    EXPECT_TRUE(loop.timers().empty());
    EXPECT_TRUE(otherFrame.resizes().empty());
    view->setFrame(nullptr);
    view->release();
}

} // namespace
