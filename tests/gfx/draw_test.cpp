/*
 * Draws with the vel routines into a headless framebuffer and checks the outcome in two ways:
 * single pixels against known colours, and whole images against the same picture made from simpler
 * calls. The Draw fixture owns the canvas and sets the theme before each test. Its render() wraps
 * a callback in one frame and returns the pixels, which stay readable through canvas.pixel() until
 * the next frame replaces them. Whole images can be compared exactly because both come from the
 * same context at the same size and ratio. The last test needs no canvas, as it passes a null
 * context.
 */
#include "tests/gfx/headless_canvas.h"
#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/gfx/theme.h"

#include <gtest/gtest.h>

#include <functional>

namespace vel {
namespace {

using test::HeadlessCanvas;
using test::Rgba;
using test::rgbaOf;

class Draw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test draws without a
        // context. The size is in pixels: at ratio 2 a test sees only 80 by 60 units.
        ASSERT_TRUE(canvas.create(160, 120)) << "no headless OpenGL context";
        setCurrentTheme(&tealTheme());
    }
    // The current theme lives outside the fixture, so it is cleared to keep it from reaching a
    // later test.
    void TearDown() override { setCurrentTheme(nullptr); }

    // Draws one picture and returns its pixels.
    std::vector<uint8_t> render(const std::function<void(NVGcontext*)>& draw, float ratio = 1.0f)
    {
        canvas.begin(palette::background, ratio);
        draw(canvas.context());
        canvas.end();
        // Returned as a copy, so a test can keep one picture while a second render overwrites the
        // canvas's image.
        return canvas.pixels();
    }

    HeadlessCanvas canvas;
};

