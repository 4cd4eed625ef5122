/*
 * Paints the widget's bounds as one rounded rectangle in the well colour, and nothing without a
 * context.
 */
#include "vel/ui/widgets/display.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"

#include <nanovg.h>

namespace vel::ui {

void Display::draw(NVGcontext* context)
{
    if (!context)
        return;
    roundedRectPath(context, bounds, 4.0f);
    nvgFillColor(context, rgbColour(palette::well));
    nvgFill(context);
}

} // namespace vel::ui
