#include <gtest/gtest.h>

#include "tests/support/state_plugin.h"
#include "vel/state/history.h"

namespace {

using vel::History;
using vel::Snapshot;
using vel::testing::StatePluginTest;

Snapshot snapshotWith(std::string text, std::shared_ptr<const std::string> value)
{
    Snapshot s;
    s.stateText = std::move(text);
    s.items.push_back({"big", std::move(value)});
    return s;
}

TEST(HistoryLimits, SixtyFourStepsAtMostAndRecordEmptiesRedo)
{
    History h;
    h.redo.push_back(Snapshot{"r", {}, ""});
    for (int i = 0; i < 70; ++i)
        h.record(Snapshot{std::to_string(i), {}, ""});
    EXPECT_TRUE(h.redo.empty());
    ASSERT_EQ(h.undo.size(), 64u);
    EXPECT_EQ(h.undo.front().stateText, "6");
    EXPECT_EQ(h.undo.back().stateText, "69");
}

TEST(HistoryLimits, ByteBudgetCountsSharedValuesOnce)
{
    auto shared = std::make_shared<const std::string>(500, 'x');
    History h(1000);
    for (int i = 0; i < 20; ++i)
        h.record(snapshotWith("0123456789", shared)); // 10 + 3 each, the value once
    EXPECT_EQ(h.undo.size(), 20u);
    EXPECT_EQ(h.undoBytes(), 20u * 13u + 500u);

    // Equal texts in separate objects count every time: only what fits the budget stays.
    History separate(1100);
    for (int i = 0; i < 20; ++i)
        separate.record(snapshotWith("0123456789", std::make_shared<const std::string>(500, 'x')));
    EXPECT_EQ(separate.undo.size(), 2u);
    EXPECT_EQ(separate.undoBytes(), 2u * 513u);

    // A value shared only with an older step that is not the next older one counts again.
    History gap(1u << 20);
    gap.record(snapshotWith("a", shared));
    gap.record(snapshotWith("b", std::make_shared<const std::string>("y")));
    gap.record(snapshotWith("c", shared));
    EXPECT_EQ(gap.undoBytes(), 3u * 4u + 500u + 1u + 500u);

    // One step always stays, whatever its size.
    History tiny(10);
    tiny.record(snapshotWith("0123456789", shared));
    tiny.record(snapshotWith("0123456789", shared));
    EXPECT_EQ(tiny.undo.size(), 1u);
}

using Changes = StatePluginTest;

TEST_F(Changes, OneDragIsOneStep)
{
    plugin->session().beginEdit(0);
    for (int i = 1; i <= 100; ++i)
        plugin->session().performEdit(0, 6.0 * i / 100.0);
    plugin->session().endEdit(0);
    ASSERT_EQ(plugin->session().history().undo.size(), 1u);
    EXPECT_EQ(plugin->params().value(0), 6.0);
    int rescans = record->rescanCount;
    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(0), 0.0);
    EXPECT_EQ(record->rescanCount, rescans) << "told at the host's next main-thread callback";
    plugin->notices().onMainThread();
    EXPECT_EQ(record->rescanCount, rescans + 1);
    EXPECT_EQ(record->lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_VALUES));
    plugin->session().redo();
    EXPECT_EQ(plugin->params().value(0), 6.0);
    EXPECT_EQ(plugin->session().history().undo.size(), 1u);
    EXPECT_TRUE(plugin->session().history().redo.empty());
}

TEST_F(Changes, SameSettingAtTheEndIsNoStepAndNestingCountsOnce)
{
    plugin->session().beginChange();
    gesture(2, 1.0);
    gesture(2, 0.0);
    plugin->session().endChange();
    EXPECT_TRUE(plugin->session().history().undo.empty());

    plugin->session().beginChange();
    gesture(0, 3.0);
    gesture(1, 50.0);
    EXPECT_TRUE(plugin->session().history().undo.empty()) << "inner closes record nothing";
    plugin->session().endChange();
    EXPECT_EQ(plugin->session().history().undo.size(), 1u);
    EXPECT_EQ(plugin->session().changeDepth(), 0u);

    // A preset name alone is no change of the setting.
    plugin->session().beginChange();
    plugin->session().setCurrentPreset("Named");
    plugin->session().endChange();
    EXPECT_EQ(plugin->session().history().undo.size(), 1u);

    // endChange without an open change does nothing.
    plugin->session().endChange();
    EXPECT_EQ(plugin->session().changeDepth(), 0u);
}

