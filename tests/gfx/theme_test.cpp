/*
 * Checks the theme table, its lookup by key and the selected theme, then the rounding of loaded
 * look values to fixed levels. Themes are compared by address, so a lookup has to hand out the
 * very object that greyTheme() or tealTheme() returns, not an equal copy. The selection is shared
 * state that outlasts a test.
 */
#include "vel/gfx/look.h"
#include "vel/gfx/theme.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vel {
namespace {

TEST(Theme, TableHoldsElevenRowsWithGreyAndTealAsGiven)
{
    const auto table = themeTable();
    ASSERT_EQ(table.size(), 11u);
    // The set drops repeats, so eleven entries left over means that no two rows share a key.
    std::set<std::string> keys;
    for (const ThemeRow& row : table)
        keys.insert(row.key);
    EXPECT_EQ(keys.size(), 11u);

    const ThemeRow* grey = findTheme("grey");
    ASSERT_EQ(grey, &greyTheme());
    EXPECT_EQ(grey->accent, 0xA4A4A4u);
    EXPECT_EQ(grey->brightAccent, 0xB4B4B4u);
    EXPECT_EQ(grey->dimAccent, 0x242424u);
    EXPECT_EQ(grey->valueTextColour, 0xA4A4A4u);
    EXPECT_EQ(grey->onAccent, 0x121212u);

    const ThemeRow* teal = findTheme("teal");
    ASSERT_EQ(teal, &tealTheme());
    EXPECT_EQ(teal->accent, 0x00B4BBu);
    EXPECT_EQ(teal->brightAccent, 0x2DC4CBu);
    EXPECT_EQ(teal->dimAccent, 0x032A2Cu);
    EXPECT_EQ(teal->valueTextColour, 0x00B4BBu);
    EXPECT_EQ(teal->onAccent, 0x0F1213u);
}

TEST(Theme, LookupComparesWholeKeys)
{
    for (const char* key : {"tea", "teal ", "Teal", "", "tealx"})
        EXPECT_EQ(findTheme(key), nullptr) << '"' << key << '"';
}

TEST(Theme, CurrentThemeStartsGreyAndNullSelectsGrey)
{
    // Holds only while no earlier test in the process leaves another theme selected; the null
    // below puts grey back.
    EXPECT_EQ(&currentTheme(), &greyTheme());
    setCurrentTheme(&tealTheme());
    EXPECT_EQ(themeRgb(ThemeRole::Accent), 0x00B4BBu);
    EXPECT_EQ(themeRgb(ThemeRole::OnAccent), 0x0F1213u);
    setCurrentTheme(nullptr);
    EXPECT_EQ(&currentTheme(), &greyTheme());
}

TEST(Look, LoadedValuesSnapToTheNearestLevelLowerOnATie)
{
    struct Case {
        const std::array<float, 3>& levels;
        double value;
        float expected;
    };
    // 0.25 lies midway between 0 and 0.5 and goes down to 0, 0.45 lies midway between 0.2 and 0.7
    // and gives 0.2, and values outside the levels take the nearest end.
    const Case cases[] = {
        {look::glowLevels, 0.25, 0.0f},  {look::glowLevels, 0.3, 0.5f},    {look::glowLevels, 0.8, 1.0f},
        {look::glowLevels, 0.75, 0.5f},  {look::glowLevels, -3.0, 0.0f},   {look::glowLevels, 9.0, 1.0f},
        {look::trailsLevels, 0.1, 0.0f}, {look::trailsLevels, 0.45, 0.2f}, {look::trailsLevels, 0.46, 0.7f},
        {look::trailsLevels, 0.2, 0.2f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(look::snapToLevel(c.levels, c.value), c.expected) << c.value;
    EXPECT_STREQ(look::glowLabels[1], "Glow Soft");
    EXPECT_STREQ(look::trailsLabels[2], "Trails Long");
}

} // namespace
} // namespace vel
