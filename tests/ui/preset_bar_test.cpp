// The preset bar: its layout with and without Dice and Mutate, stepping with wrap-around, Save
// through a text entry, and every button reaching the plug-in, driven as the window drives it.
#include "demo/param_table.h"
#include "tests/ui/demo_editor.h"
#include "tests/ui/ivra_editor.h"
#include "vel/state/preset_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vel::ui {
namespace {

using hox::kDemoGain;
using hox::kDemoWidth;
using test::centre;
using test::DemoEditor;
using Item = PresetBar::Item;

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t presetFiles(const std::string& folder)
{
    std::error_code ec;
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        n += entry.path().extension() == ".txt";
    return n;
}

TEST(PresetBarLayout, FromTheRightEdgeWithAndWithoutDice)
{
    const Rect bounds{232, 8, 680, 32}; // the demo's 1040-unit editor
    struct Case {
        bool randomize;
        float save, undo, redo, ab, copy, dice, mutate, next, nameWidth;
    };
    for (const Case& c : {Case{true, 500, 560, 620, 680, 728, 788, 848, 464, 188},
                          Case{false, 632, 692, 752, 812, 860, 0, 0, 596, 320}}) {
        SCOPED_TRACE(c.randomize);
        const PresetBar::Layout l = PresetBar::layout(bounds, c.randomize);
        const float lefts[] = {232, c.next, c.save, c.undo, c.redo, c.ab, c.copy, c.dice, c.mutate};
        const float widths[] = {28, 28, 52, 52, 52, 40, 52, 52, 64};
        for (int item = 0; item < PresetBar::ItemCount; ++item) {
            const bool exists = c.randomize || item < Item::Dice;
            EXPECT_FLOAT_EQ(l.items[item].x, lefts[item]) << item;
            EXPECT_FLOAT_EQ(l.items[item].w, exists ? widths[item] : 0) << item;
            EXPECT_FLOAT_EQ(l.items[item].h, exists ? 32 : 0) << item;
        }
        const Item rightmost = c.randomize ? Item::Mutate : Item::Copy;
        EXPECT_FLOAT_EQ(l.items[rightmost].x + l.items[rightmost].w, 912);
        EXPECT_FLOAT_EQ(l.name.x, 268);
        EXPECT_FLOAT_EQ(l.name.w, c.nameWidth);
        EXPECT_FLOAT_EQ(l.name.x + l.name.w + 8, l.items[Item::Next].x);
    }
}

TEST(PresetBarStep, WrapsAtBothEnds)
{
    const std::vector<std::string> names{"One", "Three", "Two"};
    struct Case {
        const char* current;
        int direction;
        size_t index;
    };
    for (const Case& c : {Case{"Two", +1, 0}, Case{"Two", -1, 1}, Case{"One", -1, 2}, Case{"", +1, 0}, Case{"", -1, 2},
                          Case{"Four", +1, 0}, Case{"Four", -1, 2}, Case{"two", +1, 0}})
        EXPECT_EQ(PresetBar::stepIndex(names, c.current, c.direction), c.index) << c.current << " " << c.direction;
    EXPECT_EQ(PresetBar::stepIndex({}, "One", +1), std::nullopt);
    EXPECT_EQ(PresetBar::stepIndex({"Solo"}, "Solo", +1), 0u);
}

TEST(PresetBarOnTheDemo, ArrowsLoadPresetsOneUndoStepEach)
{
    DemoEditor editor;
    const auto presets = editor.plugin->factoryPresets();
    ASSERT_TRUE(editor.plugin->session().savePreset("zz mine"));
    editor.plugin->session().setCurrentPreset("");
    editor.clickItem(Item::Next);
    EXPECT_EQ(editor.plugin->session().currentPreset(), presets.front().name);
    editor.clickItem(Item::Previous);
    EXPECT_EQ(editor.plugin->session().currentPreset(), "zz mine") << "user presets come after the factory's";
    editor.clickItem(Item::Next);
    EXPECT_EQ(editor.plugin->session().currentPreset(), presets.front().name) << "wraps round";
    editor.clickItem(Item::Next);
    EXPECT_EQ(editor.plugin->session().currentPreset(), presets[1].name);
    EXPECT_EQ(editor.value(kDemoGain), -6.0);
    // Unity, the saved preset and Unity again hold the same setting, so only the change to
    // Quieter is a step; the name alone never is.
    EXPECT_EQ(editor.plugin->session().history().undo.size(), 1u);
    editor.clickItem(Item::Undo);
    EXPECT_EQ(editor.value(kDemoGain), 0.0);
    EXPECT_EQ(editor.plugin->session().currentPreset(), presets.front().name);
    editor.clickItem(Item::Redo);
    EXPECT_EQ(editor.value(kDemoGain), -6.0);
}

struct SaveCase {
    const char* name;
    const char* preset;        // playing before Save; empty for none
    std::vector<Input> typing; // after the press on Save
    const char* expectPreset;  // afterwards
    const char* expectFile;    // written, or empty for no file at all
};

class PresetBarSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(PresetBarSave, ThroughTheTextEntry)
{
    const SaveCase& c = GetParam();
    DemoEditor editor;
    if (*c.preset) {
        ASSERT_TRUE(editor.plugin->session().loadPreset(c.preset));
    }
    editor.plugin->params().set(kDemoWidth, 130); // a setting of its own, to find in the file
    editor.clickItem(Item::Save);
    ASSERT_TRUE(editor.view->host.textEntryActive());
    EXPECT_EQ(editor.view->host.entry().text, c.preset) << "the entry starts with the preset's name";
    for (const Input& input : c.typing)
        editor.view->feed(input);
    EXPECT_FALSE(editor.view->host.textEntryActive());
    EXPECT_EQ(editor.plugin->session().currentPreset(), c.expectPreset);
    if (*c.expectFile) {
        EXPECT_EQ(fileText(editor.folder() + "/" + c.expectFile), editor.plugin->session().presetText());
        EXPECT_EQ(presetFiles(editor.folder()), 1u);
    } else {
        EXPECT_EQ(presetFiles(editor.folder()), 0u);
    }
    EXPECT_FALSE(editor.view->browser.open) << "no press of this went to the name field";
}

const Point elsewhere{600, 200}; // inside the demo's Stereo field, where nothing is pressable

INSTANTIATE_TEST_SUITE_P(
    Table, PresetBarSave,
    ::testing::Values(SaveCase{"EnterKeepsTheNameAndOverwrites", "Wide", {key(KeyKind::Enter)}, "Wide", "Wide.txt"},
                      SaveCase{"EmptyNameWithoutPresetSavesNothing", "", {key(KeyKind::Enter)}, "", ""},
                      SaveCase{
                          "TypedNameReplacesTheOld", "Wide", {text("Mine"), key(KeyKind::Tab)}, "Mine", "Mine.txt"},
                      SaveCase{"SixteenBytesAtMost",
                               "",
                               {text("abcdefghijklmnopqrst"), key(KeyKind::Enter)},
                               "abcdefghijklmnop",
                               "abcdefghijklmnop.txt"},
                      SaveCase{"CommaBecomesFullStop", "", {text("v1,2"), key(KeyKind::Enter)}, "v1.2", "v1.2.txt"},
                      SaveCase{"SanitisedLikeAnyName", "", {text("  a: b?. "), key(KeyKind::Enter)}, "a b", "a b.txt"},
                      SaveCase{"EscapeSavesNothing", "Wide", {text("Gone"), key(KeyKind::Escape)}, "Wide", ""},
                      SaveCase{"PressElsewhereCommits",
                               "",
                               {text("Kept"), press(elsewhere.x, elsewhere.y), release()},
                               "Kept",
                               "Kept.txt"},
                      SaveCase{"PressInTheFieldKeepsTyping",
                               "",
                               {text("Ab"), press(300, 24), release(), text("c"), key(KeyKind::Enter)},
                               "Abc",
                               "Abc.txt"},
                      SaveCase{"RefusedNameKeepsTheOld", "Wide", {text("???"), key(KeyKind::Enter)}, "Wide", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PresetBarOnTheDemo, APressElsewhereWhileTypingPressesNothingElse)
{
    DemoEditor editor;
    editor.plugin->session().beginEdit(kDemoGain); // one step that an undo would take back
    editor.plugin->session().performEdit(kDemoGain, -3);
    editor.plugin->session().endEdit(kDemoGain);
    editor.clickItem(Item::Save);
    editor.run({text("Undo")});
    editor.clickItem(Item::Undo); // ends the entry; the undo itself does not happen
    EXPECT_EQ(editor.plugin->session().currentPreset(), "Undo");
    EXPECT_EQ(editor.value(kDemoGain), -3.0);
}

TEST(PresetBarOnTheDemo, SlotsAndTheCopyCaption)
{
    DemoEditor editor;
    PresetBar& bar = *editor.bar();
    EXPECT_EQ(bar.copyCaption(), "A>B");
    editor.plugin->params().set(kDemoWidth, 50);
    editor.clickItem(Item::AB); // B starts as a copy of A
    EXPECT_TRUE(editor.plugin->session().onB());
    EXPECT_EQ(bar.copyCaption(), "B>A");
    editor.plugin->params().set(kDemoWidth, 150);
    editor.clickItem(Item::AB);
    EXPECT_EQ(bar.copyCaption(), "A>B");
    EXPECT_EQ(editor.value(kDemoWidth), 50.0);
    editor.clickItem(Item::Copy); // A's 50 % into B
    editor.clickItem(Item::AB);
    EXPECT_EQ(editor.value(kDemoWidth), 50.0);
    editor.clickItem(Item::Undo); // the copy overwrote B, and B can take it back
    EXPECT_EQ(editor.value(kDemoWidth), 150.0);
}

// A state saved before any A/B comparison, loaded while B plays: A plays, with no other slot.
TEST(PresetBarOnTheDemo, AStateWithoutSlotsLoadedOnBShowsA)
{
    DemoEditor editor;
    PresetBar& bar = *editor.bar();
    editor.plugin->params().set(kDemoWidth, 50);
    const std::string withoutSlots = editor.plugin->session().saveState();
    editor.clickItem(Item::AB);
    editor.plugin->params().set(kDemoWidth, 150);
    ASSERT_TRUE(editor.plugin->session().onB());
    ASSERT_TRUE(editor.plugin->session().loadState(withoutSlots));
    EXPECT_FALSE(editor.plugin->session().onB());
    EXPECT_FALSE(editor.plugin->session().other().has_value());
    EXPECT_EQ(bar.copyCaption(), "A>B");
    EXPECT_EQ(editor.value(kDemoWidth), 50.0);
    // B starts anew as a copy of A.
    editor.clickItem(Item::AB);
    EXPECT_TRUE(editor.plugin->session().onB());
    EXPECT_EQ(editor.value(kDemoWidth), 50.0);
}

TEST(PresetBarOnTheDemo, DiceThenUndoRestoresTheSettingAndName)
{
    DemoEditor editor;
    ASSERT_TRUE(editor.plugin->session().loadPreset("Narrow"));
    const std::string before = editor.plugin->session().saveState();
    editor.clickItem(Item::Dice);
    EXPECT_EQ(editor.plugin->session().currentPreset(), "");
    editor.clickItem(Item::Mutate);
    EXPECT_NE(editor.plugin->session().saveState(), before);
    EXPECT_EQ(editor.plugin->session().history().undo.size(), 3u) << "the load, the dice and the mutate";
    editor.clickItem(Item::Undo);
    editor.clickItem(Item::Undo);
    EXPECT_EQ(editor.plugin->session().saveState(), before);
    EXPECT_EQ(editor.plugin->session().currentPreset(), "Narrow");
}

TEST(PresetBarOnTheDemo, TheNameFieldOpensAndClosesTheBrowser)
{
    DemoEditor editor;
    const Point name = centre(editor.bar()->layout().name);
    editor.click(name);
    EXPECT_TRUE(editor.view->browser.open);
    EXPECT_EQ(editor.view->host.modalWidget(), editor.browser());
    editor.click(name);
    EXPECT_FALSE(editor.view->browser.open);
    EXPECT_EQ(editor.view->host.modalWidget(), nullptr);
}

TEST(PresetBarOnTheDemo, HelpNamesDiceOnlyForAPluginThatRandomises)
{
    DemoEditor editor;
    const auto help = editor.bar()->help();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->first, "Presets");
    EXPECT_NE(help->second.find(" Dice makes a new setting, Mutate changes the one playing a little."),
              std::string::npos);
    EXPECT_EQ(help->second.rfind("The arrows step through the presets, the name opens the browser.", 0), 0u);
}

class PresetBarWithoutDice : public testing::StatePluginTest {
protected:
    void SetUp() override
    {
        StatePluginTest::SetUp();
        plugin->factory = kFactory;
        view = std::make_unique<EditorView>(*plugin);
        bar = test::findWidget<PresetBar>(view->host);
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        view.reset();
        StatePluginTest::TearDown();
    }
    static constexpr FactoryPreset kFactory[] = {{"One", "A", "vel-state 1\ngain=-6\n"}};
    std::unique_ptr<EditorView> view;
    PresetBar* bar = nullptr;
};

TEST_F(PresetBarWithoutDice, NeitherOfferedNorPressable)
{
    const auto help = bar->help();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->second.find("Dice"), std::string::npos);
    EXPECT_EQ(help->second.back(), '.');
    // A press at every point along the bar, Save's entry ended each time: never a dice or mutate.
    for (float x = bar->bounds.x; x < bar->bounds.x + bar->bounds.w; x += 2.0f) {
        view->feed(press(x, 24));
        view->feed(release());
        view->host.endTextEntry(false);
    }
    EXPECT_TRUE(plugin->seeds.empty());
}

TEST(IvraEditorPresets, IvraShowsNeitherPresetWidget)
{
    test::IvraEditor editor;
    WidgetHost bare;
    editor.ivra->buildEditor(bare);
    ASSERT_EQ(editor.view->host.widgets().size(), 1 + bare.widgets().size()) << "the header and Ivra's own widgets";
    EXPECT_EQ(test::findWidget<PresetBar>(editor.view->host), nullptr);
    EXPECT_EQ(test::findWidget<PresetBrowser>(editor.view->host), nullptr);
    for (size_t i = 0; i < bare.widgets().size(); ++i)
        EXPECT_EQ(typeid(*editor.view->host.widgets()[i + 1]), typeid(*bare.widgets()[i]));
}

} // namespace
} // namespace vel::ui
