// The demo gain's editor in the editor window over a fake child view that really draws: the
// browser opened from the bar takes the keyboard, steps with the arrow keys, closes with
// Escape, and VEL_SHOT_BROWSER captures it at its second frame.
#include "demo/product.h"
#include "vel/shell/single_plugin_factory.h"
#include "tests/gfx/png_reader.h"
#include "tests/support/scratch.h"
#include "tests/ui/window_fixture.h"
#include "vel/ui/gui_extension.h"
#include "vel/ui/preset_bar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vel::ui {
namespace {

using platform::Key;
using testing::FakeView;

class PresetWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testing::scratchFolder(testing::testFileName(), true);
        ::setenv("VEL_PRESETS", folder.string().c_str(), 1);
        ::unsetenv("VEL_SHOT_BROWSER");
        setViewFactory([this](platform::NativeView::EventHandler handler) {
            auto view = std::make_unique<FakeView>(std::move(handler));
            view->withGl = true;
            fake = view.get();
            return view;
        });
        const clap_plugin_factory* factory = &vel::factoryOf<hox::kDemoGainProduct>.clap;
        clap = factory->create_plugin(factory, &guiHost.host, hox::kDemoGainProduct.descriptor->id);
        ASSERT_NE(clap, nullptr);
        ASSERT_TRUE(clap->init(clap));
        gui = static_cast<const clap_plugin_gui*>(clap->get_extension(clap, CLAP_EXT_GUI));
        timers = static_cast<const clap_plugin_timer_support*>(clap->get_extension(clap, CLAP_EXT_TIMER_SUPPORT));
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(timers, nullptr);
    }
    void TearDown() override
    {
        if (clap)
            clap->destroy(clap);
        setViewFactory({});
        ::unsetenv("VEL_SHOT_BROWSER");
        ::unsetenv("VEL_PRESETS");
    }

    void open()
    {
        ASSERT_TRUE(gui->create(clap, CLAP_WINDOW_API_X11, false));
        clap_window parent{};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = 42;
        ASSERT_TRUE(gui->set_parent(clap, &parent));
        ASSERT_TRUE(gui->show(clap));
        tick();
    }
    void tick() { timers->on_timer(clap, plugin().editor().timerId()); }
    Plugin& plugin() { return *Plugin::from(clap); }
    Window& window() { return *dynamic_cast<Window*>(plugin().editor().window()); }
    Point nameField()
    {
        for (auto& widget : window().editorView().host.widgets())
            if (auto* bar = dynamic_cast<PresetBar*>(widget.get()))
                return {bar->layout().name.x + 20, bar->layout().name.y + 16};
        ADD_FAILURE() << "no preset bar";
        return {};
    }

    std::filesystem::path folder;
    testing::GuiHost guiHost;
    const clap_plugin* clap = nullptr;
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_timer_support* timers = nullptr;
    FakeView* fake = nullptr;
};

TEST_F(PresetWindow, TheOpenBrowserTakesTheKeysAndIsCapturedOnce)
{
    const std::string shot = (folder / "browser.png").string();
    ::setenv("VEL_SHOT_BROWSER", shot.c_str(), 1);
    open();
    EXPECT_FALSE(fake->focused);

    const Point name = nameField();
    fake->click(name.x, name.y);
    EXPECT_TRUE(window().editorView().browser.open);
    EXPECT_TRUE(fake->focused) << "a modal browser needs the keyboard";
    tick();
    EXPECT_FALSE(std::filesystem::exists(shot)) << "the first frame of a streak is not captured";
    fake->key(Key::Down);
    tick();
    EXPECT_EQ(plugin().session().currentPreset(), "Unity") << "Down from no preset takes the first";
    test::PngImage image;
    ASSERT_TRUE(test::readPng(shot, image));
    EXPECT_EQ(image.width, 1040);
    EXPECT_EQ(image.height, 400);
    std::filesystem::remove(shot);
    fake->key(Key::Down);
    tick();
    tick();
    EXPECT_EQ(plugin().session().currentPreset(), "Quieter");
    EXPECT_FALSE(std::filesystem::exists(shot)) << "one capture while the browser stays open";

    fake->key(Key::Escape);
    EXPECT_FALSE(window().editorView().browser.open);
    EXPECT_FALSE(fake->focused) << "the keyboard goes back to the host";
    tick();
    fake->now += 1.0; // not the second click of a double click
    fake->click(name.x, name.y);
    tick();
    fake->send(platform::ViewEventType::PointerMove, 500, 200); // a reason to draw again
    tick();
    EXPECT_TRUE(std::filesystem::exists(shot)) << "opened again, captured again";
    gui->destroy(clap);
}

TEST_F(PresetWindow, AnIdleBrowserStillGetsTheFrameItsCaptureWaitsFor)
{
    const std::string shot = (folder / "idle-browser.png").string();
    ::setenv("VEL_SHOT_BROWSER", shot.c_str(), 1);
    open();
    const Point name = nameField();
    fake->click(name.x, name.y);
    ASSERT_TRUE(window().editorView().browser.open);
    tick();
    EXPECT_FALSE(std::filesystem::exists(shot));
    tick(); // nothing else happened: only the capture asks for this frame
    EXPECT_TRUE(std::filesystem::exists(shot));
    const int draws = fake->draws;
    tick();
    tick();
    EXPECT_EQ(fake->draws, draws) << "captured: the idle editor draws nothing again";
    gui->destroy(clap);
}

} // namespace
} // namespace vel::ui
