/*
 * Draws a section's panel, then its number and title on one line near the top edge, both
 * vertically centred 13 units down.
 */
#include "vel/ui/widgets/field.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"

#include <nanovg.h>

#include <cstdio>

namespace vel::ui {

Field::Field(Rect bounds, std::string title, int number) : Widget(bounds), title(std::move(title))
{
    char digits[16];
    // Pads to two digits: 3 becomes "03", 12 stays "12".
    std::snprintf(digits, sizeof digits, "%02d", number);
    this->number = digits;
}

void Field::draw(NVGcontext* context)
{
    if (!context)
        return;
    roundedRectPath(context, bounds, 4.0f);
    nvgFillColor(context, rgbColour(palette::fieldPanel));
    nvgFill(context);
    const float x = bounds.x + 8.0f;
    const float y = bounds.y + 13.0f;
    drawCaption(context, x, y, number, themeColour(ThemeRole::ValueText), NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
    // The start depends on the measured number, so a wider number pushes the title right instead
    // of overlapping it.
    drawCaption(context, x + captionWidth(context, number) + 8.0f, y, title, rgbColour(palette::secondaryText),
                NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
}

} // namespace vel::ui
