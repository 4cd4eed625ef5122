#include "tests/ui/window_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "vel/ui/gui_extension.h"
#include "vel/ui/widgets/knob.h"
#include "vel/ui/widgets/meter.h"

namespace vel::testing {

namespace {

const ParamDef kParams[] = {
    {0, "gain", "Gain", ParamKind::Decibels, -60.0, 24.0, 0.0},
    {1, "width", "Width", ParamKind::Percent, 0.0, 200.0, 100.0},
};

const clap_plugin_descriptor& descriptor()
{
    static const char* const features[] = {"audio-effect", nullptr};
    static const clap_plugin_descriptor d = {
        CLAP_VERSION_INIT, "com.example.windowtest", "Window Test", "hox", "", "", "", "0.1", "a knob in a window",
        features};
    return d;
}

GuiHost* guiHostOf(const clap_host* host) { return static_cast<GuiHost*>(host->host_data); }

const void* CLAP_ABI getExtension(const clap_host* host, const char* id)
{
    GuiHost* h = guiHostOf(host);
    if (std::strcmp(id, CLAP_EXT_GUI) == 0 && h->offerGui)
        return &h->gui;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0 && h->offerTimers)
        return &h->timers;
    return nullptr;
}
void CLAP_ABI noop(const clap_host*) {}
void CLAP_ABI resizeHintsChanged(const clap_host*) {}
bool CLAP_ABI requestResize(const clap_host* host, uint32_t w, uint32_t h)
{
    guiHostOf(host)->resizeRequests.push_back({w, h});
    return guiHostOf(host)->acceptResize;
}
bool CLAP_ABI requestShowHide(const clap_host*) { return false; }
void CLAP_ABI closed(const clap_host*, bool) {}
bool CLAP_ABI registerTimer(const clap_host* host, uint32_t period, clap_id* id)
{
    GuiHost* h = guiHostOf(host);
    h->periods.push_back(period);
    *id = h->nextTimer++;
    h->liveTimers.push_back(*id);
    return true;
}
bool CLAP_ABI unregisterTimer(const clap_host* host, clap_id id)
{
    auto& live = guiHostOf(host)->liveTimers;
    auto it = std::find(live.begin(), live.end(), id);
    if (it == live.end())
        return false;
    live.erase(it);
    return true;
}

// A plain diagonal: enough of an icon for the export to write its files.
const glyph::GlyphCommand kIcon[] = {{glyph::GlyphCommand::Move, {0.1f, 0.1f}},
                                     {glyph::GlyphCommand::Line, {0.9f, 0.9f}}};

} // namespace

GuiHost::GuiHost()
{
    host = {CLAP_VERSION_INIT, this, "window test host", "", "", "1.0", getExtension, noop, noop, noop};
    gui = {resizeHintsChanged, requestResize, requestShowHide, requestShowHide, closed};
    timers = {registerTimer, unregisterTimer};
}

WindowTestPlugin::WindowTestPlugin(const clap_host* host)
    : Plugin(host, {.descriptor = &descriptor(), .params = kParams, .icon = kIcon, .editor = &ui::editorLink()})
{}

void WindowTestPlugin::buildEditor(ui::WidgetHost& host)
{
    ++builds;
    host.add<ui::Knob>(this, 0u, Rect{40.0f, 60.0f, 96.0f, ui::Knob::height(false)}, 0);
    if (withMeter) {
        const ui::MeterStyle style{24, 6.0f, false};
        host.add<ui::Meter>(Rect{400.0f, 60.0f, 30.0f, ui::meterHeight(style)}, "Out", &peakLeft, &peakRight, style);
    }
}

bool FakeView::realize(uintptr_t p, int width, int height, const char*)
{
    if (isRealized || p == 0)
        return false;
    parent = p;
    isRealized = true;
    w = width;
    h = height;
    if (withGl) {
        gl = std::make_unique<platform::HeadlessGl>();
        if (!gl->create(width, height))
            return false;
    }
    platform::ViewEvent e;
    e.type = platform::ViewEventType::Realize;
    handler(e);
    return true;
}

