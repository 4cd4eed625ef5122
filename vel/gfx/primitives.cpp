/*
 * Draws the editor's basic shapes and text with NanoVG: boxes, captions, lamps and the fallback
 * mark. The drawing functions expect to run inside a NanoVG frame, and a null context makes them
 * do nothing. Captions go through one set of font constants for measuring and drawing, so their
 * widths agree. Boxes share one two-layer body, and faceRect defines the upper layer for both the
 * body and outside callers.
 */
#include "vel/gfx/primitives.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"

#include <algorithm>

namespace vel {

namespace {

// Must be a name that registerFonts registers; with an unknown face NanoVG draws no text.
constexpr const char* captionFace = "mono-medium";
constexpr float captionSize = 11.0f;
constexpr float captionSpacing = 1.0f;
constexpr float boxRadius = 3.0f;

// Leaves the letter spacing set in the NanoVG state, so callers put it back to 0 when done, or
// later text would inherit it.
void setText(NVGcontext* context, const char* face, float size, float letterSpacing)
{
    nvgFontFace(context, face);
    nvgFontSize(context, size);
    nvgTextLetterSpacing(context, letterSpacing);
}

// The darker body fills the whole rectangle and the face covers all but its lowest 2 units, which
// leaves a lip along the bottom edge.
void drawBoxBody(NVGcontext* context, const Rect& r, NVGcolor face)
{
    roundedRectPath(context, r, boxRadius);
    nvgFillColor(context, nvgLerpRGBA(rgbColour(palette::face), rgbColour(palette::well), 0.5f));
    nvgFill(context);
    roundedRectPath(context, faceRect(r), boxRadius);
    nvgFillColor(context, face);
    nvgFill(context);
}

} // namespace

std::string upperCase(std::string_view text)
{
    std::string out(text);
    // Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through intact.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

Rect faceRect(const Rect& r) { return {r.x, r.y, r.w, r.h - 2.0f}; }

void roundedRectPath(NVGcontext* context, const Rect& r, float radius)
{
    if (!context)
        return;
    nvgBeginPath(context);
    // The radius is capped at half the shorter side: a box 20 by 4 with radius 3 gets 2.
    nvgRoundedRect(context, r.x, r.y, r.w, r.h, std::min({radius, r.w / 2.0f, r.h / 2.0f}));
}

float textWidth(NVGcontext* context, std::string_view text, const char* face, float size, float letterSpacing)
{
    if (!context)
        return 0.0f;
    setText(context, face, size, letterSpacing);
    const float advance = nvgTextBounds(context, 0.0f, 0.0f, text.data(), text.data() + text.size(), nullptr);
    nvgTextLetterSpacing(context, 0.0f);
    return advance;
}

float drawText(NVGcontext* context, float x, float y, std::string_view text, const char* face, float size,
               NVGcolor colour, int align, float letterSpacing)
{
    if (!context)
        return 0.0f;
    setText(context, face, size, letterSpacing);
    nvgFillColor(context, colour);
    nvgTextAlign(context, align);
    const float end = nvgText(context, x, y, text.data(), text.data() + text.size());
    nvgTextLetterSpacing(context, 0.0f);
    // nvgText returns the x where the text ends, so this is the full advance only for left-aligned
    // text; centred text gives about half of it.
    return end - x;
}

float captionWidth(NVGcontext* context, std::string_view text)
{
    return textWidth(context, upperCase(text), captionFace, captionSize, captionSpacing);
}

float drawCaption(NVGcontext* context, float x, float y, std::string_view text, NVGcolor colour, int align)
{
    return drawText(context, x, y, upperCase(text), captionFace, captionSize, colour, align, captionSpacing);
}

void drawButtonBox(NVGcontext* context, const Rect& r, std::string_view caption, bool active, bool raised)
{
    if (!context)
        return;
    // Active takes precedence over raised, here and for the text colour.
    const NVGcolor face =
        active ? themeColour(ThemeRole::Accent) : rgbColour(raised ? palette::faceRaised : palette::face);
    drawBoxBody(context, r, face);
    const NVGcolor text =
        active ? themeColour(ThemeRole::OnAccent) : rgbColour(raised ? palette::primaryText : palette::secondaryText);
    // Centres the caption on the face, not on the whole box: with r.y 0 and r.h 22 the middle is
    // at 10, not 11.
    drawCaption(context, r.x + r.w / 2.0f, r.y + (r.h - 2.0f) / 2.0f, caption, text,
                NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
}

void drawKeyBox(NVGcontext* context, const Rect& r, NVGcolor face)
{
    if (!context)
        return;
    drawBoxBody(context, r, face);
}

void drawLamp(NVGcontext* context, float cx, float cy, bool lit)
{
    if (!context)
        return;
    // The glow goes down first so that the disc covers its middle. It fades from 45% of the
    // accent's alpha at the disc's rim, radius 4, to nothing at 10.
    if (lit) {
        const NVGcolor accent = themeColour(ThemeRole::Accent);
        nvgBeginPath(context);
        nvgCircle(context, cx, cy, 10.0f);
        nvgFillPaint(context, nvgRadialGradient(context, cx, cy, 4.0f, 10.0f, nvgTransRGBAf(accent, accent.a * 0.45f),
                                                nvgTransRGBAf(accent, 0.0f)));
        nvgFill(context);
    }
    nvgBeginPath(context);
    nvgCircle(context, cx, cy, 4.0f);
    nvgFillColor(context, themeColour(lit ? ThemeRole::Accent : ThemeRole::DimAccent));
    nvgFill(context);
}

void drawFallbackMark(NVGcontext* context, float x, float y, float size)
{
    if (!context)
        return;
    // The mark lies on a grid of 12 units: four shapes 4.6 units across, with a margin of 1 and a
    // gap of 0.8 between them. At size 24 one unit is 2.
    const float u = size / 12.0f;
    const NVGcolor colour = rgbColour(palette::fallbackMark);

    roundedRectPath(context, {x + u, y + u, 4.6f * u, 4.6f * u}, 0.4f * u);
    nvgFillColor(context, colour);
    nvgFill(context);

    // Quarter disc: the arc joins the corner point with a straight line to its start.
    const float cx = x + 6.4f * u;
    const float cy = y + 5.6f * u;
    nvgBeginPath(context);
    nvgMoveTo(context, cx, cy);
    // With y pointing down, -90 degrees is straight up, so the arc runs clockwise from the top to
    // the right and fills the upper right cell.
    nvgArc(context, cx, cy, 4.6f * u, -NVG_PI / 2.0f, 0.0f, NVG_CW);
    nvgClosePath(context);
    nvgFillColor(context, colour);
    nvgFill(context);

    nvgBeginPath(context);
    nvgCircle(context, x + 3.3f * u, y + 8.7f * u, 2.3f * u);
    nvgFillColor(context, colour);
    nvgFill(context);

    // The radius is half the side, so this square comes out as a circle.
    roundedRectPath(context, {x + 6.4f * u, y + 6.4f * u, 4.6f * u, 4.6f * u}, 2.3f * u);
    nvgFillColor(context, colour);
    nvgFill(context);
}

} // namespace vel
