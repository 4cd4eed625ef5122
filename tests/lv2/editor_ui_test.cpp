// Ivra's editor as an LV2 X11 UI, opened the way an LV2 host opens it (ui:parent, instance-access,
// ui:resize, ui:touch, the idle interface as its ticks) in a host window on a private Xvfb, with
// XTest input: the editor's gestures reach the host through the write function inside a touch,
// a host's control reaches the plug-in, and the zoom button asks the host for a new size.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/lv2/lv2_test_host.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_input.h"
#include "tests/support/x_server.h"
#include "vel/gfx/palette.h"
#include "vel/platform/host_window.h"

namespace {

using namespace vel::testing::ivra_ports;
using vel::testing::Lv2Host;
using vel::testing::Lv2Plugin;

// Ivra's layout at zoom 1, in editor pixels.
constexpr int kGainDialX = 96, kGainDialY = 138;
constexpr int kZoomButtonX = 612, kZoomButtonY = 23;

// What the host's side of the UI saw: written values, touches, size requests.
struct HostSide {
    struct Write {
        uint32_t port;
        float value;
    };
    std::vector<Write> writes;
    std::vector<std::pair<uint32_t, bool>> touches;
    std::vector<std::pair<int, int>> resizes;
    std::vector<char> order; // 'b' touch begin, 'w' write, 'e' touch end

    static void write(LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
    {
        auto* self = static_cast<HostSide*>(c);
        ASSERT_EQ(size, sizeof(float));
        ASSERT_EQ(protocol, 0u);
        self->writes.push_back({port, *static_cast<const float*>(buffer)});
        self->order.push_back('w');
    }
    static void touch(LV2UI_Feature_Handle h, uint32_t port, bool grabbed)
    {
        auto* self = static_cast<HostSide*>(h);
        self->touches.emplace_back(port, grabbed);
        self->order.push_back(grabbed ? 'b' : 'e');
    }
    static int resize(LV2UI_Feature_Handle h, int width, int height)
    {
        static_cast<HostSide*>(h)->resizes.emplace_back(width, height);
        return 0;
    }
};

class Lv2EditorUnderX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vel::testing::startXServer());
        hands = std::make_unique<vel::testing::XInput>();
        input = hands->display();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(host.uiDescriptor());
        EXPECT_STREQ(host.uiDescriptor()->URI, "https://kavlo.com/plugins/ivra#ui");
        plugin = std::make_unique<Lv2Plugin>(host);
        ASSERT_TRUE(plugin->handle);
        plugin->activate();
        window = vel::platform::HostWindow::create(656, 360, "lv2 test host");
        ASSERT_TRUE(window);
        idle = static_cast<const LV2UI_Idle_Interface*>(host.uiDescriptor()->extension_data(LV2_UI__idleInterface));
        ASSERT_TRUE(idle);
    }
    void TearDown() override
    {
        closeUi();
        plugin.reset();
        window.reset();
        hands.reset();
    }
    LV2UI_Handle openUi(bool withInstanceAccess = true)
    {
        parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(window->handle())};
        instanceFeature = {LV2_INSTANCE_ACCESS_URI, plugin->handle};
        resizeFeature = {LV2_UI__resize, &resize};
        touchFeature = {LV2_UI__touch, &touch};
        std::vector<const LV2_Feature*> features = {&parentFeature, &resizeFeature, &touchFeature, host.mapFeature()};
        if (withInstanceAccess)
            features.push_back(&instanceFeature);
        features.push_back(nullptr);
        const LV2UI_Descriptor* d = host.uiDescriptor();
        return d->instantiate(d, "https://kavlo.com/plugins/ivra", IVRA_LV2_BUNDLE, HostSide::write, &side, &widget,
                              features.data());
    }
    void closeUi()
    {
        if (ui)
            host.uiDescriptor()->cleanup(ui);
        ui = nullptr;
    }
    // The host's loop: its window's events, the UI's idle call and a run of the plug-in, until
    // done() holds.
    template <typename Done> bool pumpUntil(Done done)
    {
        return vel::testing::waitUntil(done, [&] {
            XSync(input, False);
            window->pump();
            EXPECT_EQ(idle->idle(ui), 0);
            plugin->run(signal, 0, 256);
        });
    }
    bool drawn() { return vel::testing::screenPixel(input, 300, 350) == vel::palette::background; }

    std::unique_ptr<vel::testing::XInput> hands;
    Display* input = nullptr;
    Lv2Host host;
    std::unique_ptr<Lv2Plugin> plugin;
    std::unique_ptr<vel::platform::HostWindow> window;
    vel::testing::Signal signal{256};
    HostSide side;
    LV2UI_Resize resize{&side, HostSide::resize};
    LV2UI_Touch touch{&side, HostSide::touch};
    LV2_Feature parentFeature{}, instanceFeature{}, resizeFeature{}, touchFeature{};
    const LV2UI_Idle_Interface* idle = nullptr;
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = nullptr;
};

