// The meter and its scale drawn on the headless canvas: segments in their zone colours, the
// held segment, the readout, and the figures of the scale beside the stack.
#include "tests/gfx/golden.h"
#include "tests/gfx/headless_canvas.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/theme.h"
#include "vel/ui/widgets/meter.h"
#include "vel/ui/widgets/meter_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include "tests/support/case_name.h"

namespace vel::ui {
namespace {

using test::HeadlessCanvas;
using test::Rgba;
using test::rgbaOf;

// The editor's meter style: 24 segments of 7 units in 232 units of room.
MeterStyle editorStyle()
{
    MeterStyle style{24, 6.0f, false};
    return fitSegmentHeight(style, 232.0f);
}

struct Cells {
    std::atomic<float> left{0.0f}, right{0.0f};
};

// Feeds the peaks, then lets `quietSeconds` of silence pass in quarter seconds.
void play(Meter& meter, Cells& cells, float left, float right, double quietSeconds)
{
    cells.left.store(left);
    cells.right.store(right);
    meter.tick(0.25);
    for (double t = 0.0; t < quietSeconds; t += 0.25)
        meter.tick(0.25);
}

class MeterPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.create(40, 260)) << "no headless OpenGL context";
        setCurrentTheme(&tealTheme());
    }
    void TearDown() override { setCurrentTheme(nullptr); }

    void render(Widget& w)
    {
        canvas.begin(palette::background);
        nvgSave(canvas.context());
        w.draw(canvas.context());
        nvgRestore(canvas.context());
        canvas.end();
    }

    // Text over the background: of the pixels in the box (x0..x1, y0..y1) that stand out from
    // the background, how many are a blend of the background and the colour, and how many not.
    struct Ink {
        int matching = 0;
        int other = 0;
    };
    Ink inkIn(int x0, int y0, int x1, int y1, uint32_t rgb) const
    {
        const Rgba bg = rgbaOf(palette::background);
        const Rgba c = rgbaOf(rgb);
        const double dc[3] = {double(c.r - bg.r), double(c.g - bg.g), double(c.b - bg.b)};
        const double len2 = dc[0] * dc[0] + dc[1] * dc[1] + dc[2] * dc[2];
        Ink ink;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Rgba p = canvas.pixel(x, y);
                const double dp[3] = {double(p.r - bg.r), double(p.g - bg.g), double(p.b - bg.b)};
                const double t = (dp[0] * dc[0] + dp[1] * dc[1] + dp[2] * dc[2]) / len2;
                double residual = 0.0, strength = 0.0;
                for (int k = 0; k < 3; ++k) {
                    residual = std::max(residual, std::abs(dp[k] - t * dc[k]));
                    strength = std::max(strength, std::abs(dp[k]));
                }
                if (strength < 30.0)
                    continue;
                (residual <= 12.0 && t > 0.0 ? ink.matching : ink.other) += 1;
            }
        return ink;
    }

    HeadlessCanvas canvas;
};

struct ZoneCase {
    const char* name;
    float left, right; // peaks fed once
    double quiet;      // seconds of silence after them
    int litL, heldL;   // segments lit from the bottom, and the held one (-1: none)
    int litR, heldR;
    const char* readout;
    uint32_t readoutRgb;
};

class MeterZones : public MeterPixels, public ::testing::WithParamInterface<ZoneCase> {};

void PrintTo(const ZoneCase& c, std::ostream* out) { *out << c.name; }

// Segment j counted from the bottom: green below -12 dB (19 segments of 2.5 dB), yellow below
// -3 dB, red for the top one.
uint32_t zoneColour(int j, bool lit)
{
    if (j < 19)
        return lit ? palette::meterGreen : palette::meterGreenUnlit;
    if (j < 23)
        return lit ? palette::meterYellow : palette::meterYellowUnlit;
    return lit ? palette::meterRed : palette::meterRedUnlit;
}

