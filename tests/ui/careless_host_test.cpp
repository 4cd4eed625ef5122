// Ivra.clap's editor in a host that behaves as some real hosts do, on a private Xvfb: it
// rebuilds its parameter list on a rescan that brings no values, and the rebuilt parameters
// start at their defaults and send those to the plug-in at the next block; it closes and reopens
// the editor while it rebuilds; it learns of the plug-in's edits only from the events of process
// and calls neither process nor flush while its transport is stopped; and it never answers
// request_callback. The musician types, clicks every switch, plays, stops and saves.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "tests/support/ivra_under_x.h"
#include "tests/support/wait_until.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/platform/host_window.h"

namespace vel::testing {
namespace {

// Ivra's layout at zoom 1, in editor pixels.
constexpr uint32_t kGain = 0, kWidth = 2, kPhaseLeft = 3, kMono = 6;
struct Spot {
    const char* name;
    int x, y;
    uint32_t id = 0; // the parameter a click there changes
};
constexpr Spot kGainBox{"gain box", 96, 190};
constexpr Spot kWidthBox{"width box", 322, 175};
constexpr Spot kSwitches[] = {{"0 dB Max", 96, 279, 10}, {"Mute", 60, 319, 9},      {"DC", 136, 319, 8},
                              {"ØL", 222, 319, 3},       {"ØR", 274, 319, 4},       {"Swap", 331, 319, 5},
                              {"Full", 453, 112, kMono}, {"Bass", 500, 112, kMono}, {"Off", 408, 112, kMono}};
constexpr const Spot& kPhaseLeftKey = kSwitches[3];
constexpr uint32_t kBlock = 256;

class CarelessHost : public IvraUnderX {
protected:
    void SetUp() override
    {
        IvraUnderX::SetUp();
        if (HasFatalFailure())
            return;
        auto& record = hosted->hostRecord();
        record.onRescan = [this](uint32_t flags) { onRescan(flags); };
        infos = hosted->paramInfos();
        for (const clap_param_info& info : infos)
            values.push_back(hosted->value(info.id).value_or(info.default_value));
        ASSERT_TRUE(hosted->activate(48000.0, kBlock));
        openEditor();
    }
    void TearDown() override
    {
        closeEditor();
        if (hosted)
            hosted->deactivate();
        IvraUnderX::TearDown();
    }

    // A rescan without values: the whole list anew, every control at its default, the defaults
    // sent at the next block, and the editor closed and opened again around it.
    void onRescan(uint32_t flags)
    {
        if (flags & CLAP_PARAM_RESCAN_VALUES) {
            for (size_t i = 0; i < infos.size(); ++i)
                values[i] = hosted->value(infos[i].id).value_or(values[i]);
            return;
        }
        if (!(flags & (CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_INFO)))
            return;
        ++rebuilds;
        closeEditor();
        infos = hosted->paramInfos();
        for (size_t i = 0; i < infos.size(); ++i) {
            values[i] = infos[i].default_value;
            toSend.addParamValue(0, infos[i].id, values[i]);
        }
        openEditor();
    }

    void openEditor()
    {
        const clap_plugin* plugin = hosted->plugin();
        gui = hosted->extension<clap_plugin_gui>(CLAP_EXT_GUI);
        timers = hosted->extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
        ASSERT_TRUE(gui && timers);
        ASSERT_TRUE(gui->create(plugin, CLAP_WINDOW_API_X11, false));
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(gui->get_size(plugin, &w, &h));
        window = platform::HostWindow::create(int(w), int(h), "careless host");
        ASSERT_TRUE(window);
        clap_window parent{};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window->handle();
        ASSERT_TRUE(gui->set_parent(plugin, &parent));
        ASSERT_TRUE(gui->show(plugin));
    }
    void closeEditor()
    {
        if (!window)
            return;
        gui->destroy(hosted->plugin());
        window.reset();
    }

    // One tick of the host's GUI timer; the host is what the editor reaches out to.
    void tick()
    {
        XSync(input, False);
        if (!window)
            return;
        window->pump();
        for (const auto& timer : std::vector<hosting::HostRecord::Timer>(hosted->hostRecord().timers))
            timers->on_timer(hosted->plugin(), timer.id);
        if (answersCallbacks)
            hosted->answerCallbacks();
        if (playing)
            play(1);
    }
    // Ticks until `done`; false only for a hang.
    bool tickUntil(const std::function<bool()>& done)
    {
        return waitUntil(done, [this] { tick(); });
    }
    // A click on a switch, done once its parameter changed.
    void toggle(const Spot& spot)
    {
        const double before = hosted->value(spot.id).value_or(-1.0);
        click(spot);
        EXPECT_TRUE(tickUntil([&] { return hosted->value(spot.id) != before; })) << spot.name;
    }
    // Ticks after what was sent took effect: enough for the editor's notices and for a host
    // without process calls to be told the values (both are counted in ticks).
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            tick();
    }

