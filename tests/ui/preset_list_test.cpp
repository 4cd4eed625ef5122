// What the preset browser lists and where, as plain functions: geometry at two widths, search
// and filters, headings that never end a column, stepping with clamping, scrolling limits and
// the count's wording.
#include "vel/ui/preset_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel::ui {
namespace {

std::vector<PresetEntry> entriesOf(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<PresetEntry> out;
    for (const auto& [name, category] : list)
        out.push_back({name, category, false});
    return out;
}

std::vector<std::string> namesOf(const std::vector<const PresetEntry*>& shown)
{
    std::vector<std::string> out;
    for (const PresetEntry* e : shown)
        out.push_back(e->name);
    return out;
}

// Rows as short words: "#Cat" for a heading, "-" for a blank row, the name for a preset.
std::vector<std::string> rowWords(const std::vector<BrowserRow>& rows)
{
    std::vector<std::string> out;
    for (const BrowserRow& row : rows)
        out.push_back(row.entry           ? row.entry->name
                      : row.label.empty() ? std::string("-")
                                          : std::string("#").append(row.label));
    return out;
}

TEST(BrowserGeometry, ColumnsAtTwoWidths)
{
    struct Case {
        float width;
        int columns;
        float columnWidth, searchWidth;
    };
    for (const Case& c : {Case{600, 3, 568.0f / 3.0f, 284}, Case{300, 1, 268, 134}, Case{1008, 5, 976.0f / 5.0f, 320},
                          Case{150, 1, 118, 59}}) {
        SCOPED_TRACE(c.width);
        const BrowserGeometry g{{16, 48, c.width, 336}, 48 + 80};
        EXPECT_EQ(g.visibleColumns(), c.columns);
        EXPECT_FLOAT_EQ(g.columnWidth(), c.columnWidth);
        EXPECT_FLOAT_EQ(g.searchWidth(), c.searchWidth);
        // Rows are a column wide less their 8-unit gap, and the last visible column ends at the
        // inner right edge, so it can be pressed.
        const Rect last = g.rowRect(static_cast<size_t>(g.rowsPerColumn() * c.columns - 1), 0);
        EXPECT_FLOAT_EQ(last.w, c.columnWidth - 8);
        EXPECT_TRUE(g.rowWhollyInside(last));
        EXPECT_FALSE(g.rowDrawn(g.rowRect(static_cast<size_t>(g.rowsPerColumn() * c.columns), 0)));
        EXPECT_FLOAT_EQ(g.closeButton().x, 16 + c.width - 80);
    }
}

TEST(BrowserGeometry, RowsFillColumnsTopDownAndScrollSideways)
{
    const BrowserGeometry g{{16, 48, 600, 336}, 128}; // list from 144 to 368: 9 rows
    ASSERT_EQ(g.rowsPerColumn(), 9);
    const Rect first = g.rowRect(0, 0), below = g.rowRect(1, 0), nextColumn = g.rowRect(9, 0);
    EXPECT_FLOAT_EQ(first.x, 32);
    EXPECT_FLOAT_EQ(first.y, 144);
    EXPECT_FLOAT_EQ(below.y, 168);
    EXPECT_FLOAT_EQ(nextColumn.y, 144);
    EXPECT_FLOAT_EQ(nextColumn.x, 32 + 568.0f / 3.0f);
    EXPECT_FLOAT_EQ(g.rowRect(9, 1).x, 32);
    EXPECT_FALSE(g.rowDrawn(g.rowRect(0, 1)));
    EXPECT_EQ(BrowserGeometry({16, 48, 600, 80}, 128).rowsPerColumn(), 1) << "never fewer than one row";
}

TEST(BrowserChips, FlowAndWrapBelowTheSearchLine)
{
    const auto entries = entriesOf({{"a", "Bass"}, {"b", "Keys"}, {"c", "Bass"}, {"d", "Pads"}});
    // Every caption 40 units wide: chips of 64, the favourites chip 81.
    const auto width = [](std::string_view) { return 40.0f; };
    const Rect wide{0, 0, 600, 300};
    std::vector<Chip> chips = layoutChips(wide, entries, width);
    ASSERT_EQ(chips.size(), 5u);
    EXPECT_EQ(chipText(chips[0]), "All");
    EXPECT_EQ(chips[0].value, "");
    EXPECT_EQ(chips[1].value, "Bass");
    EXPECT_EQ(chips[2].value, "Keys");
    EXPECT_EQ(chips[3].value, "Pads");
    EXPECT_TRUE(chips[4].favouritesChip);
    EXPECT_FLOAT_EQ(chips[1].rect.x, 16 + 64 + 8);
    EXPECT_FLOAT_EQ(chips[4].rect.w, 81);
    EXPECT_FLOAT_EQ(chipsBottomOf(wide, chips), 80) << "one line of chips still leaves the full band";

    // 200 wide: the inner edge is at 184, so two chips fit a line.
    const Rect narrow{0, 0, 200, 300};
    chips = layoutChips(narrow, entries, width);
    EXPECT_FLOAT_EQ(chips[1].rect.y, 56);
    EXPECT_FLOAT_EQ(chips[2].rect.x, 16);
    EXPECT_FLOAT_EQ(chips[2].rect.y, 88);
    EXPECT_FLOAT_EQ(chips[4].rect.y, 120);
    EXPECT_FLOAT_EQ(chipsBottomOf(narrow, chips), 144);

    // A chip wider than the whole line still starts it rather than wrapping forever.
    chips = layoutChips({0, 0, 60, 300}, entries, width);
    for (size_t i = 1; i < chips.size(); ++i)
        EXPECT_FLOAT_EQ(chips[i].rect.y, chips[i - 1].rect.y + 32);
}

TEST(BrowserFilter, SearchInNamesAndCategoriesInAnyCase)
{
    const auto entries = entriesOf(
        {{"Pad Warm", "Keys"}, {"Glass", "Pads"}, {"Choir", "Pads"}, {"Bass One", "Bass"}, {"Tapdance", "Fx"}});
    struct Case {
        const char* search;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"pad", {"Pad Warm", "Glass", "Choir"}},
        {"PAD", {"Pad Warm", "Glass", "Choir"}},
        {"pAd", {"Pad Warm", "Glass", "Choir"}},
        {"", {"Pad Warm", "Glass", "Choir", "Bass One", "Tapdance"}},
        {"apd", {"Tapdance"}},
        {"ss o", {"Bass One"}},
        {"zzz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(shownEntries(entries, c.search, "", false)), c.names) << c.search;
}

TEST(BrowserFilter, CategoryAndFavouritesNarrowTheSearch)
{
    auto entries = entriesOf({{"Pad Warm", "Keys"}, {"Glass", "Pads"}, {"Choir", "Pads"}, {"Bass One", "Bass"}});
    entries[1].favourite = entries[3].favourite = true;
    EXPECT_EQ(namesOf(shownEntries(entries, "", "Pads", false)), (std::vector<std::string>{"Glass", "Choir"}));
    EXPECT_EQ(namesOf(shownEntries(entries, "", "pads", false)), std::vector<std::string>{})
        << "the category filter is exact";
    EXPECT_EQ(namesOf(shownEntries(entries, "", "", true)), (std::vector<std::string>{"Glass", "Bass One"}));
    EXPECT_EQ(namesOf(shownEntries(entries, "pad", "", true)), std::vector<std::string>{"Glass"});
    EXPECT_EQ(namesOf(shownEntries(entries, "pad", "Pads", true)), std::vector<std::string>{"Glass"});
}

TEST(BrowserRows, AHeadingNeverEndsAColumn)
{
    struct Case {
        const char* what;
        int firstCategorySize;
        int rowsPerColumn;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"three then a blank", 3, 5, {"#A", "a0", "a1", "a2", "-", "#B", "b0"}},
        {"four fill the column", 4, 5, {"#A", "a0", "a1", "a2", "a3", "#B", "b0"}},
        {"one row per column has no blanks", 3, 1, {"#A", "a0", "a1", "a2", "#B", "b0"}},
        {"heading on the last row of a later column",
         8,
         5,
         {"#A", "a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "-", "#B", "b0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PresetEntry> entries;
        for (int i = 0; i < c.firstCategorySize; ++i)
            entries.push_back({std::string(1, 'a') += std::to_string(i), "A", false});
        entries.push_back({"b0", "B", false});
        const auto rows = browserRows(shownEntries(entries, "", "", false), true, c.rowsPerColumn);
        EXPECT_EQ(rowWords(rows), c.words);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].entry && !rows[i].label.empty() && c.rowsPerColumn > 1) {
                EXPECT_NE(i % c.rowsPerColumn, size_t(c.rowsPerColumn - 1)) << "heading at row " << i;
            }
        }
    }
}

