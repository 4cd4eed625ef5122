// The seam the editor layer plugs into: its CLAP tables answered through get_extension once
// the factory installs them, zoom and size changes forwarded to the open window, and the
// window and its timer closed before the plug-in goes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/state_plugin.h"

namespace {

using vel::EditorLink;
using vel::EditorWindow;
using vel::testing::StatePlugin;

struct WindowRecord {
    int zoomChanges = 0;
    int sizeChanges = 0;
    bool destroyed = false;
};

class FakeWindow : public EditorWindow {
public:
    explicit FakeWindow(WindowRecord& record) : record(record) {}
    ~FakeWindow() override { record.destroyed = true; }
    bool takeZoom(double) override
    {
        ++record.zoomChanges;
        return true;
    }
    void savedSizeChanged() override { ++record.sizeChanges; }
    WindowRecord& record;
};

// A host that offers timer support and nothing else, and notes every unregistered id.
struct TimerHost {
    TimerHost()
    {
        std::memset(&host, 0, sizeof host);
        host.clap_version = CLAP_VERSION;
        host.host_data = this;
        host.get_extension = [](const clap_host* h, const char* id) -> const void* {
            auto* self = static_cast<TimerHost*>(h->host_data);
            return self->offerTimers && std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0 ? &self->timers : nullptr;
        };
        timers.register_timer = [](const clap_host*, uint32_t, clap_id*) { return false; };
        timers.unregister_timer = [](const clap_host* h, clap_id id) {
            static_cast<TimerHost*>(h->host_data)->unregistered.push_back(id);
            return true;
        };
    }
    clap_host host;
    clap_host_timer_support timers;
    bool offerTimers = true;
    std::vector<clap_id> unregistered;
};

const clap_plugin_gui kGui = {};
const clap_plugin_timer_support kTimerSupport = {};

TEST(EditorLinkSeam, GuiAndTimerTablesOnlyOnceInstalled)
{
    TimerHost host;
    {
        StatePlugin plugin(&host.host);
        const clap_plugin* clap = plugin.clap();
        EXPECT_EQ(clap->get_extension(clap, CLAP_EXT_GUI), nullptr);
        EXPECT_EQ(clap->get_extension(clap, CLAP_EXT_TIMER_SUPPORT), nullptr);
    }

    const EditorLink link{&kGui, &kTimerSupport};
    StatePlugin plugin(&host.host, &link);
    const clap_plugin* clap = plugin.clap();
    EXPECT_EQ(plugin.editorLink(), &link);
    EXPECT_EQ(clap->get_extension(clap, CLAP_EXT_GUI), &kGui);
    EXPECT_EQ(clap->get_extension(clap, CLAP_EXT_TIMER_SUPPORT), &kTimerSupport);
    // The other answers stay as they were.
    EXPECT_NE(clap->get_extension(clap, CLAP_EXT_PARAMS), nullptr);
    EXPECT_EQ(clap->get_extension(clap, "clap.gui.other"), nullptr);

    // A link without one of the tables answers null for that one.
    const EditorLink guiOnly{&kGui, nullptr};
    StatePlugin guiOnlyPlugin(&host.host, &guiOnly);
    EXPECT_EQ(guiOnlyPlugin.clap()->get_extension(guiOnlyPlugin.clap(), CLAP_EXT_TIMER_SUPPORT), nullptr);
}

TEST(EditorLinkSeam, ZoomAndSavedSizeReachTheOpenWindow)
{
    StatePlugin plugin;
    plugin.resizable = true;
    plugin.session().setZoom(2.0); // no window: nothing to tell, nothing breaks
    WindowRecord record;
    plugin.editor().replace(std::make_unique<FakeWindow>(record));

    plugin.session().setZoom(1.5);
    EXPECT_EQ(record.zoomChanges, 1);
    EXPECT_EQ(record.sizeChanges, 0);
    // A state load that brings a zoom and a size tells the window of both, once each.
    ASSERT_TRUE(plugin.session().loadState("vel-state 1\nui.zoom=1.25\nui.width=500\nui.height=320\n"));
    EXPECT_EQ(record.zoomChanges, 2);
    EXPECT_EQ(record.sizeChanges, 1);
    EXPECT_EQ(plugin.session().editorSettings().zoom, 1.25);
    EXPECT_EQ(plugin.session().editorSettings().savedWidth, 500.0f);
}

TEST(EditorLinkSeam, ClosingUnregistersTheTimerThenDropsTheWindow)
{
    struct Case {
        bool offerTimers;
        uint32_t timerId;
        std::vector<clap_id> unregistered;
    };
    const Case cases[] = {
        {true, 7, {7}},
        {true, UINT32_MAX, {}}, // no timer was registered
        {false, 7, {}},         // a host without timer support is not asked
    };
    for (const Case& c : cases) {
        TimerHost host;
        host.offerTimers = c.offerTimers;
        StatePlugin plugin(&host.host);
        WindowRecord record;
        plugin.editor().replace(std::make_unique<FakeWindow>(record));
        plugin.editor().setTimerId(c.timerId);
        plugin.editor().close();
        EXPECT_EQ(host.unregistered, c.unregistered) << c.timerId;
        EXPECT_TRUE(record.destroyed);
        EXPECT_EQ(plugin.editor().window(), nullptr);
        EXPECT_EQ(plugin.editor().timerId(), UINT32_MAX);
    }
}

TEST(EditorLinkSeam, DestroyingThePluginClosesItsEditor)
{
    TimerHost host;
    WindowRecord record;
    {
        auto plugin = std::make_unique<StatePlugin>(&host.host);
        plugin->editor().replace(std::make_unique<FakeWindow>(record));
        plugin->editor().setTimerId(3);
        const clap_plugin* clap = plugin.release()->clap();
        clap->destroy(clap); // as the host destroys it
    }
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(host.unregistered, std::vector<clap_id>{3});
}

} // namespace