// One button state with the colours it must show, both as 0x00RRGGBB.
struct ButtonCase {
    const char* name;
    bool active;
    bool raised;
    uint32_t face;
    uint32_t caption;
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

class ButtonBox : public Draw, public ::testing::WithParamInterface<ButtonCase> {};

// At zoom 2 the box (10, 10, 60, 32) covers pixels 20..139 by 20..83; the face ends 4 pixels
// (2 units) above the shadow.
TEST_P(ButtonBox, FaceSitsTwoUnitsAboveItsShadowInTheStateColours)
{
    const ButtonCase c = GetParam();
    const Rect box{10, 10, 60, 32};
    const auto pixels = render([&](NVGcontext* vg) { drawButtonBox(vg, box, "ok", c.active, c.raised); }, 2.0f);

    const Rgba shadow = {24, 22, 21, 255}; // halfway between (42, 39, 36) and (5, 5, 5)
    // Column 30 is 5 units in from the left edge, clear of the centred caption, so it shows flat
    // colour. Rows 79 and 80 lie on either side of the face's lower edge at 10 + 32 - 2 = 40
    // units, and rows 83 and 84 on either side of the shadow's at 42 units.
    EXPECT_TRUE(test::near(canvas.pixel(30, 78), rgbaOf(c.face))) << canvas.pixel(30, 78);
    EXPECT_TRUE(test::near(canvas.pixel(30, 79), rgbaOf(c.face))) << canvas.pixel(30, 79);
    EXPECT_TRUE(test::near(canvas.pixel(30, 80), shadow)) << canvas.pixel(30, 80);
    EXPECT_TRUE(test::near(canvas.pixel(30, 83), shadow)) << canvas.pixel(30, 83);
    EXPECT_TRUE(test::near(canvas.pixel(30, 84), rgbaOf(palette::background))) << canvas.pixel(30, 84);
    EXPECT_TRUE(test::near(canvas.pixel(30, 21), rgbaOf(c.face))) << canvas.pixel(30, 21);

    // The same picture made of a key box and the upper-cased caption centred on the face.
    const auto expected = render(
        [&](NVGcontext* vg) {
            // The caption is centred on the face, not on the box: the face runs from y 10 to 40,
            // so its middle is 25, while the box's would be 26.
            drawKeyBox(vg, box, rgbColour(c.face));
            drawText(vg, 40, 25, "OK", "mono-medium", 11, rgbColour(c.caption), NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, 1);
        },
        2.0f);
    // Exact equality also proves that "ok" was upper-cased on the way, and that the position,
    // font, size and spacing are those given above.
    EXPECT_EQ(pixels, expected);
}

// Active takes precedence over raised: both active rows expect the same face and caption, while
// raised changes the colours only of a resting button.
INSTANTIATE_TEST_SUITE_P(States, ButtonBox,
                         ::testing::Values(ButtonCase{"Rest", false, false, palette::face, palette::secondaryText},
                                           ButtonCase{"Raised", false, true, palette::faceRaised, palette::primaryText},
                                           ButtonCase{"Active", true, false, 0x00B4BB, 0x0F1213},
                                           ButtonCase{"ActiveRaised", true, true, 0x00B4BB, 0x0F1213}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(Draw, LitLampGlowsAroundTheAccentAndUnlitShowsTheDimAccent)
{
    render([](NVGcontext* vg) {
        drawLamp(vg, 40, 40, true);
        drawLamp(vg, 100, 40, false);
    });
    const Rgba background = rgbaOf(palette::background);
    // The centre shows the theme's accent at full strength, which ties the lamp to the teal theme
    // set in SetUp.
    EXPECT_TRUE(test::near(canvas.pixel(40, 40), rgbaOf(0x00B4BB))) << canvas.pixel(40, 40);
    // Inside the glow ring the accent shows faintly over the background, fading outwards.
    const Rgba inner = canvas.pixel(46, 40);
    // The two samples lie 6 and 8 pixels right of the centre, both inside the glow; the one at 52,
    // 12 pixels out, must be plain background again.
    const Rgba outer = canvas.pixel(48, 40);
    EXPECT_GT(inner.b, outer.b);
    // The margin of 2 equals the default tolerance of near(), so the outer glow has to differ from
    // the background by more than that tolerance.
    EXPECT_GT(outer.b, background.b + 2);
    // 187 is the accent's blue, 0xBB, so the glow must stay below half of it and can't be taken
    // for the lamp itself.
    EXPECT_LT(inner.b, 187 / 2);
    EXPECT_LT(inner.r, background.r); // the accent has no red
    EXPECT_TRUE(test::near(canvas.pixel(52, 40), background)) << canvas.pixel(52, 40);

    EXPECT_TRUE(test::near(canvas.pixel(100, 40), rgbaOf(0x032A2C))) << canvas.pixel(100, 40);
    // At 6 pixels out, where the lit lamp still glows, the unlit one leaves the background alone.
    EXPECT_TRUE(test::near(canvas.pixel(106, 40), background)) << canvas.pixel(106, 40);
}

TEST_F(Draw, RoundedRectangleRadiusIsLimitedByHalfTheHeight)
{
    const auto drawn = render(
        [](NVGcontext* vg) {
            // Half the height is 4 / 2 = 2, so the requested 3 must come down to 2. NanoVG limits
            // the radius for each axis separately, so passing 3 on would give corners 3 wide and 2
            // high instead of round ones. Ratio 4 enlarges the corners enough for that to show in
            // the pixels.
            roundedRectPath(vg, {10, 10, 40, 4}, 3);
            nvgFillColor(vg, rgbColour(palette::primaryText));
            nvgFill(vg);
        },
        4.0f);
    const auto expected = render(
        [](NVGcontext* vg) {
            nvgBeginPath(vg);
            nvgRoundedRect(vg, 10, 10, 40, 4, 2);
            nvgFillColor(vg, rgbColour(palette::primaryText));
            nvgFill(vg);
        },
        4.0f);
    EXPECT_EQ(drawn, expected);
}

TEST_F(Draw, FallbackMarkPutsItsFourShapesInTheirQuadrants)
{
    // Size 96: u = 8.
    render([](NVGcontext* vg) { drawFallbackMark(vg, 0, 0, 96); });
    const Rgba mark = rgbaOf(0xF37E63);
    const Rgba background = rgbaOf(palette::background);
    struct Spot {
        int x, y;
        bool inked;
        const char* what;
    };
    // The ratio is 1, so these are pixels and units alike. The pairs tell the shapes apart: (10,
    // 10) lies 16 left of and above (26, 26) and is inked, as in a square, while (10, 54) lies
    // just as far from (26, 70) and is blank, as beside a disc.
    const Spot spots[] = {
        {26, 26, true, "square, top left"},
        {10, 10, true, "square corner, nearly square"},
        {64, 31, true, "quarter disc, top right"},
        {26, 70, true, "disc, bottom left"},
        {70, 70, true, "disc, bottom right"},
        {48, 30, false, "gap between square and quarter disc"},
        {56, 50, false, "below the quarter disc's corner: the arc turns clockwise"},
        {85, 14, false, "outside the quarter disc's rim"},
        {88, 88, false, "margin"},
        {10, 54, false, "outside the bottom-left disc"},
    };
    for (const Spot& s : spots) {
        const Rgba c = canvas.pixel(s.x, s.y);
        EXPECT_TRUE(test::near(c, s.inked ? mark : background)) << s.what << ": " << c;
    }
}

TEST_F(Draw, CaptionIsUpperCaseMonoMediumWithSpacingOne)
{
    const auto caption = render([](NVGcontext* vg) {
        drawCaption(vg, 10, 30, "Output ØL", rgbColour(palette::primaryText), NVG_ALIGN_LEFT | NVG_ALIGN_BASELINE);
    });
    const auto upper = render([](NVGcontext* vg) {
        drawText(vg, 10, 30, "OUTPUT ØL", "mono-medium", 11, rgbColour(palette::primaryText),
                 NVG_ALIGN_LEFT | NVG_ALIGN_BASELINE, 1);
    });
    const auto lower = render([](NVGcontext* vg) {
        drawText(vg, 10, 30, "Output ØL", "mono-medium", 11, rgbColour(palette::primaryText),
                 NVG_ALIGN_LEFT | NVG_ALIGN_BASELINE, 1);
    });
    EXPECT_EQ(caption, upper);
    // Guards the equality above: had nothing been drawn, or had case made no difference, the three
    // pictures would be the same and this would fail.
    EXPECT_NE(caption, lower);
    // Only ASCII letters change. The bytes of é pass through untouched, so a UTF-8 sequence is
    // never broken.
    EXPECT_EQ(upperCase("Output ØL é"), "OUTPUT ØL é");
    EXPECT_FLOAT_EQ(captionWidth(canvas.context(), "Output"),
                    textWidth(canvas.context(), "OUTPUT", "mono-medium", 11, 1));
}

TEST_F(Draw, LetterSpacingIsZeroAfterEveryRoutine)
{
    NVGcontext* vg = canvas.context();
    // Sets face and size itself, since the routines change them, but leaves the letter spacing
    // alone: any spacing left behind widens "WWWW" and shows up in the result.
    const auto advance = [vg] {
        nvgFontFace(vg, "mono");
        nvgFontSize(vg, 20);
        return nvgTextBounds(vg, 0, 0, "WWWW", nullptr, nullptr);
    };
    nvgTextLetterSpacing(vg, 0);
    const float plain = advance();
    const NVGcolor white = rgbColour(palette::primaryText);
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"textWidth", [&] { textWidth(vg, "abc", "mono", 12, 3); }},
        {"drawText", [&] { drawText(vg, 5, 20, "abc", "text", 12, white, NVG_ALIGN_LEFT, 4); }},
        {"captionWidth", [&] { captionWidth(vg, "abc"); }},
        {"drawCaption", [&] { drawCaption(vg, 5, 40, "abc", white, NVG_ALIGN_LEFT); }},
        {"drawButtonBox",
         [&] {
             drawButtonBox(vg, {5, 50, 60, 32}, "abc", true, false);
         }},
    };
    for (const auto& [name, routine] : routines) {
        canvas.begin(palette::background);
        // Set after begin(), because starting a NanoVG frame resets the text state. The 7 also
        // means that a routine passes only by leaving 0 behind, not by putting back the spacing it
        // found.
        nvgTextLetterSpacing(vg, 7);
        routine();
        EXPECT_FLOAT_EQ(advance(), plain) << name;
        canvas.end();
    }
}

TEST_F(Draw, MonoTakesMissingCharactersFromIbmPlexSans)
{
    // U+046A, CYRILLIC CAPITAL LETTER BIG YUS, is in IBM Plex Sans but not in JetBrains Mono.
    const char* yus = "\xD1\xAA";
    const auto in = [&](const char* face) {
        return render([&](NVGcontext* vg) {
            drawText(vg, 20, 60, yus, face, 40, rgbColour(palette::primaryText), NVG_ALIGN_LEFT | NVG_ALIGN_BASELINE,
                     0);
        });
    };
    const auto mono = in("mono");
    const auto monoMedium = in("mono-medium");
    const auto regular = in("fallback-regular");
    const auto medium = in("fallback-medium");
    // Identical pixels show that the glyph came from the fallback face of the matching weight:
    // regular for mono, medium for mono-medium.
    EXPECT_EQ(mono, regular);
    EXPECT_EQ(monoMedium, medium);
    // Without a visible difference between the weights, the two equalities above couldn't tell
    // which fallback was used.
    EXPECT_NE(regular, medium);
    EXPECT_NE(regular, render([](NVGcontext*) {})); // the glyph was drawn at all
}

// Uses no fixture, so it runs even where no OpenGL context can be made. The measuring routines
// must return 0; for those that return nothing, the check is that the call comes back.
TEST(DrawWithoutContext, EveryRoutineSkips)
{
    const NVGcolor white = rgbColour(palette::primaryText);
    roundedRectPath(nullptr, {0, 0, 10, 10}, 3);
    EXPECT_EQ(textWidth(nullptr, "abc", "mono", 12, 1), 0.0f);
    EXPECT_EQ(drawText(nullptr, 0, 0, "abc", "mono", 12, white, NVG_ALIGN_LEFT, 1), 0.0f);
    EXPECT_EQ(captionWidth(nullptr, "abc"), 0.0f);
    drawCaption(nullptr, 0, 0, "abc", white, NVG_ALIGN_LEFT);
    drawButtonBox(nullptr, {0, 0, 10, 10}, "abc", true, true);
    drawKeyBox(nullptr, {0, 0, 10, 10}, white);
    drawLamp(nullptr, 5, 5, true);
    drawFallbackMark(nullptr, 0, 0, 16);
}

} // namespace
} // namespace vel