TEST_P(MeterZones, LightsSegmentsInZoneColoursAndShowsTheHigherHold)
{
    const ZoneCase c = GetParam();
    Cells cells;
    Meter meter({5, 5, 30, 246}, "In", &cells.left, &cells.right, editorStyle());
    play(meter, cells, c.left, c.right, c.quiet);
    EXPECT_EQ(Meter::readoutText(std::max(meter.channel[0].hold, meter.channel[1].hold)), c.readout);
    render(meter);

    // Columns at x 12..18 and 21..27; the stack's bottom is at y 5 + 14 + 214 = 233 and
    // segment j covers y 226 - 9j .. 232 - 9j.
    const int columnX[2] = {15, 24};
    const int lit[2] = {c.litL, c.litR};
    const int held[2] = {c.heldL, c.heldR};
    for (int col = 0; col < 2; ++col)
        for (int j = 0; j < 24; ++j) {
            const bool on = j < lit[col] || j == held[col];
            const Rgba got = canvas.pixel(columnX[col], 229 - 9 * j);
            EXPECT_TRUE(test::near(got, rgbaOf(zoneColour(j, on)))) << "column " << col << " segment " << j << got;
        }
    // The 2-unit gaps between segments and the space between the columns stay background.
    EXPECT_TRUE(test::near(canvas.pixel(15, 224), rgbaOf(palette::background)));
    EXPECT_TRUE(test::near(canvas.pixel(20, 229), rgbaOf(palette::background)));

    // The readout above the segments in its colour; the caption under them in grey.
    const Ink readout = inkIn(5, 4, 34, 18, c.readoutRgb);
    EXPECT_GE(readout.matching, 10) << "readout " << c.readout;
    EXPECT_EQ(readout.other, 0) << "readout " << c.readout;
    const Ink label = inkIn(5, 239, 34, 252, palette::secondaryText);
    EXPECT_GE(label.matching, 10);
    EXPECT_EQ(label.other, 0);
}

INSTANTIATE_TEST_SUITE_P(Peaks, MeterZones,
                         ::testing::Values(
                             // -6.0 dB lights 22 segments into the yellow; -20 dB lights 16 green ones.
                             ZoneCase{"yellow", 0.5f, 0.1f, 0.0, 22, 21, 16, 15, "-6.0", tealTheme().valueTextColour},
                             // A second after a full-scale peak the bar is down to -24 dB; the red top is still held.
                             ZoneCase{"held", 1.0f, 0.0f, 1.0, 15, 23, 0, -1, "0.0", tealTheme().valueTextColour},
                             // Above full scale everything lights and the readout turns red.
                             ZoneCase{"over", 0.0f, 1.5f, 0.0, 0, -1, 24, 23, "3.5", palette::meterOver},
                             // Silence: no segment, "-inf" in grey.
                             ZoneCase{"silent", 0.0f, 0.0f, 0.0, 0, -1, 0, -1, "-inf", palette::secondaryText}),
                         vel::testing::PrintedCaseName());

TEST_F(MeterPixels, ACompactMeterShowsItsReadoutUnderTheSegmentsAndNoLabel)
{
    Cells cells;
    MeterStyle style{24, 6.0f, true};
    fitSegmentHeight(style, 232.0f); // 7 units, the stack 214 high from y 5 + 4
    Meter meter({5, 5, 30, meterHeightCompact(style)}, "In", &cells.left, &cells.right, style);
    play(meter, cells, 1.5f, 0.0f, 0.0);
    render(meter);
    // The stack ends at 5 + 4 + 214 = 223; the readout is centred 13 below it.
    EXPECT_TRUE(test::near(canvas.pixel(15, 11), rgbaOf(palette::meterRed))) << "the top segment right under y 9";
    const Ink readout = inkIn(5, 228, 34, 244, palette::meterOver);
    EXPECT_GE(readout.matching, 10);
    EXPECT_EQ(readout.other, 0);
    EXPECT_EQ(inkIn(0, 0, 39, 8, palette::meterOver).matching, 0) << "nothing above the segments";
    EXPECT_EQ(inkIn(5, 245, 34, 259, palette::secondaryText).matching, 0) << "no label";
}

