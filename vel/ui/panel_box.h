#pragma once
// The dark floating box that the help panel, the popup menu and the preset browser share: a
// well with an outline drawn on the pixel grid, quiet unless the caller asks for another.
#include "vel/geom/rect.h"
#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"

#include <nanovg.h>

#include <cstdint>

namespace vel::ui {

// [main-thread]
inline void drawPanelBox(NVGcontext* vg, const Rect& r, uint32_t outline = palette::track)
{
    roundedRectPath(vg, r, 4.0f);
    nvgFillColor(vg, rgbColour(palette::well));
    nvgFill(vg);
    roundedRectPath(vg, {r.x + 0.5f, r.y + 0.5f, r.w - 1.0f, r.h - 1.0f}, 4.0f);
    nvgStrokeWidth(vg, 1.0f);
    nvgStrokeColor(vg, rgbColour(outline));
    nvgStroke(vg);
}

} // namespace vel::ui
