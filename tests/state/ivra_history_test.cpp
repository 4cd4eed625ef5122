// History and presets on the product itself, made in-process as its factory makes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ivra/product.h"
#include "tests/support/flush_edits.h"
#include "ivra/ivra.h"
#include "ivra/param_table.h"
#include "tests/support/scratch.h"
#include "tests/support/state_plugin.h"
#include "vel/hosting/hosted_plugin.h"

namespace {

class IvraInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = vel::testing::scratchFolder(vel::testing::testFileName(), true).string();
        ::setenv("VEL_PRESETS", folder.c_str(), 1);
        ivra = std::make_unique<hox::Ivra>(&record.host, hox::kIvraProduct);
    }
    void TearDown() override
    {
        ivra.reset();
        ::unsetenv("VEL_PRESETS");
    }

    std::string folder;
    vel::hosting::HostRecord record;
    std::unique_ptr<hox::Ivra> ivra;
};

TEST_F(IvraInProcess, GainDragIsOneStep)
{
    ivra->session().beginEdit(0);
    for (int i = 1; i <= 100; ++i)
        ivra->session().performEdit(0, 0.06 * i);
    ivra->session().endEdit(0);
    ASSERT_EQ(ivra->session().history().undo.size(), 1u);
    ivra->session().undo();
    EXPECT_EQ(ivra->params().value(0), 0.0);
    ivra->session().redo();
    EXPECT_DOUBLE_EQ(ivra->params().value(0), 6.0);
}

TEST_F(IvraInProcess, DiceAndMutateOnlyClearTheName)
{
    EXPECT_FALSE(ivra->canRandomize());
    const std::string before = ivra->session().saveState();
    ivra->session().setCurrentPreset("Warm");
    ivra->session().dice();
    EXPECT_EQ(ivra->session().currentPreset(), "");
    ivra->session().setCurrentPreset("Warm");
    ivra->session().mutate();
    EXPECT_EQ(ivra->session().currentPreset(), "");
    EXPECT_TRUE(ivra->session().history().undo.empty());
    EXPECT_EQ(ivra->session().saveState(), before);
}

TEST_F(IvraInProcess, UserPresetsWithoutFactoryTable)
{
    EXPECT_TRUE(ivra->factoryPresets().empty());
    EXPECT_EQ(ivra->session().presets().folder(), folder + "/com.kavlo.ivra");
    ivra->session().editFromText(2, "50");
    ASSERT_TRUE(ivra->session().savePreset("Narrow"));
    ivra->session().editFromText(2, "150");
    EXPECT_EQ(ivra->session().presetNames(), std::vector<std::string>{"Narrow"});
    ASSERT_EQ(ivra->session().browserEntries().size(), 1u);
    EXPECT_EQ(ivra->session().browserEntries()[0].category, "User");
    ASSERT_TRUE(ivra->session().loadPreset("Narrow"));
    EXPECT_EQ(ivra->params().value(2), 50.0);
    EXPECT_EQ(ivra->session().currentPreset(), "Narrow");
    EXPECT_EQ(ivra->session().history().undo.size(), 3u) << "two typed values and one preset load";
}

} // namespace

// A step that sets the setting while the editor's edits still wait in the queue (a host that
// takes them only at play): the host hears the step's value last, in whole gestures, and never
// the replaced edit after it.
TEST_F(IvraInProcess, ASettingStepReplacesTheEditsStillQueuedForItsParameters)
{
    struct Step {
        const char* name;
        std::function<void(hox::Ivra&)> prepare; // before the queued edit, flushed
        std::function<void(hox::Ivra&)> step;    // after it
        double width;                            // what the step leaves
    };
    std::string saved;
    const Step steps[] = {
        {"undo", [](hox::Ivra&) {}, [](hox::Ivra& p) { p.session().undo(); }, 100.0},
        {"redo", [](hox::Ivra&) {}, [](hox::Ivra& p) { p.session().undo(), p.session().redo(); }, 180.0},
        {"A/B", [](hox::Ivra& p) { p.session().switchAB(), p.session().switchAB(); }, [](hox::Ivra& p) { p.session().switchAB(); }, 100.0},
        {"preset", [](hox::Ivra& p) { ASSERT_TRUE(p.session().savePreset("Plain")); },
         [](hox::Ivra& p) { ASSERT_TRUE(p.session().loadPreset("Plain")); }, 100.0},
        {"state load", [&](hox::Ivra& p) { saved = p.session().saveState(); },
         [&](hox::Ivra& p) { ASSERT_TRUE(p.session().loadState(saved)); }, 100.0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ivra = std::make_unique<hox::Ivra>(&record.host, hox::kIvraProduct);
        s.prepare(*ivra);
        vel::hosting::OutputEvents ignored;
        vel::testing::flushEdits(*ivra, ignored.list());
        ASSERT_EQ(ivra->params().value(hox::kWidth), 100.0);

        ASSERT_TRUE(ivra->session().editFromText(hox::kWidth, "180"));
        s.step(*ivra);
        ASSERT_EQ(ivra->params().value(hox::kWidth), s.width);
        vel::hosting::OutputEvents heard;
        vel::testing::flushEdits(*ivra, heard.list());
        std::vector<double> widths;
        int open = 0;
        for (const auto& e : heard.events) {
            if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN)
                ++open;
            if (e.type == CLAP_EVENT_PARAM_GESTURE_END)
                --open;
            if (e.type == CLAP_EVENT_PARAM_VALUE && e.paramId == hox::kWidth) {
                EXPECT_EQ(open, 1) << "a value inside its gesture";
                widths.push_back(e.value);
            }
        }
        EXPECT_EQ(open, 0);
        EXPECT_EQ(widths, std::vector<double>{s.width});
        // With nothing queued, a step queues nothing: the host reads the values anew.
        s.prepare(*ivra);
        vel::testing::flushEdits(*ivra, ignored.list());
        s.step(*ivra);
        vel::hosting::OutputEvents none;
        vel::testing::flushEdits(*ivra, none.list());
        EXPECT_TRUE(none.events.empty());
    }
}