    // Blocks as a playing transport runs them: what the host has to send, then the plug-in's
    // edits taken into the host's controls.
    void play(int blocks)
    {
        std::vector<float> l(kBlock, 0.1f), r(kBlock, -0.1f), ol(kBlock), orr(kBlock);
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), orr.data()};
        for (int b = 0; b < blocks; ++b) {
            hosting::OutputEvents edits;
            hosted->process(in, 2, out, 2, kBlock, &toSend, &edits);
            toSend.clear();
            for (const auto& e : edits.events)
                take(e);
        }
    }
    // One of the plug-in's edits, as this host takes it into its controls.
    virtual void take(const hosting::OutputEvents::Event& e)
    {
        if (e.type == CLAP_EVENT_PARAM_VALUE)
            if (size_t i = indexOf(e.paramId); i < infos.size())
                values[i] = e.value;
    }
    size_t indexOf(clap_id id) const
    {
        size_t i = 0;
        while (i < infos.size() && infos[i].id != id)
            ++i;
        return i;
    }

    void moveTo(const Spot& spot) { hands->moveTo(spot.x, spot.y); }
    void click(const Spot& spot, int times = 1)
    {
        hands->click(spot.x, spot.y, 1, times);
        tick();
    }
    void key(KeySym sym, KeySym modifier = NoSymbol)
    {
        hands->key(sym, modifier);
        tick();
    }
    // A double click on a value box, the text and Enter; done once the plug-in holds `expected`.
    void type(const Spot& box, std::initializer_list<KeySym> keys, uint32_t id, double expected)
    {
        click(box, 2);
        for (KeySym k : keys)
            key(k);
        key(XK_Return);
        EXPECT_TRUE(tickUntil([&] { return hosted->value(id) == expected; })) << box.name;
    }
    // Keys reach the focus window: the host hands its focus to the editor's child.
    void focusEditor()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(input, Window(window->handle()), &root, &parent, &children, &count);
        ASSERT_EQ(count, 1u);
        XSetInputFocus(input, children[0], RevertToParent, CurrentTime);
        XFree(children);
        tick();
    }
    double hostValue(uint32_t id) const { return values.at(id); }
    std::string savedState() { return hosted->saveState().value_or(""); }

    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_timer_support* timers = nullptr;
    std::unique_ptr<platform::HostWindow> window;
    std::vector<clap_param_info> infos;
    std::vector<double> values; // the host's controls
    hosting::InputEvents toSend;
    bool playing = false;
    bool answersCallbacks = false;
    int rebuilds = 0;
};

TEST_F(CarelessHost, KeepsEverySettingThroughSwitchClicksAndPlay)
{
    playing = true;
    type(kGainBox, {XK_minus, XK_3}, kGain, -3.0);
    type(kWidthBox, {XK_1, XK_5, XK_0}, kWidth, 150.0);
    settle();
    playing = false;
    toggle(kPhaseLeftKey);
    settle();
    playing = true;
    settle();

    EXPECT_EQ(rebuilds, 0) << "no rescan without the values";
    EXPECT_EQ(hosted->value(kGain), -3.0);
    EXPECT_EQ(hosted->value(kWidth), 150.0);
    EXPECT_EQ(hosted->value(kPhaseLeft), 1.0);
    EXPECT_EQ(hostValue(kGain), -3.0);
    EXPECT_EQ(hostValue(kPhaseLeft), 1.0);
    const std::string state = savedState();
    for (const char* line : {"\ngain=-3\n", "\nwidth=150\n", "\nphase_left=1\n"})
        EXPECT_NE(state.find(line), std::string::npos) << line << " in\n" << state;
}

// 0 dB Max changes Gain's texts, the one switch that has the host read them anew: with the
// values, so nothing is rebuilt. Every other switch tells the host nothing beyond its value.
TEST_F(CarelessHost, SurvivesEverySwitchClickedWhileItRebuildsAndReopens)
{
    playing = true;
    type(kGainBox, {XK_minus, XK_6}, kGain, -6.0);
    for (const Spot& spot : kSwitches) {
        const int rescans = hosted->hostRecord().rescanCount;
        toggle(spot);
        settle();
        ASSERT_TRUE(window) << spot.name;
        if (&spot == &kSwitches[0]) {
            EXPECT_EQ(hosted->hostRecord().rescanCount, rescans + 1) << spot.name;
            EXPECT_EQ(hosted->hostRecord().lastRescanFlags,
                      uint32_t(CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_VALUES));
        } else {
            EXPECT_EQ(hosted->hostRecord().rescanCount, rescans) << spot.name;
        }
    }
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(hosted->value(kGain), -6.0);
    EXPECT_EQ(hostValue(kGain), -6.0);
}

