// The preset browser in the demo's editor, driven as the window drives it and drawn on the
// headless canvas between inputs: opening, loading, chips, stars, search, keys and the wheel.
#include "demo/param_table.h"
#include "tests/ui/demo_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vel::ui {
namespace {

using test::centre;

class Browser : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(editor.create()) << "no headless OpenGL context"; }

    PresetBrowser& browser() { return *editor.browser(); }
    BrowserState& state() { return editor.view->browser; }

    // 40 user presets after the factory's 13: 57 rows in columns of 9, 5 of them in view.
    void addUserPresets()
    {
        for (int i = 0; i < 40; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "User %02d", i);
            ASSERT_TRUE(editor.plugin->session().savePreset(name));
        }
        editor.plugin->session().setCurrentPreset("");
    }

    std::vector<std::string> rowWords()
    {
        std::vector<std::string> out;
        for (const BrowserRow& row : browser().rows())
            out.push_back(row.entry ? row.entry->name : row.label.empty() ? std::string("-") : "#" + row.label);
        return out;
    }

    // The rectangle of the first row showing this preset, scrolled as the browser is.
    Rect rowOf(std::string_view name)
    {
        const auto rows = browser().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].entry && rows[i].entry->name == name)
                return browser().geometry().rowRect(i, state().scroll);
        ADD_FAILURE() << "no row " << name;
        return {};
    }
    void clickRow(std::string_view name) { editor.click(centre(rowOf(name))); }
    void clickStar(std::string_view name)
    {
        const Rect r = rowOf(name);
        editor.click({r.x + 12, r.y + 12});
    }
    void clickChip(std::string_view text)
    {
        for (const Chip& chip : browser().chips)
            if (chipText(chip) == text)
                return editor.click(centre(chip.rect));
        ADD_FAILURE() << "no chip " << text;
    }
    void wheel(float delta, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editor.view->feed(ui::wheel(500, 250, delta));
    }
    std::string favouritesFile()
    {
        std::ifstream in(editor.folder() + "/favourites.list", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::DemoCanvas editor;
};

TEST_F(Browser, ReadsTheListOncePerOpeningAndLoadsWithoutClosing)
{
    ASSERT_TRUE(editor.plugin->session().savePreset("Early"));
    EXPECT_FALSE(browser().interactive());
    EXPECT_FALSE(browser().help());
    editor.openBrowser();
    EXPECT_TRUE(browser().interactive());
    EXPECT_EQ(browser().help()->first, "Preset browser");
    EXPECT_EQ(browser().entries.size(), 14u);
    ASSERT_TRUE(editor.plugin->session().savePreset("Later"));
    editor.frame();
    EXPECT_EQ(browser().entries.size(), 14u) << "a file saved while open shows only after reopening";

    clickRow("Extra Wide");
    EXPECT_EQ(editor.plugin->session().currentPreset(), "Extra Wide");
    EXPECT_EQ(editor.value(hox::kDemoWidth), 200.0);
    EXPECT_TRUE(state().open);
    EXPECT_EQ(editor.plugin->session().history().undo.size(), 1u);

    editor.click(centre(browser().geometry().closeButton()));
    EXPECT_FALSE(state().open);
    editor.frame();
    EXPECT_TRUE(browser().chips.empty());
    editor.openBrowser();
    EXPECT_EQ(browser().entries.size(), 15u);
}

TEST_F(Browser, ChipsFilterAndReturnToTheFirstColumn)
{
    addUserPresets();
    editor.openBrowser();
    std::vector<std::string> chips;
    for (const Chip& chip : browser().chips)
        chips.emplace_back(chipText(chip));
    EXPECT_EQ(chips, (std::vector<std::string>{"All", "Level", "Stereo", "User", "Favourites"}));
    const std::vector<std::string> all = rowWords();
    ASSERT_EQ(all.size(), 57u);
    EXPECT_EQ(all[8], "-") << "the Stereo heading would end the first column";
    EXPECT_EQ(all[9], "#Stereo");

    struct Step {
        const char* chip;
        size_t rows;
        bool headings;
    };
    for (const Step& step : {Step{"Stereo", 6, false}, Step{"All", 57, true}, Step{"User", 40, false},
                             Step{"Favourites", 0, false}, Step{"All", 0, true}, Step{"Favourites", 57, true}}) {
        SCOPED_TRACE(step.chip);
        wheel(-1, 2);
        clickChip(step.chip);
        EXPECT_EQ(state().scroll, 0);
        const std::vector<std::string> words = rowWords();
        EXPECT_EQ(words.size(), step.rows);
        EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const std::string& w) { return w[0] == '#'; }) > 0,
                  step.headings && !words.empty());
        editor.frame();
    }
    EXPECT_EQ(rowWords(), all) << "the favourites chip twice gives the full list back";
}

