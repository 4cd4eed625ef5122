/*
 * Each figure is centred on its mark's height within the segments.
 */
#include "vel/ui/widgets/meter_scale.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"

#include <nanovg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vel::ui {

// Marks outside -60 to 0 are clamped to the ends. With the default style the stack is 190 high
// under a 14 pixel top, so -12 dB lands at 204 - 48 / 60 * 190 = 52 below bounds.y.
float MeterScale::markY(float db) const
{
    const float bottom = bounds.y + meterTop(style) + stackHeight(style);
    return bottom - (std::clamp(db, -60.0f, 0.0f) + 60.0f) / 60.0f * stackHeight(style);
}

void MeterScale::draw(NVGcontext* vg)
{
    if (!vg)
        return;
    for (float mark : {0.0f, -12.0f, -24.0f, -36.0f, -48.0f, -60.0f}) {
        char text[16];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(mark)));
        drawText(vg, bounds.x + bounds.w / 2.0f, markY(mark), text, "mono", 9.0f, rgbColour(palette::secondaryText),
                 NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, 0.0f);
    }
}

} // namespace vel::ui
