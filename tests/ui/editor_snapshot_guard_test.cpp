// The windowless editor's table is a C ABI edge like the CLAP ones: an exception from the effect
// (here its editor layout) ends in the guard as the call's failure, and the plug-in stays usable.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/gfx/headless_canvas.h"
#include "tests/support/state_plugin.h"
#include "vel/ui/editor_snapshot.h"
#include "vel/ui/gui_extension.h"

namespace {

using vel::testing::StatePlugin;

class FailingLayout final : public StatePlugin {
public:
    FailingLayout() : StatePlugin(nullptr, &vel::ui::editorLink()) {}
    void buildEditor(vel::ui::WidgetHost&) override
    {
        if (failing)
            throw std::runtime_error("the layout was asked to fail");
    }
    bool failing = true;
};

TEST(EditorSnapshotGuard, AnExceptionInTheLayoutIsTheOpenCallsFailure)
{
    vel::test::HeadlessCanvas canvas;
    if (!canvas.create(64, 64))
        GTEST_SKIP() << "no headless OpenGL context";
    FailingLayout plugin;
    const clap_plugin* clap = plugin.clap();
    const auto* snapshot = static_cast<const vel_editor_snapshot*>(clap->get_extension(clap, VEL_EXT_EDITOR_SNAPSHOT));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_FALSE(snapshot->open(clap, 1.0));
    uint32_t width = 1, height = 1;
    snapshot->get_size(clap, &width, &height);
    EXPECT_EQ(width, 0u) << "no editor is open after the failure";
    EXPECT_FALSE(snapshot->draw(clap, 0.0));

    plugin.failing = false;
    EXPECT_TRUE(snapshot->open(clap, 1.0));
    snapshot->get_size(clap, &width, &height);
    EXPECT_EQ(width, 400u);
    EXPECT_TRUE(snapshot->draw(clap, 0.0));
    snapshot->close(clap);
}

} // namespace