TEST_F(Changes, EndAllChangesClosesEveryLevel)
{
    plugin->session().beginChange();
    plugin->session().beginChange();
    plugin->session().beginEdit(1); // a widget that never saw its release
    plugin->session().performEdit(1, 20.0);
    plugin->session().endAllChanges();
    EXPECT_EQ(plugin->session().changeDepth(), 0u);
    EXPECT_EQ(plugin->session().history().undo.size(), 1u);
    plugin->session().endAllChanges();
    EXPECT_EQ(plugin->session().history().undo.size(), 1u);
}

TEST_F(Changes, SeventyChangesKeepSixtyFour)
{
    for (int i = 1; i <= 70; ++i)
        gesture(1, i);
    EXPECT_EQ(plugin->session().history().undo.size(), 64u);
    for (int i = 0; i < 64; ++i)
        plugin->session().undo();
    EXPECT_EQ(plugin->params().value(1), 6.0);
    for (int i = 0; i < 6; ++i)
        plugin->session().undo();
    EXPECT_EQ(plugin->params().value(1), 6.0) << "the oldest six settings are gone";
    EXPECT_EQ(plugin->session().history().redo.size(), 64u);
}

TEST_F(Changes, NewChangeEmptiesRedo)
{
    gesture(0, 1.0);
    gesture(0, 2.0);
    plugin->session().undo();
    ASSERT_EQ(plugin->session().history().redo.size(), 1u);
    gesture(0, 5.0);
    EXPECT_TRUE(plugin->session().history().redo.empty());
    plugin->session().redo();
    EXPECT_EQ(plugin->params().value(0), 5.0);
}

TEST_F(Changes, UndoInsideAnOpenChangeLeavesNothingToRecord)
{
    gesture(0, 1.0);
    plugin->session().beginEdit(0);
    plugin->session().performEdit(0, 9.0);
    plugin->session().undo(); // back to 0; the drag's opening setting is forgotten
    EXPECT_EQ(plugin->params().value(0), 0.0);
    plugin->session().endEdit(0);
    EXPECT_EQ(plugin->session().changeDepth(), 0u);
    EXPECT_TRUE(plugin->session().history().undo.empty());
    EXPECT_EQ(plugin->session().history().redo.size(), 1u);
}

TEST_F(Changes, TextItemsAreRestoredOnlyWhenTheyDiffer)
{
    plugin->notes["a"] = "first";
    gesture(0, 1.0);
    plugin->session().beginChange();
    plugin->notes["a"] = "second";
    plugin->session().endChange();
    ASSERT_EQ(plugin->session().history().undo.size(), 2u);
    int calls = plugin->loadTextItemsCalls;
    plugin->session().undo();
    EXPECT_EQ(plugin->notes["a"], "first");
    EXPECT_EQ(plugin->loadTextItemsCalls, calls + 1);
    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(0), 0.0);
    EXPECT_EQ(plugin->loadTextItemsCalls, calls + 1) << "equal items are not handed back";
}