TEST(MeterReadout, TextAndColourEitherSideOfFullScaleAndAtTheFloor)
{
    setCurrentTheme(&tealTheme());
    struct Case {
        float db;
        const char* text;
        uint32_t rgb;
    };
    const Case cases[] = {
        {3.52f, "3.5", palette::meterOver},
        {0.04f, "0.0", palette::meterOver}, // above 0 dB is red even where one decimal rounds to 0.0
        {0.0f, "0.0", tealTheme().valueTextColour},
        {-59.9f, "-59.9", tealTheme().valueTextColour},
        {-60.0f, "-inf", palette::secondaryText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Meter::readoutText(c.db), c.text) << c.db;
        EXPECT_EQ(Meter::readoutRgb(c.db), c.rgb) << c.db;
    }
    setCurrentTheme(nullptr);
}

TEST(MeterWidget, TakesNoClicksButHasHelpTitledByItsLabel)
{
    Meter meter({0, 0, 30, 246}, "Out", nullptr, nullptr, editorStyle());
    MeterScale scale({0, 0, 12, 246}, editorStyle());
    EXPECT_FALSE(meter.interactive());
    EXPECT_FALSE(scale.interactive());
    ASSERT_TRUE(meter.help());
    EXPECT_EQ(meter.help()->first, "Out");
    EXPECT_EQ(meter.help()->second, Meter::helpText);
    EXPECT_FALSE(scale.help());
    EXPECT_FALSE(meter.animating()) << "no sources, nothing to show";
    meter.tick(0.25); // without sources it stays at the floor
    EXPECT_EQ(meter.channel[0].level, -60.0f);
}

TEST(MeterScaleMarks, ZeroAtTheTopOfTheStackSixtyAtItsBottom)
{
    MeterScale scale({586, 90, 12, 246}, editorStyle());
    EXPECT_EQ(scale.markY(0.0f), 104.0f);   // 90 + 14
    EXPECT_EQ(scale.markY(-60.0f), 318.0f); // + 214
    EXPECT_EQ(scale.markY(-30.0f), 211.0f);
    EXPECT_EQ(scale.markY(6.0f), 104.0f) << "above 0 stays at the top";
    EXPECT_EQ(scale.markY(-80.0f), 318.0f) << "below -60 stays at the bottom";
}

// The meters section of the editor at zoom 1 and 2: In with a yellow and a green bar, the
// scale, and Out a second after a full-scale peak.
class MeterGolden : public ::testing::TestWithParam<int> {};

TEST_P(MeterGolden, MatchesTheKeptPicture)
{
    const int zoom = GetParam();
    HeadlessCanvas canvas;
    ASSERT_TRUE(canvas.create(88 * zoom, 254 * zoom)) << "no headless OpenGL context";
    setCurrentTheme(&tealTheme());
    Cells in, out;
    const MeterStyle style = editorStyle();
    // The editor's bounds, moved so the section's content starts at (4, 4).
    Meter inMeter({8, 4, 30, 246}, "In", &in.left, &in.right, style);
    MeterScale scale({38, 4, 12, 246}, style);
    Meter outMeter({50, 4, 30, 246}, "Out", &out.left, &out.right, style);
    play(inMeter, in, 0.5f, 0.1f, 0.0);
    play(outMeter, out, 1.0f, 0.7f, 1.0);
    canvas.begin(palette::background, static_cast<float>(zoom));
    for (Widget* w : std::initializer_list<Widget*>{&inMeter, &scale, &outMeter}) {
        nvgSave(canvas.context());
        w->draw(canvas.context());
        nvgRestore(canvas.context());
    }
    canvas.end();
    setCurrentTheme(nullptr);
    const auto result = test::compareGolden(VEL_UI_GOLDEN_DIR, "meters_zoom" + std::to_string(zoom), canvas);
    EXPECT_TRUE(result.matched) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Zooms, MeterGolden, ::testing::Values(1, 2),
                         vel::testing::PrintedCaseName());

} // namespace
} // namespace vel::ui