void FakeView::unrealize()
{
    if (!isRealized)
        return;
    platform::ViewEvent e;
    e.type = platform::ViewEventType::Unrealize;
    handler(e);
    gl.reset();
    isRealized = false;
    shown = false;
    if (onUnrealize)
        onUnrealize();
}

void FakeView::setSize(int width, int height)
{
    w = width;
    h = height;
    sizes.push_back({width, height});
}

void FakeView::redraw()
{
    ++draws;
    if (onRedraw)
        onRedraw();
    platform::ViewEvent e;
    e.type = platform::ViewEventType::Draw;
    e.partialPresent = partialPresent;
    handler(e);
}

void FakeView::send(platform::ViewEventType type, double x, double y, uint32_t modifiers, platform::Button button)
{
    platform::ViewEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    e.button = button;
    handler(e);
}

void FakeView::key(platform::Key k, uint32_t character, uint32_t modifiers)
{
    platform::ViewEvent e;
    e.type = platform::ViewEventType::KeyDown;
    e.key = k;
    e.character = character;
    e.modifiers = modifiers;
    handler(e);
}

void FakeView::type(const std::string& text)
{
    for (char c : text) {
        key(platform::Key::Character, static_cast<unsigned char>(c));
        platform::ViewEvent e;
        e.type = platform::ViewEventType::Text;
        std::string one(1, c);
        e.text = one;
        handler(e);
    }
}

void FakeView::click(double x, double y, uint32_t modifiers)
{
    send(platform::ViewEventType::ButtonDown, x, y, modifiers);
    send(platform::ViewEventType::ButtonUp, x, y, modifiers);
}

void WindowTest::SetUp()
{
    for (const char* name :
         {"VEL_SHOT", "VEL_SHOT_FRAMES", "VEL_SHOT_MENU", "VEL_SHOT_HELP", "VEL_SHOT_EDIT", "VEL_SHOT_BROWSER",
          "VEL_SHOT_RESIZED", "VEL_SHOT_LAYOUT", "VEL_SHOT_DROP", "VEL_SHOT_LOGO"})
        unsetenv(name);
    const char* tmp = std::getenv("VEL_TEST_TMP");
    std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "window-test-presets";
    setenv("VEL_PRESETS", folder.string().c_str(), 1);
    plugin = std::make_unique<WindowTestPlugin>(&guiHost.host);
    ui::setViewFactory([this](platform::NativeView::EventHandler handler) {
        auto view = std::make_unique<FakeView>(std::move(handler));
        view->withGl = viewsDraw;
        fake = view.get();
        return view;
    });
}

void WindowTest::TearDown()
{
    plugin.reset();
    ui::setViewFactory({});
}

const clap_plugin_gui* WindowTest::gui() const
{
    return static_cast<const clap_plugin_gui*>(plugin->clap()->get_extension(plugin->clap(), CLAP_EXT_GUI));
}

ui::Window& WindowTest::open()
{
    const clap_plugin* p = plugin->clap();
    EXPECT_TRUE(gui()->create(p, CLAP_WINDOW_API_X11, false));
    clap_window parent{};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = 42;
    EXPECT_TRUE(gui()->set_parent(p, &parent));
    EXPECT_TRUE(gui()->show(p));
    return *window();
}

void WindowTest::close() { gui()->destroy(plugin->clap()); }

ui::Window* WindowTest::window() const { return dynamic_cast<ui::Window*>(plugin->editor().window()); }

FakeView& WindowTest::view() const { return *fake; }

void WindowTest::tick()
{
    auto* timers = static_cast<const clap_plugin_timer_support*>(
        plugin->clap()->get_extension(plugin->clap(), CLAP_EXT_TIMER_SUPPORT));
    timers->on_timer(plugin->clap(), plugin->editor().timerId());
}

void WindowTest::dragKnob(float dy)
{
    double z = window()->zoom();
    view().send(platform::ViewEventType::ButtonDown, kDialX * z, kDialY * z);
    view().send(platform::ViewEventType::PointerMove, kDialX * z, (kDialY - dy / 2) * z);
    view().send(platform::ViewEventType::PointerMove, kDialX * z, (kDialY - dy) * z);
    view().send(platform::ViewEventType::ButtonUp, kDialX * z, (kDialY - dy) * z);
}

} // namespace vel::testing