// A host that closes the editor from inside a call the editor's tick makes to it: the window
// goes once the tick has returned, and the click it was handling still counts.
TEST_F(CarelessHost, ClosingTheEditorFromInsideItsTickIsSafe)
{
    hosted->hostRecord().onRequestFlush = [this] {
        hosted->hostRecord().onRequestFlush = nullptr;
        closeEditor();
    };
    hands->click(kPhaseLeftKey.x, kPhaseLeftKey.y);
    EXPECT_TRUE(tickUntil([&] { return !window; })) << "the host closed the editor in the click's flush request";
    EXPECT_EQ(hosted->value(kPhaseLeft), 1.0);
    EXPECT_TRUE(hosted->hostRecord().timers.empty());
    openEditor();
    toggle(kPhaseLeftKey);
    EXPECT_EQ(hosted->value(kPhaseLeft), 0.0);
}

// A host whose event loop turns inside request_flush, running its timers and main-thread
// callbacks there: they wait for the editor's next tick, so nothing is rescanned while a click
// is being handled, and the editor does not tick inside its own tick.
TEST_F(CarelessHost, TimersAndCallbacksRunInsideTheTickWaitForTheNextOne)
{
    int rescansInside = 0;
    hosted->hostRecord().onRequestFlush = [&] {
        const int before = hosted->hostRecord().rescanCount;
        for (const auto& timer : std::vector<hosting::HostRecord::Timer>(hosted->hostRecord().timers))
            timers->on_timer(hosted->plugin(), timer.id);
        hosted->plugin()->on_main_thread(hosted->plugin());
        rescansInside += hosted->hostRecord().rescanCount - before;
    };
    playing = true;
    const int rescans = hosted->hostRecord().rescanCount;
    toggle(kSwitches[0]); // 0 dB Max: Gain's texts change
    hosted->hostRecord().onRequestFlush = nullptr;
    settle();
    EXPECT_EQ(rescansInside, 0);
    EXPECT_EQ(hosted->hostRecord().rescanCount, rescans + 1);
    EXPECT_EQ(hosted->hostRecord().lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_VALUES));
}

// Stopped, the host takes no events; it learns of the edit all the same, marks its project
// modified so that saving saves it, and playing later changes nothing of it.
TEST_F(CarelessHost, LearnsOfAnEditMadeWhileStopped)
{
    const int dirty = hosted->hostRecord().markDirtyCount;
    type(kGainBox, {XK_minus, XK_3}, kGain, -3.0);
    EXPECT_TRUE(tickUntil([&] { return hostValue(kGain) == -3.0; })) << "the host's control follows";
    EXPECT_GT(hosted->hostRecord().markDirtyCount, dirty);
    playing = true;
    settle();
    EXPECT_EQ(hostValue(kGain), -3.0);
    EXPECT_EQ(hosted->value(kGain), -3.0);
    EXPECT_NE(savedState().find("\ngain=-3\n"), std::string::npos);
}

// Once the host plays again and takes the backlog of edits, it is told to read the values once
// more: the old events it took may end before the newest value.
TEST_F(CarelessHost, IsToldTheValuesAgainOnceItTakesTheEditsMadeWhileStopped)
{
    type(kGainBox, {XK_minus, XK_3}, kGain, -3.0);
    EXPECT_TRUE(tickUntil([&] { return hostValue(kGain) == -3.0; })) << "the host's control follows";
    const int rescans = hosted->hostRecord().rescanCount;
    playing = true;
    settle();
    EXPECT_EQ(hosted->hostRecord().rescanCount, rescans + 1);
    EXPECT_EQ(hosted->hostRecord().lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_VALUES));
}

// A host that processes takes the edits with its blocks, here one block to three ticks of the
// editor's timer (blocks longer than a tick): a drag much longer than the stopped host's wait,
// begun after a long pause, asks it for no rescan.
TEST_F(CarelessHost, AProcessingHostIsNeverToldToCatchUp)
{
    settle(); // a pause longer than the wait
    play(1);
    const int rescans = hosted->hostRecord().rescanCount;
    const double before = hosted->value(kGain).value_or(0.0);
    hands->moveTo(96, 138);
    hands->button(1, true);
    for (int step = 1; step <= 60; ++step) {
        hands->moveTo(96, 138 - step);
        tick();
        if (step % 3 == 0)
            play(1);
    }
    hands->button(1, false);
    tick();
    play(1);
    EXPECT_GT(hosted->value(kGain).value_or(0.0), before) << "the drag moved Gain";
    EXPECT_EQ(hostValue(kGain), hosted->value(kGain));
    EXPECT_EQ(hosted->hostRecord().rescanCount, rescans);
}

