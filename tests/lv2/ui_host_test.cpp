// Ivra.lv2's editor as an LV2 host embeds it, on a private Xvfb: the X11 UI instantiated in a
// top-level window with ui:parent and instance-access, driven by its idle interface while the
// host runs the plug-in between idles. An edit in the editor must come back through the UI's
// write function to the host's control port; a control the host moves must show in the editor.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/support/wait_until.h"
#include "tests/support/x_input.h"
#include "tests/support/x_server.h"
#include "vel/gfx/palette.h"
#include "vel/hosting/lv2_plugin.h"
#include "vel/hosting/lv2_ui.h"
#include "vel/platform/host_window.h"

namespace {

using vel::hosting::Lv2Plugin;
using vel::hosting::Lv2Port;
using vel::hosting::Lv2Ui;

// Ivra's layout at zoom 1, in editor pixels (the window sits at the screen's origin).
constexpr int kMuteX = 60, kMuteY = 319;
constexpr int kWidthKnobLeft = 300, kWidthKnobTop = 115, kWidthKnobSize = 46;

uint32_t portOf(const Lv2Plugin& plugin, const char* symbol)
{
    for (const Lv2Port& p : plugin.ports())
        if (p.symbol == symbol)
            return p.index;
    ADD_FAILURE() << "no port " << symbol;
    return 0;
}

class Lv2UiUnderX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vel::testing::startXServer());
        input = std::make_unique<vel::testing::XInput>();
        ASSERT_NE(input->display(), nullptr);
        std::string error;
        plugin = Lv2Plugin::load(IVRA_LV2_BUNDLE, error);
        ASSERT_TRUE(plugin) << error;
        ASSERT_TRUE(plugin->activate(48000.0, 128));
        window = vel::platform::HostWindow::create(320, 200, "lv2 test host");
        ASSERT_TRUE(window);
        ui = Lv2Ui::open(*plugin, window->handle(), error);
        ASSERT_TRUE(ui) << error;
    }
    void TearDown() override
    {
        ui.reset();
        window.reset();
        plugin.reset();
    }
    // The host's loop: its window's events and the size the UI asked for, one run of the
    // plug-in (the audio thread's work, here between idles), then the UI's idle.
    template <typename Done> bool pumpUntil(Done done)
    {
        return vel::testing::waitUntil(done, [&] {
            input->sync();
            window->pump();
            for (; resizesSeen < ui->resizeRequests().size(); ++resizesSeen)
                window->resize(ui->resizeRequests()[resizesSeen].first, ui->resizeRequests()[resizesSeen].second);
            float* io[2] = {left.data(), right.data()};
            plugin->run(io, 2, io, 2, 128);
            EXPECT_TRUE(ui->idle()) << "the editor closed itself";
        });
    }
    bool drawn() { return vel::testing::screenPixel(input->display(), 300, 350) == vel::palette::background; }
    std::vector<uint32_t> widthKnob()
    {
        std::vector<uint32_t> pixels;
        for (int y = kWidthKnobTop; y < kWidthKnobTop + kWidthKnobSize; y += 3)
            for (int x = kWidthKnobLeft; x < kWidthKnobLeft + kWidthKnobSize; x += 3)
                pixels.push_back(vel::testing::screenPixel(input->display(), x, y));
        return pixels;
    }

    std::unique_ptr<vel::testing::XInput> input;
    std::unique_ptr<Lv2Plugin> plugin;
    std::unique_ptr<vel::platform::HostWindow> window;
    std::unique_ptr<Lv2Ui> ui;
    size_t resizesSeen = 0;
    std::vector<float> left = std::vector<float>(128, 0.1f), right = std::vector<float>(128, -0.1f);
};

TEST_F(Lv2UiUnderX, AsksForTheEditorsSizeAndDraws)
{
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the editor never drew";
    ASSERT_FALSE(ui->resizeRequests().empty());
    EXPECT_EQ(ui->resizeRequests().back(), std::make_pair(656, 360));
    EXPECT_NE(ui->widget(), 0u);
    EXPECT_EQ(ui->writes(), 0u) << "opening the editor edits nothing";
}

TEST_F(Lv2UiUnderX, AnEditInTheEditorIsWrittenToTheHostsControl)
{
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the editor never drew";
    const uint32_t mute = portOf(*plugin, "mute");
    ASSERT_EQ(plugin->control(mute), 0.0f);
    input->click(kMuteX, kMuteY);
    ASSERT_TRUE(pumpUntil([&] { return plugin->control(mute) == 1.0f; })) << "the click never reached the host";
    EXPECT_GE(ui->writes(), 1u);
    EXPECT_GE(ui->touches(), 1u) << "the host hears the gesture around the write";
    // Written to the host, the value is the host's too: the next runs keep it.
    for (int i = 0; i < 4; ++i)
        pumpUntil([] { return true; });
    EXPECT_EQ(plugin->control(mute), 1.0f);
}

TEST_F(Lv2UiUnderX, AControlTheHostMovesShowsInTheEditor)
{
    ASSERT_TRUE(pumpUntil([&] { return drawn(); })) << "the editor never drew";
    const std::vector<uint32_t> before = widthKnob();
    plugin->setControl(portOf(*plugin, "width"), 200.0f);
    EXPECT_TRUE(pumpUntil([&] { return widthKnob() != before; })) << "the Width knob never moved";
    EXPECT_EQ(ui->writes(), 0u) << "a value the host set is not written back to it";
}

} // namespace
