// Ivra's editor driven through its widget host with input records, as the window would drive it:
// knob travel, wheel steps, resets, typed values, key rows, help mode, and what each
// press-to-release leaves in the history and sends to the host.
#include "tests/ui/ivra_editor.h"
#include "vel/clap/events.h"
#include "vel/ui/widgets/knob.h"

#include <gtest/gtest.h>

#include <string>

namespace vel::ui {
namespace {

using hox::kBalance;
using hox::kDcFilter;
using hox::kGain;
using hox::kMono;
using hox::kMonoBelow;
using hox::kMute;
using hox::kWidth;
using test::IvraEditor;

// Centres of the dials and value boxes in Ivra's layout, and a point inside the header band
// where no control lies.
constexpr Point gainDial{96, 138};
constexpr Point gainBox{96, 192};
constexpr Point widthDial{322, 138};
constexpr Point monoBelowDial{456, 178};
constexpr Point muteKey{58, 320};
constexpr Point offKey{400, 114};
constexpr Point helpButton{560, 24};
constexpr Point emptySpace{10, 352};

Point dialOf(uint32_t id) { return id == kGain ? gainDial : id == kWidth ? widthDial : monoBelowDial; }

struct DragCase {
    const char* name;
    uint32_t id;
    double startN;
    float dx, dy; // total motion, upwards positive, spread over ten steps
    bool fine;
    double expectN;
};

class KnobDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(KnobDrag, TravelsByTheDistance)
{
    const DragCase& c = GetParam();
    IvraEditor editor;
    editor.setNormalised(c.id, c.startN);
    const double start = editor.normalised(c.id);
    const Point p = dialOf(c.id);
    editor.view->feed(press(p.x, p.y, c.fine));
    for (int step = 1; step <= 10; ++step)
        editor.view->feed(move(p.x + c.dx * step / 10, p.y - c.dy * step / 10, c.fine));
    editor.view->feed(release());
    EXPECT_NEAR(editor.normalised(c.id), c.expectN < 0 ? start : c.expectN, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, KnobDrag,
                         ::testing::Values(DragCase{"FullTravel220", kGain, 0.0, 0, 220, false, 1.0},
                                           DragCase{"FineTravel1400", kGain, 0.0, 0, 1400, true, 1.0},
                                           DragCase{"FineShortOf1400", kWidth, 0.0, 0, 700, true, 0.5},
                                           DragCase{"HalfTravel", kWidth, 0.0, 0, 110, false, 0.5},
                                           DragCase{"LogarithmicHalf", kMonoBelow, 0.25, 0, 55, false, 0.5},
                                           DragCase{"StopsAtMaximum", kWidth, 0.9, 0, 300, false, 1.0},
                                           DragCase{"StopsAtMinimum", kWidth, 0.1, 0, -300, false, 0.0},
                                           DragCase{"SidewaysChangesNothing", kWidth, 0.3, 300, 0, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WheelCase {
    const char* name;
    double startN;
    float delta;
    bool fine;
    double expectN;
};

class KnobWheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(KnobWheel, StepsAndStopsAtTheEnds)
{
    const WheelCase& c = GetParam();
    IvraEditor editor;
    editor.setNormalised(kWidth, c.startN);
    editor.run({wheel(widthDial.x, widthDial.y, c.delta, c.fine)});
    EXPECT_NEAR(editor.normalised(kWidth), c.expectN, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, KnobWheel,
                         ::testing::Values(WheelCase{"NotchUp", 0.5, 1, false, 0.52},
                                           WheelCase{"NotchDown", 0.5, -1, false, 0.48},
                                           WheelCase{"FineNotch", 0.5, 1, true, 0.504},
                                           WheelCase{"AtMaximum", 1.0, 1, false, 1.0},
                                           WheelCase{"AtMinimum", 0.0, -1, false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KnobInput, DoubleClickOnTheDialResets)
{
    IvraEditor editor;
    editor.ivra->params().set(kWidth, 30);
    editor.run({press(widthDial.x, widthDial.y), release(), doublePress(widthDial.x, widthDial.y), release()});
    EXPECT_EQ(editor.value(kWidth), 100.0);
    EXPECT_FALSE(editor.view->host.textEntryActive());
}

TEST(TextEntryInput, DoubleClickOnTheValueBoxOpensTheValueSelected)
{
    IvraEditor editor;
    editor.ivra->params().set(kGain, -12);
    editor.run({press(gainBox.x, gainBox.y), release(), doublePress(gainBox.x, gainBox.y), release()});
    const WidgetHost& host = editor.view->host;
    ASSERT_TRUE(host.textEntryActive());
    EXPECT_EQ(host.entry().text, editor.ivra->session().valueText(*editor.ivra->params().find(kGain), -12));
    EXPECT_TRUE(host.entry().replaceOnType);
    EXPECT_EQ(host.textEntryWidget()->textEntry, &host.entry());
    EXPECT_EQ(editor.value(kGain), -12.0); // the first press of the pair changed nothing either
}

struct EntryCase {
    const char* name;
    std::vector<Input> typing;
    double expectGain;
    bool stillOpen;
};

class TypedValue : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TypedValue, EndsAsTheKeysSay)
{
    const EntryCase& c = GetParam();
    IvraEditor editor;
    editor.run({doublePress(gainBox.x, gainBox.y), release()});
    editor.run(c.typing);
    EXPECT_DOUBLE_EQ(editor.value(kGain), c.expectGain);
    EXPECT_EQ(editor.view->host.textEntryActive(), c.stillOpen);
    EXPECT_EQ(editor.value(kMute), 0.0); // no case presses the widget under the pointer
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedValue,
    ::testing::Values(
        EntryCase{"EnterApplies", {text("-6"), key(KeyKind::Enter)}, -6.0, false},
        EntryCase{"TabApplies", {text("3"), key(KeyKind::Tab)}, 3.0, false},
        EntryCase{"EscapeKeepsTheValue", {text("-6"), key(KeyKind::Escape)}, 0.0, false},
        EntryCase{"DecimalComma", {text("-4,5"), key(KeyKind::Enter)}, -4.5, false},
        EntryCase{
            "PressOutsideCommitsAndPressesNothing", {text("-6"), press(muteKey.x, muteKey.y), release()}, -6.0, false},
        EntryCase{"PressInTheBoxKeepsTyping", {text("-6"), press(gainBox.x, gainBox.y), release()}, 0.0, true},
        EntryCase{"LostFocusCommits", {text("-9"), FocusLostInput{}}, -9.0, false},
        EntryCase{"UnparsableTextChangesNothing", {text("loud"), key(KeyKind::Enter)}, 0.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TypingCase {
    const char* name;
    std::vector<Input> typing;
    std::string expectText;
};

class EntryText : public ::testing::TestWithParam<TypingCase> {};

TEST_P(EntryText, KeepsWhatTheRulesAllow)
{
    const TypingCase& c = GetParam();
    IvraEditor editor;
    editor.run({doublePress(gainBox.x, gainBox.y), release()});
    editor.run(c.typing);
    EXPECT_EQ(editor.view->host.entry().text, c.expectText);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryText,
    ::testing::Values(TypingCase{"FirstByteReplacesAll", {text("7")}, "7"},
                      TypingCase{"CommaBecomesPoint", {text("0,5")}, "0.5"},
                      TypingCase{"SeventeenthByteDropped", {text("12345678901234567")}, "1234567890123456"},
                      TypingCase{"BackspaceRightAfterOpeningEmpties", {key(KeyKind::Backspace)}, ""},
                      TypingCase{"BackspaceLaterRemovesOneByte", {text("-12"), key(KeyKind::Backspace)}, "-1"},
                      TypingCase{"ControlBytesAndLineFeedsDropped", {text("1\n\t2\x7f")}, "12"},
                      TypingCase{"UpAndDownLeaveTheText", {text("4"), key(KeyKind::Up), key(KeyKind::Down)}, "4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyRowInput, QuickDoubleClickTogglesOnce)
{
    IvraEditor editor;
    editor.run({press(muteKey.x, muteKey.y), release(), doublePress(muteKey.x, muteKey.y), release()});
    EXPECT_EQ(editor.value(kMute), 1.0);
}

TEST(KeyRowInput, ClickInTheMarginRightOfAKeyDoesNothing)
{
    IvraEditor editor;
    // Mute spans 24 to 92 before the row is first drawn; 94 lies in its 4-unit margin.
    editor.run({press(94, 320), release()});
    EXPECT_EQ(editor.value(kMute), 0.0);
    EXPECT_EQ(editor.value(kDcFilter), 0.0);
    EXPECT_TRUE(editor.flushed().empty());
}

// A host that stores a value at a gesture's begin would apply it at the end: the lit key's
// click must send nothing at all.
TEST(KeyRowInput, LitChoiceKeySendsNothing)
{
    IvraEditor editor;
    editor.run({press(offKey.x, offKey.y), release()});
    EXPECT_TRUE(editor.flushed().empty());
    EXPECT_EQ(editor.value(kMono), 0.0);
    EXPECT_EQ(editor.undoSteps(), 0u); // a gesture without a change is no undo step
}

TEST(KeyRowInput, EachKeyShowsItsOwnParameterAChoiceOneForAll)
{
    IvraEditor editor;
    WidgetHost& host = editor.view->host;
    const std::pair<Point, uint32_t> cases[] = {
        {{58, 320}, hox::kMute},  {{134, 320}, hox::kDcFilter}, {{220, 320}, hox::kPhaseLeft}, {{340, 320}, hox::kSwap},
        {{400, 114}, hox::kMono}, {{505, 114}, hox::kMono},     {{96, 280}, hox::kGainCap}};
    for (const auto& [p, id] : cases) {
        editor.run({move(p.x, p.y)});
        EXPECT_EQ(host.paramAt(p), std::optional<uint32_t>(id)) << p.x << ", " << p.y;
        ASSERT_NE(host.hovered(), nullptr);
        EXPECT_EQ(host.hovered()->help()->first, editor.ivra->params().find(id)->name);
    }
}

TEST(KnobInput, ValueBoxLiesUnderTheDial)
{
    IvraEditor editor;
    WidgetHost& host = editor.view->host;
    // Small knobs: dial 48, gap 4; the large Gain knob: dial 80, gap 4. Boxes are 20 high.
    const std::pair<const Widget*, float> knobs[] = {{host.widgets()[2].get(), 84}, {host.widgets()[7].get(), 52}};
    for (const auto& [knob, offset] : knobs) {
        const float cx = knob->bounds.x + knob->bounds.w / 2;
        const float top = knob->bounds.y + offset;
        EXPECT_FALSE(knob->editAreaContains({cx, top - 0.01f}));
        EXPECT_TRUE(knob->editAreaContains({cx, top}));
        EXPECT_TRUE(knob->editAreaContains({cx, top + 19.99f}));
        EXPECT_FALSE(knob->editAreaContains({cx, top + 20}));
    }
}

TEST(HelpModeInput, KnobPressKeepsItAndEmptySpaceLeavesIt)
{
    IvraEditor editor;
    WidgetHost& host = editor.view->host;
    editor.run({press(helpButton.x, helpButton.y), release()});
    ASSERT_TRUE(host.helpMode());
    editor.run({press(gainDial.x, gainDial.y), move(gainDial.x, gainDial.y - 100), release(),
                wheel(gainDial.x, gainDial.y, 3), move(gainDial.x, gainDial.y)});
    EXPECT_TRUE(host.helpMode());
    EXPECT_EQ(editor.value(kGain), 0.0); // neither the press nor the wheel reached the knob
    ASSERT_NE(host.helpTarget(), nullptr);
    EXPECT_EQ(host.helpTarget()->paramAt(), std::optional<uint32_t>(kGain));
    editor.run({move(570, 200)}); // a meter takes no clicks but has help
    ASSERT_NE(host.helpTarget(), nullptr);
    EXPECT_EQ(host.helpTarget()->help()->first, "In");
    editor.run({press(emptySpace.x, emptySpace.y), release()});
    EXPECT_FALSE(host.helpMode());
    EXPECT_EQ(host.helpTarget(), nullptr);
}

TEST(MenuInput, WheelDoesNothingWhileAMenuIsOpen)
{
    IvraEditor editor;
    editor.run({secondaryRelease(widthDial.x, widthDial.y)});
    ASSERT_TRUE(editor.view->host.menuOpen());
    editor.run({wheel(gainDial.x, gainDial.y, 2), wheel(widthDial.x, widthDial.y, -2)});
    EXPECT_EQ(editor.value(kGain), 0.0);
    EXPECT_EQ(editor.value(kWidth), 100.0);
    EXPECT_TRUE(editor.flushed().empty());
}

TEST(MenuInput, RightClickOnEmptySpaceOnlyClosesTheMenu)
{
    IvraEditor editor;
    editor.run({secondaryRelease(gainDial.x, gainDial.y), secondaryRelease(emptySpace.x, emptySpace.y)});
    EXPECT_FALSE(editor.view->host.menuOpen());
    EXPECT_TRUE(editor.flushed().empty());
}

// Each gesture, after its set-up, as the host sees it and as the history keeps it.
struct GestureCase {
    const char* name;
    std::vector<Input> setup;
    std::vector<Input> gesture;
    uint32_t id;
    size_t values;
};

class OneGesture : public ::testing::TestWithParam<GestureCase> {};

TEST_P(OneGesture, IsOneUndoStepAndOneHostGesture)
{
    const GestureCase& c = GetParam();
    IvraEditor editor;
    editor.run(c.setup);
    editor.flushed();
    const double before = editor.value(c.id);
    const size_t stepsBefore = editor.undoSteps();
    editor.run(c.gesture);
    ASSERT_NE(editor.value(c.id), before);
    EXPECT_EQ(editor.undoSteps(), stepsBefore + 1);

    const auto events = editor.flushed();
    ASSERT_EQ(events.size(), c.values + 2);
    EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const auto& event : events) {
        EXPECT_EQ(event.paramId, c.id);
        if (&event != &events.front() && &event != &events.back()) {
            EXPECT_EQ(event.type, CLAP_EVENT_PARAM_VALUE);
        }
    }
    EXPECT_DOUBLE_EQ(events[events.size() - 2].value, editor.value(c.id));

    editor.ivra->session().undo();
    EXPECT_EQ(editor.value(c.id), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneGesture,
    ::testing::Values(
        GestureCase{
            "Drag", {}, {press(322, 138), move(322, 128), move(322, 118), move(322, 108), release()}, kWidth, 3},
        GestureCase{"WheelStep", {}, {wheel(238, 138, 1)}, kBalance, 1},
        GestureCase{"DoubleClick",
                    {wheel(322, 138, 4), press(322, 138), release()},
                    {doublePress(322, 138), release()},
                    kWidth,
                    1},
        // The second press held and moved: the reset stands, the motion does nothing until release.
        GestureCase{"DragAfterDoubleClick",
                    {wheel(322, 138, 4), press(322, 138), release()},
                    {doublePress(322, 138), move(322, 128), move(322, 118), release()},
                    kWidth,
                    1},
        GestureCase{"TypedValue", {doublePress(96, 192), release()}, {text("-6"), key(KeyKind::Enter)}, kGain, 1},
        GestureCase{"KeyClick", {}, {press(58, 320), release()}, kMute, 1},
        GestureCase{"ChoiceKey", {}, {press(500, 114), release()}, kMono, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A press, wheel step or typed value that leaves the value where it was: the host sees no
// gesture (some hosts store a value at a gesture's begin and apply it at its end), and the
// history no step.
struct StillCase {
    const char* name;
    std::vector<Input> setup;
    std::vector<Input> input;
};

class NothingChanged : public ::testing::TestWithParam<StillCase> {};

TEST_P(NothingChanged, SendsNoGestureAndRecordsNoStep)
{
    const StillCase& c = GetParam();
    IvraEditor editor;
    editor.run(c.setup);
    editor.flushed();
    const double width = editor.value(kWidth), gain = editor.value(kGain);
    const size_t steps = editor.undoSteps();
    editor.run(c.input);
    EXPECT_EQ(editor.value(kWidth), width);
    EXPECT_EQ(editor.value(kGain), gain);
    EXPECT_EQ(editor.undoSteps(), steps);
    EXPECT_TRUE(editor.flushed().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NothingChanged,
    ::testing::Values(StillCase{"ClickOnADial", {wheel(322, 138, 5)}, {press(322, 138), release()}},
                      StillCase{"SidewaysDrag", {}, {press(322, 138), move(360, 138), release()}},
                      StillCase{"DoubleClickAtTheDefault", {}, {press(322, 138), release(), doublePress(322, 138), release()}},
                      StillCase{"WheelAtTheTop", {wheel(322, 138, 60)}, {wheel(322, 138, 1)}},
                      StillCase{"TypedTheSameValue",
                                {},
                                {doublePress(96, 192), release(), text("0"), key(KeyKind::Enter)}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vel::ui
