// A drag that the editor's end cuts short. Hosts close the editor whenever they like (a
// shortcut, removing the plug-in, closing the session), also with the mouse button still down on
// a knob, and a relayout may drop the widgets under a drag. The gesture must still end for the
// host and close its undo step, or the host keeps the parameter touched and the next gesture is
// merged into this one, so that Ctrl+Z takes back both.
#include "tests/ui/ivra_editor.h"
#include "vel/clap/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vel::ui {
namespace {

using hox::kGain;
using test::IvraEditor;

constexpr Point gainDial{96, 138};

struct CutCase {
    const char* name;
    std::function<void(IvraEditor&)> cut;
};

class CutDrag : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutDrag, EndsTheGestureAndItsUndoStep)
{
    const CutCase& c = GetParam();
    IvraEditor editor;
    const double before = editor.value(kGain);
    editor.run({press(gainDial.x, gainDial.y), move(gainDial.x, gainDial.y + 20), move(gainDial.x, gainDial.y + 40)});
    const double cutAt = editor.value(kGain);
    ASSERT_NE(cutAt, before);

    c.cut(editor);

    const auto events = editor.flushed();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ(events.back().paramId, kGain);
    EXPECT_EQ(editor.ivra->session().changeDepth(), 0u);
    EXPECT_EQ(editor.undoSteps(), 1u);

    // The musician's next drag is a step of its own: undo returns to where the cut drag ended.
    if (!editor.view)
        editor.view = std::make_unique<EditorView>(*editor.ivra);
    editor.run({press(gainDial.x, gainDial.y), move(gainDial.x, gainDial.y - 60), release()});
    ASSERT_NE(editor.value(kGain), cutAt);
    editor.ivra->session().undo();
    EXPECT_EQ(editor.value(kGain), cutAt);
    editor.ivra->session().undo();
    EXPECT_EQ(editor.value(kGain), before);
}

INSTANTIATE_TEST_SUITE_P(Table, CutDrag,
                         ::testing::Values(CutCase{"EditorClosed", [](IvraEditor& e) { e.view.reset(); }},
                                           CutCase{"RelayoutThenRelease",
                                                   [](IvraEditor& e) {
                                                       e.view->rebuild();
                                                       e.run({release()});
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vel::ui