TEST_F(Changes, UnchangedItemValuesAreSharedAndTheBudgetTrims)
{
    plugin->notes["big"] = std::string(10000, 'b');
    for (int i = 1; i <= 10; ++i)
        gesture(1, i);
    ASSERT_EQ(plugin->session().history().undo.size(), 10u);
    for (const Snapshot& s : plugin->session().history().undo)
        EXPECT_EQ(s.items.at(0).value.get(), plugin->session().history().undo.front().items.at(0).value.get());
    uint64_t texts = 0;
    for (const Snapshot& s : plugin->session().history().undo)
        texts += s.stateText.size() + 8; // "note.big"
    EXPECT_EQ(plugin->session().history().undoBytes(), texts + 10000);

    // The budget binds once values stop being shared.
    plugin->session().setHistoryBudget(texts + 10000);
    for (int i = 0; i < 3; ++i) {
        plugin->session().beginChange();
        plugin->notes["big"] = std::string(10000, char('c' + i));
        plugin->session().endChange();
    }
    EXPECT_LE(plugin->session().history().undoBytes(), plugin->session().history().budget);
    EXPECT_LT(plugin->session().history().undo.size(), 13u);
    EXPECT_GE(plugin->session().history().undo.size(), 1u);
}

TEST_F(Changes, SlotsKeepSeparateHistories)
{
    gesture(1, 50.0);
    plugin->session().switchAB();
    EXPECT_TRUE(plugin->session().onB());
    EXPECT_EQ(plugin->params().value(1), 50.0);
    EXPECT_TRUE(plugin->session().history().undo.empty());
    gesture(1, 150.0);
    plugin->session().switchAB();
    EXPECT_FALSE(plugin->session().onB());
    EXPECT_EQ(plugin->params().value(1), 50.0);
    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(1), 100.0) << "A's undo does not see B's change";
    plugin->session().switchAB();
    EXPECT_EQ(plugin->params().value(1), 150.0);
    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(1), 50.0);
}

TEST_F(Changes, CopyToOtherIsUndoableInTheOtherSlot)
{
    plugin->session().switchAB(); // B exists, same setting
    gesture(0, -12.0);  // B: -12
    plugin->session().switchAB(); // back on A: 0
    ASSERT_EQ(plugin->params().value(0), 0.0);
    gesture(0, 4.0);
    plugin->session().copyToOther(); // B := A's 4
    EXPECT_EQ(plugin->session().history().undo.size(), 1u) << "the copy itself is no step of A";
    plugin->session().switchAB();
    EXPECT_EQ(plugin->params().value(0), 4.0);
    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(0), -12.0);
}

TEST_F(Changes, SwitchBringsBackThePresetNameOfTheSlot)
{
    plugin->session().setCurrentPreset("On A");
    plugin->session().switchAB();
    plugin->session().setCurrentPreset("On B");
    plugin->session().switchAB();
    EXPECT_EQ(plugin->session().currentPreset(), "On A");
    plugin->session().switchAB();
    EXPECT_EQ(plugin->session().currentPreset(), "On B");
}

TEST_F(Changes, DiceWithoutRandomisingClearsTheNameAndRecordsNothing)
{
    plugin->session().setCurrentPreset("Warm");
    plugin->session().dice();
    plugin->session().mutate();
    EXPECT_EQ(plugin->session().currentPreset(), "");
    EXPECT_TRUE(plugin->session().history().undo.empty());
    EXPECT_EQ(plugin->session().changeDepth(), 0u);
}

TEST_F(Changes, DiceAndMutateAreOneStepEachWithFreshSeeds)
{
    plugin->randomizes = true;
    plugin->params().set(0, 0.5); // dice sets whole decibels, so it always changes gain
    plugin->session().setCurrentPreset("Warm");
    plugin->session().dice();
    plugin->session().mutate();
    plugin->session().dice();
    ASSERT_EQ(plugin->seeds.size(), 3u);
    EXPECT_FALSE(plugin->seeds[0] == plugin->seeds[1] && plugin->seeds[1] == plugin->seeds[2]);
    for (uint64_t seed : plugin->seeds)
        EXPECT_LE(seed, 0xFFFFFFFFu);
    EXPECT_EQ(plugin->session().history().undo.size(), 3u);
    EXPECT_EQ(plugin->session().currentPreset(), "");
    plugin->session().undo();
    plugin->session().undo();
    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(0), 0.5);
    EXPECT_EQ(plugin->session().currentPreset(), "Warm");
}

} // namespace
