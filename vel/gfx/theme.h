#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace vel {

// One row of the theme table: the five accent roles as 0x00RRGGBB. Rows live in read-only data
// and are never copied; plug-ins and the current theme point into the table.
struct ThemeRow {
    const char* key;
    uint32_t accent;          // lit lamps, value arcs, active faces, icons, carets
    uint32_t brightAccent;    // hovered or pressed accent
    uint32_t dimAccent;       // quiet accent fills: unlit lamps, selections, hovered menu items
    uint32_t valueTextColour; // text that shows a value or a title
    uint32_t onAccent;        // text on an accent-filled button
};

enum class ThemeRole { Accent, BrightAccent, DimAccent, ValueText, OnAccent };

// All 11 rows, `grey` first. [main-thread]
std::span<const ThemeRow> themeTable();

// The row whose key equals `key` as a whole string, or null. [main-thread]
const ThemeRow* findTheme(std::string_view key);

// [main-thread] both.
const ThemeRow& greyTheme(); // the framework's default row
const ThemeRow& tealTheme(); // Ivra's row

// The row every drawing routine reads. It starts at `grey`; the window sets it to its plug-in's
// row at the start of every frame. Null selects `grey`. [main-thread]
const ThemeRow& currentTheme();
void setCurrentTheme(const ThemeRow* row);

uint32_t roleRgb(const ThemeRow& row, ThemeRole role);

// The role's colour in the current theme, as 0x00RRGGBB.
inline uint32_t themeRgb(ThemeRole role) { return roleRgb(currentTheme(), role); }

} // namespace vel