TEST(BrowserRows, ACategoryFilterShowsNoHeadings)
{
    const auto entries = entriesOf({{"a", "A"}, {"b", "B"}, {"c", "B"}});
    const auto shown = shownEntries(entries, "", "B", false);
    EXPECT_EQ(rowWords(browserRows(shown, false, 5)), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(browserRows({}, true, 5).empty());
}

TEST(BrowserStep, UpAndDownClampAtTheEnds)
{
    const auto entries = entriesOf({{"a", "A"}, {"b", "A"}, {"c", "B"}, {"b", "User"}});
    const auto rows = browserRows(shownEntries(entries, "", "", false), true, 10);
    // Rows: #A a b #B c #User b
    struct Case {
        const char* current;
        int direction;
        std::optional<size_t> row;
    };
    const Case cases[] = {
        {"a", -1, 1},                 // Up on the first preset stays there
        {"a", +1, 2},                 // Down skips nothing but headings
        {"b", -1, 4},                 // "b" stands twice: the last one counts
        {"b", +1, 6},                 // Down on the last stays there
        {"c", +1, 6},    {"", -1, 6}, // no current preset: Up goes to the last
        {"", +1, 1},                  // and Down to the first
        {"gone", +1, 1},              // a preset that is not shown counts as none
    };
    for (const Case& c : cases)
        EXPECT_EQ(steppedRow(rows, c.current, c.direction), c.row) << c.current << " " << c.direction;
    EXPECT_EQ(steppedRow({}, "a", +1), std::nullopt);
    const std::vector<BrowserRow> onlyHeadings{{"A", nullptr}, {"", nullptr}};
    EXPECT_EQ(steppedRow(onlyHeadings, "", +1), std::nullopt);
}

TEST(BrowserScroll, KeepsTheTargetInView)
{
    struct Case {
        size_t row;
        int32_t scroll, expect;
    };
    // 5 rows a column, 3 columns visible.
    for (const Case& c : {Case{0, 2, 0}, Case{12, 2, 2}, Case{14, 0, 0}, Case{15, 0, 1}, Case{29, 0, 3}, Case{7, 1, 1}})
        EXPECT_EQ(scrollToShow(c.row, c.scroll, 5, 3), c.expect) << c.row << " from " << c.scroll;
}

TEST(BrowserScroll, WheelStopsAtBothEnds)
{
    // 23 rows in columns of 5 make 5 columns; 3 visible, so column 2 is as far as it goes.
    EXPECT_EQ(maxScroll(23, 5, 3), 2);
    EXPECT_EQ(scrollAfterWheel(0, +1.0f, 23, 5, 3), 0);
    EXPECT_EQ(scrollAfterWheel(0, -1.0f, 23, 5, 3), 1);
    EXPECT_EQ(scrollAfterWheel(2, -1.0f, 23, 5, 3), 2);
    EXPECT_EQ(scrollAfterWheel(2, +0.1f, 23, 5, 3), 1);
    EXPECT_EQ(scrollAfterWheel(5, -1.0f, 23, 5, 3), 2) << "a scroll beyond the end comes back";
    EXPECT_EQ(maxScroll(15, 5, 3), 0) << "everything in view";
    EXPECT_EQ(scrollAfterWheel(0, -1.0f, 15, 5, 3), 0);
    EXPECT_EQ(scrollAfterWheel(0, -1.0f, 0, 5, 3), 0);
}

TEST(BrowserCount, SingularOnlyForOne)
{
    EXPECT_EQ(countText(0), "0 presets");
    EXPECT_EQ(countText(1), "1 preset");
    EXPECT_EQ(countText(2), "2 presets");
    EXPECT_EQ(countText(21), "21 presets");
}

} // namespace
} // namespace vel::ui