TEST_F(Browser, AStarClickWhileOnlyFavouritesShowRemovesTheRowAndIsKept)
{
    editor.openBrowser();
    clickStar("Wide");
    clickStar("Mono");
    EXPECT_EQ(favouritesFile(), "Mono\nWide\n");
    EXPECT_EQ(editor.plugin->session().currentPreset(), "") << "a star click loads nothing";
    clickChip("Favourites");
    EXPECT_EQ(rowWords(), (std::vector<std::string>{"#Stereo", "Mono", "Wide"}));
    clickStar("Wide");
    EXPECT_EQ(rowWords(), (std::vector<std::string>{"#Stereo", "Mono"}));
    EXPECT_EQ(favouritesFile(), "Mono\n");
    EXPECT_FALSE(editor.plugin->session().presets().isFavourite("Wide"));
}

TEST_F(Browser, UpAndDownClampAndScrollTheTargetIntoView)
{
    addUserPresets();
    editor.openBrowser();
    struct Step {
        KeyKind key;
        const char* preset;
        int32_t scroll;
    };
    const Step steps[] = {
        {KeyKind::Up, "User 39", 2},   // no current preset: the last, in the seventh column
        {KeyKind::Down, "User 39", 2}, // the last stays the last
        {KeyKind::Up, "User 38", 2},
        {KeyKind::Escape, "User 38", 2},
    };
    for (const Step& step : steps) {
        editor.run({key(step.key)});
        EXPECT_EQ(editor.plugin->session().currentPreset(), step.preset);
        EXPECT_EQ(state().scroll, step.scroll);
    }
    EXPECT_FALSE(state().open);
    editor.run({key(KeyKind::Down)});
    EXPECT_EQ(editor.plugin->session().currentPreset(), "User 38") << "a closed browser takes no keys";

    editor.plugin->session().setCurrentPreset("gone");
    editor.openBrowser();
    editor.run({key(KeyKind::Down)});
    EXPECT_EQ(editor.plugin->session().currentPreset(), "Unity") << "from a preset not shown, Down takes the first";
    EXPECT_EQ(state().scroll, 0);
    editor.run({key(KeyKind::Up)});
    EXPECT_EQ(editor.plugin->session().currentPreset(), "Unity");
    // A setting changed since the load returns to the preset.
    editor.plugin->params().set(hox::kDemoGain, 5);
    editor.run({key(KeyKind::Up)});
    EXPECT_EQ(editor.value(hox::kDemoGain), 0.0);
    for (int i = 0; i < 7; ++i)
        editor.run({key(KeyKind::Down)});
    EXPECT_EQ(editor.plugin->session().currentPreset(), "Mono") << "headings and the blank row are stepped over";
}

TEST_F(Browser, TheWheelStopsAtBothEnds)
{
    addUserPresets();
    editor.openBrowser();
    wheel(+1);
    EXPECT_EQ(state().scroll, 0);
    wheel(-1);
    EXPECT_EQ(state().scroll, 1);
    wheel(-1, 5);
    EXPECT_EQ(state().scroll, 2) << "57 rows make 7 columns, 5 in view";
    editor.frame();
    // The last column is in view and can be pressed.
    clickRow("User 39");
    EXPECT_EQ(editor.plugin->session().currentPreset(), "User 39");
    wheel(+1, 5);
    EXPECT_EQ(state().scroll, 0);
}