TEST_F(Lv2EditorUnderX, OpensInTheHostsParentAtItsOwnSize)
{
    ui = openUi();
    ASSERT_TRUE(ui);
    EXPECT_NE(widget, nullptr) << "the editor's own window is the UI's widget";
    ASSERT_FALSE(side.resizes.empty());
    EXPECT_EQ(side.resizes.front(), std::make_pair(656, 360));
    EXPECT_TRUE(pumpUntil([&] { return drawn(); })) << "the editor never drew";
}

TEST_F(Lv2EditorUnderX, WithoutInstanceAccessTheHostKeepsItsOwnControls) { EXPECT_EQ(openUi(false), nullptr); }

// The Gtk3 UI comes after every X11 one; in a process without Gtk (this one) it is refused, and
// leaves the instance free for the X11 UI.
TEST_F(Lv2EditorUnderX, WithoutGtkTheGtk3UiIsRefusedAndTheX11OneStillOpens)
{
    void* library = dlopen(IVRA_LV2_BINARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto uiEntry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    ASSERT_NE(uiEntry, nullptr);
    const LV2UI_Descriptor* gtk3 = uiEntry(1);
    ASSERT_NE(gtk3, nullptr);
    EXPECT_STREQ(gtk3->URI, "https://kavlo.com/plugins/ivra#gtk3ui");
    EXPECT_EQ(uiEntry(2), nullptr);
    EXPECT_EQ(gtk3->extension_data(LV2_UI__idleInterface), nullptr) << "it ticks on its own timer";
    instanceFeature = {LV2_INSTANCE_ACCESS_URI, plugin->handle};
    const LV2_Feature* features[] = {&instanceFeature, host.mapFeature(), nullptr};
    LV2UI_Widget gtkWidget = nullptr;
    EXPECT_EQ(gtk3->instantiate(gtk3, "https://kavlo.com/plugins/ivra", IVRA_LV2_BUNDLE, HostSide::write, &side,
                                &gtkWidget, features),
              nullptr);
    EXPECT_EQ(gtkWidget, nullptr);
    ui = openUi();
    EXPECT_NE(ui, nullptr);
    dlclose(library);
}

TEST_F(Lv2EditorUnderX, AKnobDragIsWrittenToTheHostInsideATouch)
{
    ui = openUi();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the editor never drew";
    hands->moveTo(kGainDialX, kGainDialY);
    hands->button(1, true);
    hands->moveTo(kGainDialX, kGainDialY + 30);
    hands->moveTo(kGainDialX, kGainDialY + 60);
    hands->button(1, false);
    ASSERT_TRUE(pumpUntil([&] { return !side.order.empty() && side.order.back() == 'e'; }));
    ASSERT_GE(side.order.size(), 3u);
    EXPECT_EQ(side.order.front(), 'b');
    EXPECT_EQ(side.touches.front(), std::make_pair(kFirstControl + Gain, true));
    EXPECT_EQ(side.touches.back(), std::make_pair(kFirstControl + Gain, false));
    ASSERT_FALSE(side.writes.empty());
    for (const HostSide::Write& w : side.writes)
        EXPECT_EQ(w.port, kFirstControl + Gain);
    const float last = side.writes.back().value;
    EXPECT_LT(last, -1.0f) << "a drag down turns Gain down";
    EXPECT_GE(last, -60.0f);
    // The host's control, set to what was written, comes back as no change.
    plugin->controls[Gain] = last;
    const size_t before = side.writes.size();
    pumpUntil([&] { return true; });
    EXPECT_EQ(side.writes.size(), before);
}

TEST_F(Lv2EditorUnderX, AStateRestoredWhileTheEditorIsOpenIsWrittenToTheHostsControls)
{
    ui = openUi();
    ASSERT_TRUE(ui);
    ASSERT_TRUE(pumpUntil([&] { return drawn(); }));
    const auto* state = static_cast<const LV2_State_Interface*>(plugin->d->extension_data(LV2_STATE__interface));
    ASSERT_TRUE(state);
    struct Text {
        std::string bytes;
        uint32_t type;
    } text{std::string("vel-state 1\ngain=-9\nwidth=150\n") + '\0', host.map(LV2_ATOM__String)};
    auto retrieve = [](LV2_State_Handle h, uint32_t, size_t* size, uint32_t* type, uint32_t* flags) -> const void* {
        auto* t = static_cast<Text*>(h);
        *size = t->bytes.size();
        *type = t->type;
        *flags = LV2_STATE_IS_POD;
        return t->bytes.data();
    };
    ASSERT_EQ(state->restore(plugin->handle, retrieve, &text, 0, nullptr), LV2_STATE_SUCCESS);
    ASSERT_TRUE(pumpUntil([&] { return side.writes.size() >= 2; }));
    std::vector<std::pair<uint32_t, float>> written;
    for (const HostSide::Write& w : side.writes)
        written.emplace_back(w.port, w.value);
    const std::vector<std::pair<uint32_t, float>> expected = {{kFirstControl + Gain, -9.0f},
                                                              {kFirstControl + Width, 150.0f}};
    EXPECT_EQ(written, expected);
}

TEST_F(Lv2EditorUnderX, AHostsControlChangeReachesThePluginWhileNothingRuns)
{
    plugin->d->deactivate(plugin->handle);
    plugin->active = false;
    // With the port not connected only the editor's path carries the value (a save while
    // inactive would also hand a connected port's value over).
    plugin->d->connect_port(plugin->handle, kFirstControl + Gain, nullptr);
    ui = openUi();
    ASSERT_TRUE(ui);
    const float gain = -12.0f;
    host.uiDescriptor()->port_event(ui, kFirstControl + Gain, sizeof gain, 0, &gain);
    const auto* state = static_cast<const LV2_State_Interface*>(plugin->d->extension_data(LV2_STATE__interface));
    std::string saved;
    auto store = [](LV2_State_Handle h, uint32_t, const void* value, size_t size, uint32_t, uint32_t) {
        *static_cast<std::string*>(h) = std::string(static_cast<const char*>(value), size);
        return LV2_STATE_SUCCESS;
    };
    ASSERT_EQ(state->save(plugin->handle, store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    EXPECT_NE(saved.find("\ngain=-12\n"), std::string::npos) << saved;
}

TEST_F(Lv2EditorUnderX, TheZoomButtonAsksTheHostForTheNewSize)
{
    ui = openUi();
    ASSERT_TRUE(ui);
    // A second editor on the same instance is refused and leaves the first as it was.
    LV2UI_Widget secondWidget = nullptr;
    std::swap(widget, secondWidget);
    EXPECT_EQ(openUi(), nullptr);
    std::swap(widget, secondWidget);
    ASSERT_TRUE(pumpUntil([&] { return drawn(); }));
    const size_t before = side.resizes.size();
    hands->click(kZoomButtonX, kZoomButtonY);
    ASSERT_TRUE(pumpUntil([&] { return side.resizes.size() > before; }));
    const auto [width, height] = side.resizes.back();
    EXPECT_NE(width, 656);
    EXPECT_EQ(width * 360, height * 656) << width << " x " << height;
}

} // namespace
