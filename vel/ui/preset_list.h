#pragma once
// What the preset browser lists and where: its geometry, the chips, the entries a search and the
// filters leave, the rows with their category headings, and stepping and scrolling through them.
// Plain functions of plain data, so the browser widget only draws and routes input.
#include "vel/geom/rect.h"
#include "vel/state/preset_store.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ui {

// [main-thread] everything below.
// The fixed parts of the browser's panel, for bounds (L, T, W, H) and the bottom B of its chips.
struct BrowserGeometry {
    Rect bounds;
    float chipsBottom = 0.0f;

    float searchWidth() const; // the smaller of (W - 32) / 2 and 320
    Rect searchBox() const;
    float countX() const; // the count's left edge; it is centred on the search box's line
    Rect closeButton() const;
    Rect divider() const;
    Rect listArea() const;
    int32_t rowsPerColumn() const;
    int32_t visibleColumns() const;
    float columnWidth() const;
    // Row `index` of the list with the columns scrolled by `scroll`.
    Rect rowRect(size_t index, int32_t scroll) const;
    // True when a row lies wholly inside the list's width, so it can be pressed.
    bool rowWhollyInside(const Rect& row) const;
    // True when a row's column is on screen (scrolled-away columns are not drawn).
    bool rowDrawn(const Rect& row) const;
};

// One chip: its rectangle and the category it selects (empty for "All"), or the favourites chip.
struct Chip {
    Rect rect;
    std::string value;
    bool favouritesChip = false;
};

std::string_view chipText(const Chip& chip);

// "All", one chip per category in order of first appearance, then "Favourites"; they flow from
// the top left below the search line and wrap at the right edge. captionWidth measures a
// caption as the button boxes draw it.
std::vector<Chip> layoutChips(const Rect& bounds, const std::vector<PresetEntry>& entries,
                              const std::function<float(std::string_view)>& captionWidth);

// The larger of T + 80 and the lowest chip's bottom edge.
float chipsBottomOf(const Rect& bounds, const std::vector<Chip>& chips);

// True when needle occurs in haystack, ASCII letters compared without case.
bool containsIgnoringCase(std::string_view haystack, std::string_view needle);

// The entries that the search (in names and categories), the category and the favourites
// filter leave, in their order.
std::vector<const PresetEntry*> shownEntries(const std::vector<PresetEntry>& entries, std::string_view search,
                                             std::string_view category, bool favouritesOnly);

// A preset row has an entry; without one, a row is a category heading (a label) or blank.
struct BrowserRow {
    std::string label;
    const PresetEntry* entry = nullptr;
};

// The shown entries as rows down the columns. With headings, each new category starts with its
// heading, pushed to the next column by a blank row when it would end a column.
std::vector<BrowserRow> browserRows(const std::vector<const PresetEntry*>& shown, bool headings, int32_t rowsPerColumn);

// The row Up (-1) or Down (+1) moves to from the row of the current preset, clamped at both
// ends; from no current row, Up goes to the last preset row and Down to the first. None when
// there is no preset row.
std::optional<size_t> steppedRow(const std::vector<BrowserRow>& rows, std::string_view current, int direction);

// The scroll that keeps the row's column in view, moving as little as possible.
int32_t scrollToShow(size_t rowIndex, int32_t scroll, int32_t rowsPerColumn, int32_t visibleColumns);

// The last scroll at which columns still move into view: 0 when everything fits.
int32_t maxScroll(size_t rowCount, int32_t rowsPerColumn, int32_t visibleColumns);

// One wheel notch: upwards (delta > 0) scrolls back by a column, downwards on by one, within
// 0 ... maxScroll.
int32_t scrollAfterWheel(int32_t scroll, float delta, size_t rowCount, int32_t rowsPerColumn, int32_t visibleColumns);

// "1 preset", "0 presets", "12 presets".
std::string countText(size_t shown);

} // namespace vel::ui