TEST_F(CarelessHost, EachTypedValueIsOneUndoStep)
{
    type(kGainBox, {XK_minus, XK_3}, kGain, -3.0);
    type(kWidthBox, {XK_1, XK_5, XK_0}, kWidth, 150.0);
    moveTo({"empty", 500, 250});
    focusEditor();
    key(XK_z, XK_Control_L);
    EXPECT_TRUE(tickUntil([&] { return hosted->value(kWidth) == 100.0; }));
    EXPECT_EQ(hosted->value(kGain), -3.0) << "one Ctrl+Z undoes one typed value";
    key(XK_z, XK_Control_L);
    EXPECT_TRUE(tickUntil([&] { return hosted->value(kGain) == 0.0; }));
}

// A host that records automation as Qtractor does: a gesture begin stores the parameter's
// minimum, its values replace that, and its end records what is stored; the plug-in's queued
// edits arrive at the next block, and it takes none while its transport is stopped. It answers
// the plug-in's callbacks, so it has read the values anew long before it plays.
class RecordingHost : public CarelessHost {
protected:
    void SetUp() override
    {
        CarelessHost::SetUp();
        answersCallbacks = true;
    }
    void take(const hosting::OutputEvents::Event& e) override
    {
        const size_t i = indexOf(e.paramId);
        if (i >= infos.size())
            return;
        if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) {
            held[e.paramId] = infos[i].min_value;
        } else if (e.type == CLAP_EVENT_PARAM_VALUE) {
            if (held.count(e.paramId))
                held[e.paramId] = e.value;
            else
                recorded[e.paramId].push_back(e.value);
            values[i] = e.value;
        } else if (e.type == CLAP_EVENT_PARAM_GESTURE_END && held.count(e.paramId)) {
            recorded[e.paramId].push_back(held[e.paramId]);
            values[i] = held[e.paramId];
            held.erase(e.paramId);
        }
    }
    std::map<clap_id, double> held;                  // open gestures: what their end records
    std::map<clap_id, std::vector<double>> recorded; // automation points, oldest first
};

// Typed while stopped and undone before play: the host, which read 100 % at the undo, hears
// the undo's value last, and its control and its recording end where the plug-in plays.
TEST_F(RecordingHost, AnEditUndoneWhileStoppedDoesNotWinAtPlay)
{
    type(kWidthBox, {XK_1, XK_8, XK_0}, kWidth, 180.0);
    moveTo({"empty", 500, 250});
    focusEditor();
    key(XK_z, XK_Control_L);
    EXPECT_TRUE(tickUntil([&] { return hosted->value(kWidth) == 100.0; }));
    settle();
    EXPECT_EQ(hostValue(kWidth), 100.0) << "the host read the values at the undo";
    playing = true;
    settle();
    EXPECT_EQ(hosted->value(kWidth), 100.0);
    EXPECT_EQ(hostValue(kWidth), 100.0);
    ASSERT_FALSE(recorded[kWidth].empty());
    EXPECT_EQ(recorded[kWidth].back(), 100.0);
    for (double point : recorded[kWidth])
        EXPECT_NE(point, 180.0) << "the undone value is never recorded";
    EXPECT_TRUE(held.empty()) << "every gesture the host saw begin has ended";
    // Redo brings the typed value back, to the host as well.
    key(XK_z, XK_Control_L);
    key(XK_y, XK_Control_L);
    EXPECT_TRUE(tickUntil([&] { return hosted->value(kWidth) == 180.0 && hostValue(kWidth) == 180.0; }));
}

// The host loads a saved state over edits made while stopped: at play, the state's values stand.
TEST_F(RecordingHost, AStateLoadedOverEditsMadeWhileStoppedStandsAtPlay)
{
    const std::string saved = savedState();
    type(kWidthBox, {XK_1, XK_8, XK_0}, kWidth, 180.0);
    type(kGainBox, {XK_minus, XK_6}, kGain, -6.0);
    ASSERT_TRUE(hosted->loadState(saved));
    settle();
    playing = true;
    settle();
    EXPECT_EQ(hosted->value(kWidth), 100.0);
    EXPECT_EQ(hostValue(kWidth), 100.0);
    EXPECT_EQ(hosted->value(kGain), 0.0);
    EXPECT_EQ(hostValue(kGain), 0.0);
    for (auto [id, value] : {std::pair{kWidth, 100.0}, std::pair{kGain, 0.0}}) {
        ASSERT_FALSE(recorded[id].empty()) << id;
        EXPECT_EQ(recorded[id].back(), value) << "the recording ends on the state's value";
    }
    EXPECT_EQ(savedState(), saved);
    EXPECT_TRUE(held.empty());
}

} // namespace
} // namespace vel::testing