// Beside the last column in view lie its gap and the panel's margin, where the next column's
// rows begin out of view: a click there loads nothing and stars nothing.
TEST_F(Browser, AClickInTheRightMarginBesideTheLastColumnLoadsNothing)
{
    addUserPresets();
    editor.openBrowser();
    editor.frame();
    const BrowserGeometry g = browser().geometry();
    const size_t firstHidden = static_cast<size_t>(g.rowsPerColumn() * g.visibleColumns());
    ASSERT_LT(firstHidden, browser().rows().size()) << "more presets than fit";
    const Rect lastShown = g.rowRect(firstHidden - static_cast<size_t>(g.rowsPerColumn()), 0);
    const Rect hidden = g.rowRect(firstHidden, 0);
    const float y = hidden.y + hidden.h / 2;
    const std::string favourites = favouritesFile();
    for (float x : {lastShown.x + lastShown.w + 2, hidden.x + 1, hidden.x + 12, g.bounds.x + g.bounds.w - 2}) {
        editor.click({x, y});
        EXPECT_EQ(editor.plugin->session().currentPreset(), "") << "at x " << x;
    }
    EXPECT_TRUE(editor.plugin->session().history().undo.empty());
    EXPECT_EQ(favouritesFile(), favourites);
    EXPECT_TRUE(state().open);
}

TEST_F(Browser, AShorterListIsNeverLeftScrolledPastItsEnd)
{
    addUserPresets();
    editor.openBrowser();
    wheel(-1, 2);
    ASSERT_EQ(state().scroll, 2);
    editor.click(centre(browser().geometry().searchBox()));
    editor.run({text("user 0")});
    editor.frame();
    EXPECT_EQ(state().scroll, 0) << "eleven rows fit in view";
    EXPECT_FLOAT_EQ(rowOf("User 00").x, 32);
    editor.run({key(KeyKind::Enter)});
    clickRow("User 05");
    EXPECT_EQ(editor.plugin->session().currentPreset(), "User 05");
}

TEST_F(Browser, SearchFiltersWhileTypingAndCommitsWithEnter)
{
    editor.openBrowser();
    editor.click(centre(browser().geometry().searchBox()));
    ASSERT_EQ(editor.view->host.textEntryWidget(), &browser());
    editor.run({text("WIDE")});
    EXPECT_EQ(rowWords(), (std::vector<std::string>{"#Stereo", "Wide", "Extra Wide", "Wide Quiet"}));
    editor.run({key(KeyKind::Escape)});
    EXPECT_TRUE(state().open) << "Escape ends the entry first";
    EXPECT_EQ(state().search, "");
    EXPECT_EQ(rowWords().size(), 16u);

    editor.click(centre(browser().geometry().searchBox()));
    editor.run({text("level"), key(KeyKind::Enter)});
    EXPECT_EQ(state().search, "level");
    EXPECT_EQ(rowWords().size(), 8u) << "the category's heading and its seven presets";
    editor.click(centre(browser().geometry().searchBox()));
    EXPECT_EQ(editor.view->host.entry().text, "level");
    editor.run({text("zzz")});
    EXPECT_TRUE(rowWords().empty());
    // A press in the list while typing ends the entry and loads nothing.
    editor.click({100, 200});
    EXPECT_EQ(state().search, "zzz");
    EXPECT_EQ(editor.plugin->session().currentPreset(), "");
}

TEST_F(Browser, SearchAndFiltersSurviveARebuild)
{
    editor.openBrowser();
    clickChip("Stereo");
    editor.view->rebuild();
    editor.frame();
    EXPECT_TRUE(state().open);
    EXPECT_EQ(rowWords().size(), 6u);
}

} // namespace
} // namespace vel::ui
