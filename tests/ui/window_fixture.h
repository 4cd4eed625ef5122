#pragma once
// A window test bench without a window system: a plug-in with one knob, a host that records
// its gui and timer calls, and a fake child view whose events the test injects.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/platform/headless_gl.h"
#include "vel/platform/native_view.h"
#include "vel/shell/plugin.h"
#include "vel/ui/window.h"

namespace vel::testing {

// Gain (id 0, -60..24 dB) on a large knob at (40, 60); Width (id 1) has no widget. With
// `withMeter` a stereo meter of 24 segments at (400, 60) shows the two peak cells.
class WindowTestPlugin : public Plugin {
public:
    explicit WindowTestPlugin(const clap_host* host);
    void prepareAudio(double) override {}
    void process(const Stretch&) override {}
    std::pair<float, float> editorSize() const override { return {656.0f, 360.0f}; }
    void buildEditor(ui::WidgetHost& host) override;
    bool canResize() const override { return resizable; }
    std::pair<float, float> minEditorSize() const override { return {400.0f, 200.0f}; }
    int editorVariant() const override { return variant; }
    bool resizable = false;
    int variant = 0; // a plug-in whose editor has another layout for some setting
    int builds = 0;  // buildEditor calls
    bool withMeter = false;
    std::atomic<float> peakLeft{0.0f}, peakRight{0.0f};
};

// The knob's dial centre and value box centre, in logical units.
constexpr float kDialX = 88.0f, kDialY = 100.0f;
constexpr float kBoxX = 88.0f, kBoxY = 152.0f;

// What the plug-in asks of its host's gui and timer extensions.
struct GuiHost {
    GuiHost();
    clap_host host;
    clap_host_gui gui;
    clap_host_timer_support timers;
    bool offerGui = true;
    bool offerTimers = true;
    bool acceptResize = true;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    std::vector<uint32_t> periods;   // of every registration
    std::vector<clap_id> liveTimers; // registered and not yet unregistered
    clap_id nextTimer = 7;
};

class FakeView final : public platform::NativeView {
public:
    explicit FakeView(EventHandler handler) : handler(std::move(handler)) {}
    bool realize(uintptr_t parent, int w, int h, const char*) override;
    void unrealize() override;
    bool realized() const override { return isRealized; }
    void show() override { shown = isRealized; }
    void hide() override { shown = false; }
    bool visible() const override { return shown; }
    void setSize(int w, int h) override;
    int width() const override { return w; }
    int height() const override { return h; }
    void redraw() override;
    void presentBox(const platform::PixelBox& box) override { presented.push_back(box); }
    void pumpEvents() override
    {
        if (onPump)
            onPump();
    }
    void grabFocus() override
    {
        focused = true;
        ++focusGrabs;
    }
    bool hasFocus() const override { return focused; }
    void returnFocus() override
    {
        focused = false;
        ++focusReturns;
    }
    double clock() const override
    {
        double t = now;
        now += clockStep;
        return t;
    }
    std::string clipboardText() override { return clipboard; }
    void acceptFiles(const platform::DropRoutes* r) override { routes = r; }
    uintptr_t handle() const override { return isRealized ? 1 : 0; }

    // Injected input, in pixels.
    void send(platform::ViewEventType type, double x = 0, double y = 0, uint32_t modifiers = 0,
              platform::Button button = platform::Button::Primary);
    void key(platform::Key key, uint32_t character = 0, uint32_t modifiers = 0);
    void type(const std::string& text);
    void click(double x, double y, uint32_t modifiers = 0); // press and release at one point

    EventHandler handler;
    // What the host does inside the window's event pump; what the test hears of the view after
    // its window may have deleted it.
    std::function<void()> onPump, onRedraw, onUnrealize;
    // With a headless OpenGL context the window has NanoVG and really draws, at the view's size.
    bool withGl = false;
    std::unique_ptr<platform::HeadlessGl> gl;
    bool isRealized = false;
    bool shown = false;
    bool focused = false;
    int focusGrabs = 0;
    int focusReturns = 0;
    int w = 0, h = 0;
    int draws = 0;
    // Draws that may put only a box on screen, as a view with a partial present does; the boxes
    // the window gave.
    bool partialPresent = false;
    std::vector<platform::PixelBox> presented;
    mutable double now = 10.0;
    double clockStep = 0.0; // what every reading of the clock moves it on: a frame's cost
    std::string clipboard;
    const platform::DropRoutes* routes = nullptr;
    uintptr_t parent = 0;
    std::vector<std::pair<int, int>> sizes; // every setSize
};

// A plug-in on a GuiHost, with VEL_PRESETS and the capture variables cleared.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the editor as a host does (create, set_parent, show) with a fake view.
    ui::Window& open();
    void close();
    const clap_plugin_gui* gui() const;
    ui::Window* window() const;
    FakeView& view() const;
    // One host timer callback.
    void tick();
    // Knob drag of `dy` logical units upwards, in one gesture.
    void dragKnob(float dy);

    GuiHost guiHost;
    std::unique_ptr<WindowTestPlugin> plugin;
    FakeView* fake = nullptr;
    bool viewsDraw = false; // the next views get a headless context
};

} // namespace vel::testing
