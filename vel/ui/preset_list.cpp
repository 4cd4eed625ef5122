/*
 * Works out the preset browser's layout and list contents from the values passed in, and keeps no
 * state between calls. The chips come first: chipsBottomOf reduces the result of layoutChips to
 * the chipsBottom that BrowserGeometry needs before it can place the divider and the list. The
 * entries pass through shownEntries and then browserRows, and rowRect, steppedRow and scrollToShow
 * all count in the row indexes that result, headings and blanks included. Scroll is measured in
 * whole columns.
 */
#include "vel/ui/preset_list.h"

#include <algorithm>

namespace vel::ui {

namespace {

constexpr float inset = 16.0f;
constexpr float rowHeight = 24.0f;
constexpr float minColumnWidth = 184.0f;

// Bytes outside A to Z come back unchanged, so non-ASCII text has to match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// The cap takes over at a width of 672; at 600 the box is 284 wide.
float BrowserGeometry::searchWidth() const { return std::min((bounds.w - 2 * inset) / 2.0f, 320.0f); }

Rect BrowserGeometry::searchBox() const { return {bounds.x + inset, bounds.y + inset, searchWidth(), 32.0f}; }

float BrowserGeometry::countX() const { return bounds.x + 2 * inset + searchWidth(); }

// 80 is the button's width of 64 plus the inset, which lines its right edge up with the divider
// and the list.
Rect BrowserGeometry::closeButton() const { return {bounds.x + bounds.w - 80.0f, bounds.y + inset, 64.0f, 32.0f}; }

Rect BrowserGeometry::divider() const { return {bounds.x + inset, chipsBottom + 8.0f, bounds.w - 2 * inset, 1.0f}; }

Rect BrowserGeometry::listArea() const
{
    const float top = chipsBottom + inset;
    return {bounds.x + inset, top, bounds.w - 2 * inset, bounds.y + bounds.h - inset - top};
}

// At least 1, because rowRect divides by it even when the panel is too low for a single row. A
// height of 250 gives 10 rows.
int32_t BrowserGeometry::rowsPerColumn() const { return std::max(1, static_cast<int32_t>(listArea().h / rowHeight)); }

int32_t BrowserGeometry::visibleColumns() const
{
    // As many columns of the minimum width as fit; columnWidth then shares out the rest. A width
    // of 800 leaves 768, which gives 4 columns of 192.
    return std::max(1, static_cast<int32_t>((bounds.w - 2 * inset) / minColumnWidth));
}

float BrowserGeometry::columnWidth() const { return (bounds.w - 2 * inset) / static_cast<float>(visibleColumns()); }

Rect BrowserGeometry::rowRect(size_t index, int32_t scroll) const
{
    const auto rows = static_cast<size_t>(rowsPerColumn());
    // Rows run down a column before starting the next. With 10 rows per column, index 23 is row 3
    // of column 2, and a scroll of 1 puts it second from the left.
    const auto column = static_cast<int32_t>(index / rows);
    const float x = bounds.x + inset + columnWidth() * static_cast<float>(column - scroll);
    const float y = chipsBottom + inset + static_cast<float>(index % rows) * rowHeight;
    // The 8 taken off is the gap between columns. It also keeps the last visible column clear of
    // the right edge when rowWhollyInside tests it.
    return {x, y, columnWidth() - 8.0f, rowHeight};
}

bool BrowserGeometry::rowWhollyInside(const Rect& row) const
{
    return row.x >= bounds.x + inset && row.x + row.w <= bounds.x + bounds.w - inset;
}

bool BrowserGeometry::rowDrawn(const Rect& row) const
{
    // A pixel of slack on the left, so the first column survives float rounding.
    return row.x >= bounds.x + inset - 1.0f && row.x < bounds.x + bounds.w - inset;
}

std::string_view chipText(const Chip& chip)
{
    // Tested first because this chip's value is empty too and would otherwise read "All".
    if (chip.favouritesChip)
        return "Favourites";
    return chip.value.empty() ? std::string_view("All") : std::string_view(chip.value);
}

std::vector<Chip> layoutChips(const Rect& bounds, const std::vector<PresetEntry>& entries,
                              const std::function<float(std::string_view)>& captionWidth)
{
    std::vector<Chip> chips;
    chips.push_back({{}, {}, false});
    for (const PresetEntry& entry : entries)
        if (std::none_of(chips.begin() + 1, chips.end(), [&](const Chip& c) { return c.value == entry.category; }))
            chips.push_back({{}, entry.category, false});
    chips.push_back({{}, {}, true});

    // The first line of chips starts 8 below the search box, which ends at 48.
    const float left = bounds.x + inset, right = bounds.x + bounds.w - inset;
    float x = left, y = bounds.y + 56.0f;
    for (Chip& chip : chips) {
        // The favourites chip makes room for its star.
        const float w = captionWidth(chipText(chip)) + 24.0f + (chip.favouritesChip ? 17.0f : 0.0f);
        // The first chip of a line never wraps, so a chip wider than the panel does not leave an
        // empty line above it.
        if (x > left && x + w > right) {
            x = left;
            y += 32.0f;
        }
        chip.rect = {x, y, w, 24.0f};
        x += w + 8.0f;
    }
    return chips;
}

float chipsBottomOf(const Rect& bounds, const std::vector<Chip>& chips)
{
    // The bottom of the first chip line (56 + 24), which is also the answer for an empty list.
    float bottom = bounds.y + 80.0f;
    for (const Chip& chip : chips)
        bottom = std::max(bottom, chip.rect.y + chip.rect.h);
    return bottom;
}

bool containsIgnoringCase(std::string_view haystack, std::string_view needle)
{
    const auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    // The search finds an empty needle at the beginning, which is also the end when the haystack
    // is empty, so that case needs its own test.
    return needle.empty() || at != haystack.end();
}

std::vector<const PresetEntry*> shownEntries(const std::vector<PresetEntry>& entries, std::string_view search,
                                             std::string_view category, bool favouritesOnly)
{
    // The pointers refer into entries and stay valid only while that vector is neither changed nor
    // destroyed.
    std::vector<const PresetEntry*> shown;
    for (const PresetEntry& entry : entries) {
        const bool found = containsIgnoringCase(entry.name, search) || containsIgnoringCase(entry.category, search);
        if (found && (category.empty() || entry.category == category) && (!favouritesOnly || entry.favourite))
            shown.push_back(&entry);
    }
    return shown;
}

std::vector<BrowserRow> browserRows(const std::vector<const PresetEntry*>& shown, bool headings, int32_t rowsPerColumn)
{
    std::vector<BrowserRow> rows;
    const auto perColumn = static_cast<size_t>(std::max(1, rowsPerColumn));
    const PresetEntry* previous = nullptr;
    for (const PresetEntry* entry : shown) {
        // Only the preceding entry is compared, so categories in the order A, B, A produce three
        // headings.
        if (headings && (!previous || previous->category != entry->category)) {
            // With 10 rows per column and 9 rows so far, the blank takes slot 9 and the heading
            // opens the next column. With one row per column every slot is the last, so a blank
            // would gain nothing.
            if (perColumn > 1 && rows.size() % perColumn == perColumn - 1)
                rows.push_back({});
            rows.push_back({entry->category, nullptr});
        }
        rows.push_back({{}, entry});
        previous = entry;
    }
    return rows;
}

std::optional<size_t> steppedRow(const std::vector<BrowserRow>& rows, std::string_view current, int direction)
{
    // Row indexes of the presets alone, so that a step skips headings and blanks. If they are 1, 2
    // and 5, Down from row 2 lands on row 5.
    std::vector<size_t> presetRows;
    std::optional<size_t> currentAt; // position in presetRows
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].entry) {
            if (rows[i].entry->name == current)
                currentAt = presetRows.size();
            presetRows.push_back(i);
        }
    if (presetRows.empty())
        return std::nullopt;
    if (!currentAt)
        return direction < 0 ? presetRows.back() : presetRows.front();
    // Signed arithmetic lets a step up from position 0 reach -1 and be clamped, where size_t would
    // wrap round.
    const auto last = static_cast<int64_t>(presetRows.size()) - 1;
    const int64_t target = std::clamp<int64_t>(static_cast<int64_t>(*currentAt) + direction, 0, last);
    return presetRows[static_cast<size_t>(target)];
}

