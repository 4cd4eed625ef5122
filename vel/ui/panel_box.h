#pragma once
// The dark floating box that the help panel and the popup menu share: a well with a quiet
// outline drawn on the pixel grid.
#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/geom/rect.h"

#include <nanovg.h>

namespace vel::ui {

inline void drawPanelBox(NVGcontext* vg, const Rect& r)
{
    roundedRectPath(vg, r, 4.0f);
    nvgFillColor(vg, rgbColour(palette::well));
    nvgFill(vg);
    roundedRectPath(vg, {r.x + 0.5f, r.y + 0.5f, r.w - 1.0f, r.h - 1.0f}, 4.0f);
    nvgStrokeWidth(vg, 1.0f);
    nvgStrokeColor(vg, rgbColour(palette::track));
    nvgStroke(vg);
}

}  // namespace vel::ui
