// The session on its own, with no plug-in and no CLAP host around it: a plain effect's hooks and
// an observer that records what the session tells. An edit brackets one undo step and queues its
// events; a state text loads into a fresh session as it was saved; the session tells of replaced
// values, of a changed setting and of a zoom the editor refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

#include "tests/support/scratch.h"
#include "tests/support/test_params.h"
#include "vel/shell/session.h"

namespace {

using namespace vel;

struct PlainEffect final : SessionHooks {
    std::pair<float, float> editorSize() const override { return {400.0f, 300.0f}; }
};

struct Told final : SessionObserver {
    void valuesReplaced() override { ++replaced; }
    void settingChanged() override { ++changed; }
    void steppedValueChanged() override { ++stepped; }
    void editQueued() override { ++queued; }
    bool takeZoom(double) override { return zoomTaken; }
    void savedSizeChanged() override {}
    int replaced = 0, changed = 0, stepped = 0, queued = 0;
    bool zoomTaken = true;
};

class SessionAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path folder = vel::testing::scratchFolder(vel::testing::testFileName(), true);
        setenv("VEL_PRESETS", folder.string().c_str(), 1);
    }
};

TEST_F(SessionAlone, AnEditIsOneUndoStepAndQueuesItsGesture)
{
    PlainEffect effect;
    Told told;
    Session session(vel::testing::testParams(), "com.example.session", "hox", effect, told);
    session.beginEdit(1);
    session.performEdit(1, 150.0);
    session.performEdit(2, 1.0); // a stepped value inside the same change
    session.endEdit(1);
    EXPECT_EQ(session.params().value(1), 150.0);
    EXPECT_EQ(session.history().undo.size(), 1u);
    EXPECT_EQ(told.changed, 1) << "the host marks its project modified";
    EXPECT_EQ(told.stepped, 1);
    EditEvent edit;
    std::vector<EditEvent::Kind> kinds;
    while (session.takeEdit(edit))
        kinds.push_back(edit.kind);
    const std::vector<EditEvent::Kind> expected = {EditEvent::GestureBegin, EditEvent::Value, EditEvent::Value,
                                                   EditEvent::GestureEnd};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(told.queued, 4);

    session.undo();
    EXPECT_EQ(session.params().value(1), 100.0);
    EXPECT_EQ(told.replaced, 1) << "the host reads the values anew";
}

TEST_F(SessionAlone, AStateTextLoadsIntoAFreshSessionAsSaved)
{
    PlainEffect effect;
    Told told, fresh;
    Session session(vel::testing::testParams(), "com.example.session", "hox", effect, told);
    session.params().set(0, -6.5);
    session.params().set(3, 2.0);
    ASSERT_TRUE(session.setZoom(1.5));
    const std::string text = session.saveState();

    Session other(vel::testing::testParams(), "com.example.session", "hox", effect, fresh);
    ASSERT_TRUE(other.loadState(text));
    EXPECT_EQ(other.params().value(0), -6.5);
    EXPECT_EQ(other.params().value(3), 2.0);
    EXPECT_EQ(other.editorSettings().zoom, 1.5);
    EXPECT_EQ(fresh.replaced, 1);
    EXPECT_EQ(other.saveState(), text);
    EXPECT_FALSE(other.loadState("not a state text"));
}

TEST_F(SessionAlone, AZoomTheEditorRefusedChangesNothing)
{
    PlainEffect effect;
    Told told;
    Session session(vel::testing::testParams(), "com.example.session", "hox", effect, told);
    told.zoomTaken = false;
    EXPECT_FALSE(session.setZoom(2.0));
    EXPECT_EQ(session.editorSettings().zoom, 1.0);
    told.zoomTaken = true;
    EXPECT_TRUE(session.setZoom(2.0));
    EXPECT_EQ(session.editorSettings().zoom, 2.0);
}

} // namespace