int32_t scrollToShow(size_t rowIndex, int32_t scroll, int32_t rowsPerColumn, int32_t visibleColumns)
{
    const auto column = static_cast<int32_t>(rowIndex / static_cast<size_t>(std::max(1, rowsPerColumn)));
    if (column < scroll)
        return column;
    // Puts the column last in view: column 4 with 3 visible gives scroll 2, showing columns 2 to
    // 4.
    if (column >= scroll + visibleColumns)
        return column - visibleColumns + 1;
    return scroll;
}

int32_t maxScroll(size_t rowCount, int32_t rowsPerColumn, int32_t visibleColumns)
{
    const auto rows = static_cast<int64_t>(std::max(1, rowsPerColumn));
    // Rounds up so that a partly filled column counts: 45 rows at 10 per column make 5 columns,
    // and with 3 visible the limit is 2.
    const int64_t columns = (static_cast<int64_t>(rowCount) + rows - 1) / rows;
    return static_cast<int32_t>(std::max<int64_t>(0, columns - visibleColumns));
}

int32_t scrollAfterWheel(int32_t scroll, float delta, size_t rowCount, int32_t rowsPerColumn, int32_t visibleColumns)
{
    const int32_t next = delta > 0.0f ? scroll - 1 : scroll + 1;
    // The clamp also pulls back a scroll left over from a longer list: 5 becomes 2 when the limit
    // is now 2.
    return std::clamp(next, 0, maxScroll(rowCount, rowsPerColumn, visibleColumns));
}

std::string countText(size_t shown) { return std::to_string(shown) + (shown == 1 ? " preset" : " presets"); }

} // namespace vel::ui
