#pragma once
#include "vel/geom/rect.h"
#include "vel/glyph/trace_glyph.h"

#include <nanovg.h>

namespace vel::glyph {

// [main-thread] everything below.
// Strokes the current path up to three times: two wide faint strokes for the glow when glow > 0,
// then the line itself in `colour`. Opacities replace the colour's alpha.
void glowStroke(NVGcontext* context, NVGcolor colour, float width, float glow);

// Draws a glyph into `box` with round caps and joins, a line 0.08 of the box wide and its glow.
void drawIcon(NVGcontext* context, Glyph glyph, const Rect& box, NVGcolor colour, float glow);

} // namespace vel::glyph
