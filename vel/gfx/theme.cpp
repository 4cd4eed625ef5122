#include "vel/gfx/theme.h"

#include <array>

namespace vel {

namespace {

// Only `grey` and `teal` are selected by any plug-in so far; the other rows stand ready.
constexpr std::array<ThemeRow, 11> rows = {{
    {"grey", 0xA4A4A4, 0xB4B4B4, 0x242424, 0xA4A4A4, 0x121212},
    {"teal", 0x00B4BB, 0x2DC4CB, 0x032A2C, 0x00B4BB, 0x0F1213},
    {"amber", 0xF2A531, 0xF7BA5C, 0x3B2A0E, 0xF2A531, 0x1A1208},
    {"coral", 0xF37E63, 0xF69A85, 0x3D1F18, 0xF37E63, 0x1A0F0C},
    {"rose", 0xE85D8A, 0xEE7FA2, 0x3A1622, 0xE85D8A, 0x1A0B10},
    {"violet", 0x9B7BF2, 0xB19AF5, 0x261E3C, 0x9B7BF2, 0x110E1A},
    {"blue", 0x4A9DF0, 0x70B2F4, 0x12273C, 0x4A9DF0, 0x0A121A},
    {"sky", 0x5CC8E8, 0x80D5EE, 0x16323A, 0x5CC8E8, 0x0B161A},
    {"green", 0x4CC27A, 0x70CF95, 0x13301F, 0x4CC27A, 0x0A160E},
    {"lime", 0x97D100, 0xADDB33, 0x263400, 0x97D100, 0x111700},
    {"gold", 0xE3C04A, 0xEACD70, 0x383012, 0xE3C04A, 0x191508},
}};

const ThemeRow* current = &rows[0];

} // namespace

std::span<const ThemeRow> themeTable() { return rows; }

const ThemeRow* findTheme(std::string_view key)
{
    for (const ThemeRow& row : rows)
        if (key == row.key)
            return &row;
    return nullptr;
}

const ThemeRow& greyTheme() { return rows[0]; }

const ThemeRow& tealTheme() { return rows[1]; }

const ThemeRow& currentTheme() // [main-thread]
{
    return *current;
}

void setCurrentTheme(const ThemeRow* row) // [main-thread]
{
    current = row ? row : &rows[0];
}

uint32_t roleRgb(const ThemeRow& row, ThemeRole role)
{
    switch (role) {
    case ThemeRole::Accent:
        return row.accent;
    case ThemeRole::BrightAccent:
        return row.brightAccent;
    case ThemeRole::DimAccent:
        return row.dimAccent;
    case ThemeRole::ValueText:
        return row.valueTextColour;
    case ThemeRole::OnAccent:
        return row.onAccent;
    }
    return row.accent;
}

} // namespace vel
